// Entry point of the QVBrellinFilter program that the CUPS scheduler runs on PostScript jobs.
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "run_filter.h"

int main(int argc, char* argv[]) {
  // A closed output pipe must end the job with an "ERROR:" line and status 1, which the
  // scheduler records as a failed job; dying of SIGPIPE would be recorded as a crash.
  std::signal(SIGPIPE, SIG_IGN);
  return RunQVBrellinFilter(argc, argv, STDIN_FILENO, STDOUT_FILENO, stderr);
}
