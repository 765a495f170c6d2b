// The pane tests' fixtures around the print dialog: fixture PPD text, the dialog on it with the
// real pane bundles from the build tree, the stored values, and the controls of a pane's view
// found by their outlet names.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "dialog_session.h"
#include "platform/platform.h"
#include "testing/ppd_fixture.h"

namespace wq::panetest {

// ---- Fixture PPD text -------------------------------------------------------------------------

using Choices = std::vector<std::pair<std::string, std::string>>;  // keyword, text
std::string pickOne(const std::string& keyword, const std::string& def, const Choices& choices);
// A Boolean option with choices False then True; `withTexts` gives them translation texts.
std::string boolean(const std::string& keyword, const std::string& def, bool withTexts = true);
// "*UIConstraints: *option1 choice1 *option2 choice2" (empty choices are left out).
std::string constraint(const std::string& option1, const std::string& choice1,
                       const std::string& option2, const std::string& choice2);

// The options of a pane, each with three choices (or a Boolean), except those in `without`.
std::string setupOptions(const std::vector<std::string>& without = {});
std::string finishingOptions(const std::vector<std::string>& without = {});
std::string imageLayoutOptions(const std::vector<std::string>& without = {});

// The text of a file ("" when it cannot be read).
std::string readFile(const std::string& path);

// ---- Bundles and panes ----------------------------------------------------------------------

// The pane bundles by name ("SetupPane", "FinishingPane", "ImageLayoutPane").
NSBundle* loadPaneBundle(const std::string& name);
// The expected pane kind of a bundle name.
std::string paneKind(const std::string& bundleName);

// The print dialog on a fixture PPD with a current queue; panes are opened one bundle at a time.
class PrintDialog {
 public:
  // `ppdText` is the fixture's options; the common header is put before them unless
  // `complete` says the text is a whole PPD.
  explicit PrintDialog(const std::string& ppdText, const char* queue = "Office",
                       bool complete = false);
  PrintDialog(const PrintDialog&) = delete;
  PrintDialog& operator=(const PrintDialog&) = delete;

  // Opens the pane of the named bundle (kept until closeAll or the dialog goes); null when the
  // plug-in made none or more than one.
  PDEPanel* open(const std::string& bundleName);
  // Releases every pane and plug-in object, as the print dialog does when it closes.
  void closeAll() { dialog_.closePanes(); }

  wqdialog::DialogSession& dialog() { return dialog_; }
  WQHostCallback* host() const { return dialog_.host(); }
  ppd_file_t* ppd() const { return fixture_.ppd(); }
  PMPrintSettings settings() const { return dialog_.settings(); }
  // Makes `queue` current; null leaves the dialog without a printer.
  void setQueue(const char* queue);

  // The queue's model dictionary as stored (lent), or null.
  CFDictionaryRef model(const char* queue = "Office") const;
  // A stored value as text; "" when absent, "<not a string>" for other kinds.
  std::string stored(const std::string& keyword, const char* queue = "Office") const;
  void store(const std::string& keyword, const std::string& value, const char* queue = "Office");
  // A top-level print-settings value as text ("" when absent).
  std::string topLevel(const std::string& key) const;
  // The choice of the option marked in the PPD ("" when none).
  std::string marked(const std::string& keyword) const;

 private:
  testing::PpdFixture fixture_;
  wqdialog::DialogSession dialog_;
};

// ---- Controls ---------------------------------------------------------------------------------

// The control of `root`'s tree whose identifier (outlet name) is `name`; null when none.
NSControl* findControl(NSView* root, const std::string& name);
NSPopUpButton* popup(PDEPanel* pane, const std::string& outlet);
NSButton* checkBox(PDEPanel* pane, const std::string& outlet);
NSTextField* label(PDEPanel* pane, const std::string& outlet);
// The choice keywords of a pop-up's enabled items, in order.
std::vector<std::string> enabledItems(NSPopUpButton* popup);
// The choice keyword of the selected item ("" when none).
std::string selectedChoice(NSPopUpButton* popup);
// Selects the item carrying `choice` and sends the action, as a user's pick does.
void pick(NSPopUpButton* popup, const std::string& choice);
// Sets the check box and sends the action, as a click does.
void click(NSButton* box, bool on);

// Strings of an array, in order.
std::vector<std::string> strings(CFArrayRef array);

}  // namespace wq::panetest
