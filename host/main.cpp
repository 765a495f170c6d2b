// wqprint: the WQSeries print dialog program.
#include <unistd.h>

#include <iostream>

#include "wqprint_program.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  wqhost::ProgramPaths paths;
  paths.buildPluginDir = WQ_BUILD_PLUGIN_DIR;
  paths.buildWindowModule = WQ_BUILD_WINDOW_MODULE;
  return wqhost::runWqprint(args, paths, std::cin, std::cout, std::cerr, isatty(STDIN_FILENO) != 0);
}
