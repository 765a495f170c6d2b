// Entry point of the QVBrellinFilter program that the CUPS scheduler runs on PostScript jobs.
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "run_filter.h"
#include "standard_streams.h"

int main(int argc, char* argv[]) {
  if (!TakeStandardStreams(argc == 6)) return 1;
  // A closed output pipe must end the job with an "ERROR:" line and status 1, which the
  // scheduler records as a failed job; dying of SIGPIPE would be recorded as a crash.
  std::signal(SIGPIPE, SIG_IGN);
  return RunQVBrellinFilter(argc, argv, STDIN_FILENO, STDOUT_FILENO, stderr);
}
