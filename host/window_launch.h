// --gui: loads the window module only now, so that everything else wqprint does needs neither
// a display nor GTK, and runs the window.
#pragma once

#include <ostream>

#include "options.h"
#include "wqprint_program.h"

namespace wqhost {

// Runs the window for `options`. Answers kExitUsage when --gui is combined with an output of
// the command line or no display is set, kExitFailure when the module cannot be loaded, else
// the window's status.
int launchWindow(const HostOptions& options, const ProgramPaths& paths, std::ostream& out,
                 std::ostream& err);

}  // namespace wqhost
