// The wqprint program as a function: parses the arguments, runs the dialog session and writes
// its output, so that main() stays one line and tests can run it in-process.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "standard_streams.h"

namespace wqhost {

// Exit statuses.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // bad input, a refused action, a failed read or write
inline constexpr int kExitUsage = 2;    // a malformed command line

// Where the build tree's bundles and window module are (compile definitions of the program).
struct ProgramPaths {
  std::string buildPluginDir;
  std::string buildWindowModule;  // the window module of the build tree (--gui)
  // Standard input is a pipe: with no file named, its contents are the job, as for lp.
  bool inputIsPipe = false;
  // The standard streams that were closed when the program started (now on /dev/null).
  ClosedStreams closed;
};

// `in` feeds the terminal session (-i); `interactivePrompt` shows its prompt (a terminal).
int runWqprint(const std::vector<std::string>& args, const ProgramPaths& paths, std::istream& in,
               std::ostream& out, std::ostream& err, bool interactivePrompt);

}  // namespace wqhost
