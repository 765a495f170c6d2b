// Runs a command beside a private CUPS scheduler on 127.0.0.1 whose queues are made from the
// given PPDs, with file devices, and the filter FILTER (with QVBrellinPDFBorders beside it, when
// there is one); the scheduler and everything it made go when the command ends.
// The command finds the scheduler in WQ_CUPS_SERVER ("127.0.0.1:PORT") and the devices' files
// in WQ_CUPS_DEVICES (a folder holding one file per queue). Usage:
//   with_private_cupsd FILTER CUPS_TEST_DIR QUEUE=PPD... -- COMMAND [ARGS...]
// Exits 77 (skipped) when not run as root: the scheduler runs its filters as user lp.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "private_cupsd.h"
#include "run_program.h"

namespace {

constexpr int kSkipped = 77;

int runCommand(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[0], argv.data());
    std::perror(argv[0]);
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) < 0) return 1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  size_t split = 0;
  while (split < args.size() && args[split] != "--") ++split;
  if (args.size() < 3 || split + 1 >= args.size()) {
    std::fprintf(stderr,
                 "usage: with_private_cupsd FILTER CUPS_TEST_DIR QUEUE=PPD... -- COMMAND\n");
    return 2;
  }
  if (geteuid() != 0) {
    std::fprintf(stderr, "with_private_cupsd: skipped, the private scheduler needs root\n");
    return kSkipped;
  }
  wqtest::TempDir tools;
  chmod(tools.path().c_str(), 0755);
  const std::string serverBin = tools.path() + "/serverbin";
  const wqtest::ProgramResult made = wqtest::runProgram(
      "/bin/bash",
      {"-c",
       // The PDF road's stage beside the filter goes in too, as the family's PPD names both.
       ". \"$1/private_serverbin.sh\" && pdf=\"$(dirname \"$3\")/QVBrellinPDFBorders\" && "
       "if [ -x \"$pdf\" ]; then make_serverbin \"$2\" \"$3\" \"$pdf\"; "
       "else make_serverbin \"$2\" \"$3\"; fi",
       "-", args[1], serverBin, args[0]});
  if (made.status != 0) {
    std::fprintf(stderr, "with_private_cupsd: make_serverbin failed: %s\n", made.err.c_str());
    return 1;
  }
  wqtest::PrivateCupsd cupsd(serverBin);
  if (!cupsd.ok()) {
    std::fprintf(stderr, "with_private_cupsd: %s\n", cupsd.error().c_str());
    return 1;
  }
  for (size_t i = 2; i < split; ++i) {
    const size_t equals = args[i].find('=');
    std::string device;
    std::string error;
    if (equals == std::string::npos ||
        !cupsd.addQueue(args[i].substr(0, equals), args[i].substr(equals + 1), &device, &error)) {
      std::fprintf(stderr, "with_private_cupsd: cannot make queue %s: %s\n", args[i].c_str(),
                   error.c_str());
      return 1;
    }
  }
  setenv("WQ_CUPS_SERVER", cupsd.server().c_str(), 1);
  setenv("WQ_CUPS_DEVICES", (cupsd.root() + "/out").c_str(), 1);
  const int status = runCommand({args.begin() + static_cast<long>(split) + 1, args.end()});
  if (status != 0 && status != kSkipped) {
    const std::string log = cupsd.errorLog();
    constexpr size_t kLogTail = 4000;  // the end says what went wrong
    std::fprintf(stderr, "with_private_cupsd: end of the scheduler's log:\n%s\n",
                 log.substr(log.size() > kLogTail ? log.size() - kLogTail : 0).c_str());
  }
  return status;
}
