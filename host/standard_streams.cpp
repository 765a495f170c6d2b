// Taking over closed standard streams with /dev/null, and which runs cannot do without them.
#include "standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace wqhost {

ClosedStreams takeStandardStreams() {
  ClosedStreams closed;
  bool* flags[] = {&closed.input, &closed.output, &closed.error};
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    *flags[fd] = true;
    // The lowest free descriptor: this very one, since those below it are open by now.
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened != fd && opened >= 0) close(opened);
  }
  return closed;
}

std::string closedStreamProblem(const HostOptions& options, const ClosedStreams& closed) {
  const bool writesOutput = options.deletePreset.empty() || options.listPresets;
  if (closed.output && writesOutput)
    return "standard output is closed, and this run writes there (give >/dev/null to discard "
           "its output)";
  if (closed.input && options.interactive)
    return "standard input is closed, and the terminal session (-i) reads its commands there";
  return {};
}

}  // namespace wqhost
