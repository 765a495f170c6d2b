// An in-process print dialog for tests, fuzz targets and benchmarks: loads the three pane
// bundles, makes their panes for a host, finds each pane's controls through its view tree, acts
// on them as a user would and checks what they show against the PPD and the stored settings.
#pragma once

#include <cups/ppd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "driver/ppd_generator.h"
#include "platform/host.h"

namespace wq::testing {

// Where CMake put the bundles (WQ_BUNDLE_DIR), or "" when the build does not say.
std::string defaultBundleDirectory();

// Loads SetupPane.bundle, FinishingPane.bundle and ImageLayoutPane.bundle from `directory`
// (once per process; later calls answer the first result). False, with *error set, when one
// cannot be loaded.
bool loadPaneBundles(const std::string& directory, std::string* error);

// One control of a pane, found by its outlet name in the pane's view tree.
struct PaneControl {
  NSControl* control = nullptr;  // lent: the pane's view tree owns it
  std::string outlet;
  std::string keyword;  // PPD main keyword the control (or the control a label names) is bound to
  enum Kind { kPopUp, kCheckBox, kLabel } kind = kPopUp;
};

// The panes of the three bundles made for one host, as the print dialog makes them. Creation
// follows the plug-in protocol: principal class, initWithBundle, PDEPanelsForType with the
// printer-module type. A bundle that answers no pane (the host has no PPD) leaves no entry.
class DialogPanes {
 public:
  explicit DialogPanes(PDEPlugInCallbackProtocol* host);
  ~DialogPanes();  // tears every pane down (the arrays are their only owners)
  DialogPanes(const DialogPanes&) = delete;
  DialogPanes& operator=(const DialogPanes&) = delete;

  size_t count() const { return panes_.size(); }
  PDEPanel* pane(size_t index) const { return panes_[index].pane; }
  PaneId paneId(size_t index) const { return panes_[index].id; }
  // The pane's known controls, in view-tree order; found once, after panelView.
  const std::vector<PaneControl>& controls(size_t index) const { return panes_[index].controls; }

  // Every pane's willShow, saveValues, restoreValues, shouldPrint in turn.
  void willShowAll();
  void saveAll();
  void restoreAll();
  void printAll();

 private:
  struct Entry {
    PaneId id;
    CFArrayRef array = nullptr;  // owns the pane
    PDEPanel* pane = nullptr;
    std::vector<PaneControl> controls;
  };
  std::vector<Entry> panes_;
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
                                             PMPrintSettings settings, CFStringRef queue,
                                             bool expectStored);

// The queue's model dictionary in the print settings ("WQSeries" → queue), or null. Lent.
CFDictionaryRef storedModelDictionary(PMPrintSettings settings, CFStringRef queue);

}  // namespace wq::testing
