// Entry point of QVBrellinPDFBorders, the stage that the family PPD puts before the scheduler's
// PDF-to-PostScript filter. A job whose options ask for no page borders passes here byte for
// byte, for little more than the cost of the copy; any other goes to QVBrellinPDFInset beside
// this program, with the same arguments, which alone loads qpdf and libcups.
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "job_copy.h"
#include "page_border_option.h"
#include "standard_streams.h"

namespace {

constexpr char kInsetProgram[] = "QVBrellinPDFInset";

// The path of the inset program: this program's own folder, wherever it was installed.
std::string InsetProgramPath() {
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return kInsetProgram;
  std::string path(self, static_cast<size_t>(n));
  return path.substr(0, path.rfind('/') + 1) + kInsetProgram;
}

int CopyThrough(const char* file) {
  int in_fd = STDIN_FILENO;
  if (file != nullptr && (in_fd = open(file, O_RDONLY | O_CLOEXEC)) < 0) {
    std::perror("ERROR: unable to open print file");
    return 1;
  }
  const CopyResult result = CopyJob(in_fd, STDOUT_FILENO);
  const int error = errno;
  if (file != nullptr) close(in_fd);
  switch (result) {
    case CopyResult::kDone:
      return 0;
    case CopyResult::kReadFailed:
      std::fprintf(stderr, "ERROR: unable to read the print file: %s\n", std::strerror(error));
      return 1;
    case CopyResult::kWriteFailed:
      std::fprintf(stderr, "ERROR: unable to write the print file: %s\n", std::strerror(error));
      return 1;
  }
  return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (!TakeStandardStreams(argc == 6)) return 1;
  std::signal(SIGPIPE, SIG_IGN);
  if (argc != 6 && argc != 7) {
    std::fputs("ERROR: QVBrellinPDFBorders job-id user title copies options [file]\n", stderr);
    return 1;
  }
  if (ReadPageBorderAsk(argv[5]) != BorderAsk::kNo) {
    const std::string inset = InsetProgramPath();
    argv[0] = const_cast<char*>(inset.c_str());
    execv(inset.c_str(), argv);
    // The correction is not worth a job: the next filter judges the PDF.
    std::fprintf(stderr, "WARNING: page borders left as they are: cannot run %s: %s\n",
                 inset.c_str(), std::strerror(errno));
  }
  return CopyThrough(argc == 7 ? argv[6] : nullptr);
}
