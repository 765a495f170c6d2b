// wqprint: the WQSeries print dialog program.
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <iostream>

#include "checked_output.h"
#include "standard_streams.h"
#include "wqprint_program.h"

int main(int argc, char** argv) {
  // First of all, before libcups or anything else opens a descriptor in a closed one's place.
  const wqhost::ClosedStreams closed = wqhost::takeStandardStreams();
  // A write to a closed pipe or past the file-size limit must fail with an error the program
  // reports (a printing run says which job it submitted), not kill it without a word.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  wqhost::ProgramPaths paths;
  paths.buildPluginDir = WQ_BUILD_PLUGIN_DIR;
  paths.buildWindowModule = WQ_BUILD_WINDOW_MODULE;
  struct stat input {};
  paths.inputIsPipe = fstat(STDIN_FILENO, &input) == 0 && S_ISFIFO(input.st_mode);
  paths.closed = closed;
  wqclient::CheckedOutputBuffer output(STDOUT_FILENO);
  std::ostream out(&output);
  std::cin.tie(&out);  // a session's answers reach a terminal or a driving script before it reads
  return wqhost::runWqprint(args, paths, std::cin, out, std::cerr, isatty(STDIN_FILENO) != 0);
}
