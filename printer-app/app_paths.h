// Where the application finds what it runs with and keeps what it makes: the family PPDs, the
// pane bundles, the filters, and its state and spool folder. Installed, each lies where
// `cmake --install` put it relative to the program; run from the build tree, the build's own.
#pragma once

#include <string>
#include <vector>

namespace wqapp {

struct AppPaths {
  std::vector<std::string> ppds;     // the family PPDs the application ships, by path
  std::vector<std::string> bundles;  // the pane bundles, Setup, Finishing, Image Layout first
  std::string familyFilterDir;       // QVBrellinFilter and QVBrellinPDFBorders
  std::string cupsFilterDir;         // pstops, pdftopdf, pdftops, imagetopdf, rastertopdf
};

// The paths for the program in `exeDir` (installed when the installed PPD folder exists beside
// it, else the build tree); the bundles where wqprint finds them (the client library's search:
// WQ_PLUGIN_PATH, the installed folder, the build tree's).
AppPaths findAppPaths(const std::string& exeDir);

// The state folder: $XDG_STATE_HOME/wqseries-printer-app when set; else for root (uid 0, the
// system's service) /var/lib/wqseries-printer-app, for a user ~/.local/state/.... Empty when
// there is no home to put it in.
std::string stateDirectory(unsigned uid, const char* xdgStateHome, const char* home);

}  // namespace wqapp
