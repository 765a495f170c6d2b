// The dialog session that the conflict check and the pane form both drive: the printer's PPD
// read in the language set for the moment (ScopedLanguage), with its installed options marked
// and its defaults laid over the PPD's, the pane bundles loaded on it, and each pick made as a
// user or the printing system makes it.
#pragma once

#include <string>
#include <vector>

#include "dialog_session.h"
#include "finishings_table.h"

class NSBundle;
class NSView;

namespace wqapp {

using wqclient::Mark;

struct SessionSetup {
  std::string ppdPath;
  std::string queue;            // the session's queue name (the printer's)
  std::vector<Mark> installed;  // the printer's installable options
  std::vector<Mark> defaults;   // laid over the PPD's defaults before the panes are made
};

// Opens `session` as `setup` says, with `bundles` loaded; false with *error when the PPD cannot
// be read or the bundles make no pane.
bool openPaneSession(const std::vector<NSBundle*>& bundles, const SessionSetup& setup,
                     wqdialog::DialogSession* session, std::string* error);

// The panes' views, where the control bound to an option is found.
std::vector<NSView*> paneViews(const wqdialog::DialogSession& session);

// The choice of `key` marked on the session's PPD, or "".
std::string markedChoice(ppd_file_t* ppd, const std::string& key);

enum class PickOutcome {
  kPicked,
  kRuledOut,  // the pane's control refuses it: a current choice rules it out (or it is none)
  kRefused,   // it cannot be made at all (a paper or an option no pane shows refused)
};

// Picks `mark`: what is marked already needs nothing; the duplex setting and the paper are set
// as the printing system sets them, an option no pane shows is marked, any other is picked on
// its pane as a click picks it. *reason says why a pick was not made.
PickOutcome pickChoice(wqdialog::DialogSession& session, const std::vector<NSView*>& views,
                       const Mark& mark, std::string* reason);

}  // namespace wqapp
