// wqprint: the WQSeries print dialog program.
#include <sys/stat.h>
#include <unistd.h>

#include <iostream>

#include "wqprint_program.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  wqhost::ProgramPaths paths;
  paths.buildPluginDir = WQ_BUILD_PLUGIN_DIR;
  struct stat input {};
  paths.inputIsPipe = fstat(STDIN_FILENO, &input) == 0 && S_ISFIFO(input.st_mode);
  return wqhost::runWqprint(args, paths, std::cin, std::cout, std::cerr, isatty(STDIN_FILENO) != 0);
}
