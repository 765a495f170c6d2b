// The print dialog as the robustness runs, fuzz targets and benchmarks use it: many dialogs in a
// row on one shared PPD, each with the three pane bundles' panes, every pane's pop-ups, check
// boxes and labels found through its view tree; random user actions on them; and the checks of
// what they show against the PPD and the stored settings.
#pragma once

#include <cups/ppd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dialog_session.h"
#include "driver/ppd_generator.h"
#include "platform/host.h"

namespace wq::testing {

// Where CMake put the bundles (WQ_BUNDLE_DIR), or "" when the build does not say.
std::string defaultBundleDirectory();

// Loads SetupPane.bundle, FinishingPane.bundle and ImageLayoutPane.bundle from `directory`
// (once per process; later calls answer the first result). False, with *error set, when one
// cannot be loaded.
bool loadPaneBundles(const std::string& directory, std::string* error);

// One control of a pane: a pop-up or check box bound to a PPD keyword ("ppdKey"), or the label
// beside one.
struct PaneControl {
  NSControl* control = nullptr;  // lent: the pane's view tree owns it
  std::string outlet;            // its identifier
  std::string keyword;  // PPD main keyword the control (or the control a label names) is bound to
  enum Kind { kPopUp, kCheckBox, kLabel } kind = kPopUp;
};

// A print dialog on a shared PPD and its panes of the three bundles. Creation follows the
// plug-in protocol (the dialog's); a bundle that answers no pane (no PPD) leaves no entry.
class DialogPanes {
 public:
  // A dialog on `ppd` (the caller keeps it open; null for none) whose current queue is `queue`
  // (null: none), with empty print settings and no pane yet. REQUIRES loadPaneBundles.
  explicit DialogPanes(ppd_file_t* ppd, const char* queue = "Office");
  // Makes the panes, as the dialog does once its print settings are in place, and finds their
  // controls (once, in view-tree order).
  void open();

  size_t count() const { return dialog_.panes().size(); }
  PDEPanel* pane(size_t index) const { return dialog_.panes()[index].panel; }
  const std::vector<PaneControl>& controls(size_t index) const { return controls_[index]; }
  wqdialog::DialogSession& dialog() { return dialog_; }
  PMPrintSettings settings() const { return dialog_.settings(); }

  // Every pane brought up in turn; every pane's saveValues, restoreValues, shouldPrint.
  void willShowAll() { dialog_.bringUpEach(); }
  void saveAll() { dialog_.saveAll(); }
  void restoreAll() { dialog_.restoreAll(); }
  void printAll() { dialog_.printAll(); }

 private:
  wqdialog::DialogSession dialog_;
  std::vector<std::vector<PaneControl>> controls_;
};

// What the user did in one step, for failure messages.
struct UserAction {
  std::string description;
  bool acted = false;  // false when no enabled control could be picked
};

// Picks a random enabled control of a random pane and acts on it as a click: a pop-up gets a
// random enabled item selected, a check box is toggled, then the control sends its action.
UserAction performRandomAction(DialogPanes& panes, SeededRandom& random);

// The checks that hold after every step; each failure is one line of text.
//  - a pop-up or check box is hidden exactly when its option is missing from the PPD; a label
//    is hidden when its option is missing;
//  - a visible pop-up has exactly the option's choices as items, in PPD order, and every item
//    (so every enabled one) carries a choice keyword the PPD offers, and a pop-up left with a
//    single enabled item is disabled (the constraint pass leaves no lone choice selectable),
//    and its label is grey exactly when the pop-up is disabled;
//  - a visible control whose stored value (model dictionary of `queue`) is one it can show,
//    shows it: a pop-up selects the item carrying a stored string choice, a check box is on for
//    "True" and off for "False". A stored value no item carries, a non-string or an unknown
//    check-box word legitimately leaves the control as it was (the refresh logs and keeps the
//    selection), so only the selection's range is checked then;
//  - when `expectStored`, every visible control has a stored value (a pane writes every
//    visible control's value back when it is created and on restore).
std::vector<std::string> checkPaneInvariants(const DialogPanes& panes, ppd_file_t* ppd,
                                             CFStringRef queue, bool expectStored);

}  // namespace wq::testing
