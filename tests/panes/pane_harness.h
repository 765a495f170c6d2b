// A small in-process print dialog for the pane tests: loads the real pane bundles from the
// build tree, asks their plug-ins for panes on a host with a fixture PPD, and finds the
// controls of a pane's view by their outlet names. Also writes the fixture PPDs.
#pragma once

#include <string>
#include <utility>
#include <vector>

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
// A new plug-in object of the bundle's principal class, initialised with the bundle; caller
// releases. Null when the class cannot be made.
PDEPlugIn* createPlugIn(NSBundle* bundle);
// The expected pane kind of a bundle name.
std::string paneKind(const std::string& bundleName);

// A print dialog: one host with a fixture PPD and a current queue, and the panes it opened.
class PrintDialog {
 public:
  // `ppdText` is the fixture's options; the common header is put before them unless
  // `complete` says the text is a whole PPD.
  explicit PrintDialog(const std::string& ppdText, const char* queue = "Office",
                       bool complete = false);
  ~PrintDialog();
  PrintDialog(const PrintDialog&) = delete;
  PrintDialog& operator=(const PrintDialog&) = delete;

  // Opens a pane of the named bundle (kept until closeAll or the dialog goes); null when the
  // plug-in made none.
  PDEPanel* open(const std::string& bundleName);
  // Releases every pane, as the print dialog does when it closes.
  void closeAll();

  WQHostCallback* host() const { return fixture_.host(); }
  ppd_file_t* ppd() const { return fixture_.ppd(); }
  PMPrintSettings settings() const { return fixture_.settings(); }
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
  testing::HostFixture fixture_;
  std::vector<PDEPanel*> panes_;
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
