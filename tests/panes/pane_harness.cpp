// The pane tests' fixtures around the print dialog.
#include "pane_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "testing/stored_settings.h"
#include "view_walk.h"

namespace wq::panetest {

namespace {

using wq::OwnedRef;

// Three choices per pop-up option, the first the default.
const char* const kChoiceKeywords[] = {"One", "Two", "Three"};

// Booleans come first, then the pop-ups, and a keyword in `without` is dropped from either list.
// For the pop-up Jog the choices are One, Two and Three with the texts "Jog One", "Jog Two" and
// "Jog Three".
std::string optionsOf(const std::vector<std::string>& popups,
                      const std::vector<std::string>& booleans,
                      const std::vector<std::string>& without) {
  auto skip = [&](const std::string& k) {
    return std::find(without.begin(), without.end(), k) != without.end();
  };
  std::string text;
  for (const auto& k : booleans)
    if (!skip(k)) text += boolean(k, "False");
  for (const auto& k : popups) {
    if (skip(k)) continue;
    Choices choices;
    for (const char* c : kChoiceKeywords) choices.emplace_back(c, k + " " + c);
    text += pickOne(k, "One", choices);
  }
  return text;
}

// Null is tested first because CFGetTypeID needs a real object. Other types give a marker text, so
// a comparison with an expected value fails visibly.
std::string text(CFTypeRef value) {
  if (value == nullptr) return "";
  if (CFGetTypeID(value) != CFStringGetTypeID()) return "<not a string>";
  return WQStringToUTF8(static_cast<CFStringRef>(value));
}

}  // namespace

// With keyword Jog and default One this writes "*OpenUI *Jog/Jog: PickOne", "*DefaultJog: One",
// one "*Jog One/Jog One" line per choice and "*CloseUI: *Jog". The default is not compared with
// the choices, so the caller has to name one that exists.
std::string pickOne(const std::string& keyword, const std::string& def, const Choices& choices) {
  std::string out =
      "*OpenUI *" + keyword + "/" + keyword + ": PickOne\n*Default" + keyword + ": " + def + "\n";
  for (const auto& [choice, label] : choices)
    out += "*" + keyword + " " + choice + "/" + label + ": \"\"\n";
  return out + "*CloseUI: *" + keyword + "\n";
}

// The order False, True is part of the contract, since the check box tests take the first choice
// as off.
std::string boolean(const std::string& keyword, const std::string& def, bool withTexts) {
  std::string out =
      "*OpenUI *" + keyword + "/" + keyword + ": Boolean\n*Default" + keyword + ": " + def + "\n";
  out += withTexts ? "*" + keyword + " False/Off Text: \"\"\n*" + keyword + " True/On Text: \"\"\n"
                   : "*" + keyword + " False: \"\"\n*" + keyword + " True: \"\"\n";
  return out + "*CloseUI: *" + keyword + "\n";
}

// For example, MediaType, Two, ZRFrontTray and "" give "*UIConstraints: *MediaType Two
// *ZRFrontTray", which applies to the whole second option.
std::string constraint(const std::string& option1, const std::string& choice1,
                       const std::string& option2, const std::string& choice2) {
  std::string out = "*UIConstraints: *" + option1;
  if (!choice1.empty()) out += " " + choice1;
  out += " *" + option2;
  if (!choice2.empty()) out += " " + choice2;
  return out + "\n";
}

std::string setupOptions(const std::vector<std::string>& without) {
  return optionsOf({"MediaType", "ZRWaitMode", "ZRFrontCover", "ZRBackCover", "ZRFrontTray",
                    "ZRBackTray", "ZRPIFrontTray", "ZRPIBackTray", "ZRTandem"},
                   {"QVCollate"}, without);
}

std::string finishingOptions(const std::vector<std::string>& without) {
  return optionsOf({"Jog", "ZRStapleLocation", "ZRPunchSet", "ZRPunchHoles", "ZRFoldType",
                    "OutputBin", "OutputFaceup"},
                   {}, without);
}

std::string imageLayoutOptions(const std::vector<std::string>& without) {
  return optionsOf({"ZRBooklet", "Resolution", "ZRSmoothing", "ZRTonerSave", "ZRPrintPosition"},
                   {"ZRImageShift"}, without);
}

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

NSBundle* loadPaneBundle(const std::string& name) {
  return NSBundle::bundleWithPath(std::string(WQ_BUNDLE_DIR) + "/" + name + ".bundle");
}

// The last four characters are cut off without being compared, so the name must end in "Pane":
// "SetupPane" becomes "Setup" after the prefix.
std::string paneKind(const std::string& bundleName) {
  std::string suffix = bundleName.substr(0, bundleName.size() - std::string("Pane").size());
  return std::string(WQ_VENDOR_PREFIX) + ".print.pde.WQSeries." + suffix;
}

PrintDialog::PrintDialog(const std::string& ppdText, const char* queue, bool complete)
    : fixture_(complete ? ppdText : testing::ppdHeader() + ppdText) {
  // A constructor cannot use the ASSERT macros, so a bad fixture is reported here and construction
  // goes on.
  EXPECT_NE(fixture_.ppd(), nullptr) << "fixture PPD does not parse: " << fixture_.error();
  // The dialog works on the fixture's own PPD, which is why marked() sees the marks the panes set.
  // fixture_ is declared before dialog_, so the dialog is destroyed first and the PPD outlives it.
  dialog_.sharePPD(fixture_.ppd());
  setQueue(queue);
}

PDEPanel* PrintDialog::open(const std::string& bundleName) {
  NSBundle* bundle = loadPaneBundle(bundleName);
  std::vector<std::string> warnings;
  // Exactly one new pane is required, because the line below takes the last of the panes as the
  // one just opened.
  if (bundle == nullptr || dialog_.loadBundle(bundle, &warnings) != 1) return nullptr;
  return dialog_.panes().back().panel;
}

void PrintDialog::setQueue(const char* queue) {
  std::string error;
  if (queue == nullptr)
    dialog_.clearQueue();
  else
    EXPECT_TRUE(dialog_.setQueue(queue, &error)) << error;
}

CFDictionaryRef PrintDialog::model(const char* queue) const {
  return testing::storedModel(settings(), WQMakeConstantString(queue));
}

// A queue without a model and a keyword without a value both give "". Tests that need to tell them
// apart call model() first.
std::string PrintDialog::stored(const std::string& keyword, const char* queue) const {
  CFDictionaryRef dictionary = model(queue);
  return dictionary ? text(CFDictionaryGetValue(dictionary, WQMakeConstantString(keyword.c_str())))
                    : "";
}

// This writes into the stored model directly, without a control or an action, so a test can
// prepare values that no pick has produced.
void PrintDialog::store(const std::string& keyword, const std::string& value, const char* queue) {
  CFMutableDictionaryRef model = testing::storedModelMade(settings(), WQMakeConstantString(queue));
  ASSERT_NE(model, nullptr) << "the stored settings are not dictionaries";
  OwnedRef<CFStringRef> valueString(WQStringCreateWithUTF8(value));
  CFDictionarySetValue(model, WQMakeConstantString(keyword.c_str()), valueString);
}

// The returned status is not looked at: value starts as null, so a key that is not found ends as
// "" through text().
std::string PrintDialog::topLevel(const std::string& key) const {
  CFTypeRef value = nullptr;
  PMPrintSettingsGetValue(settings(), WQMakeConstantString(key.c_str()), &value);
  return text(value);
}

std::string PrintDialog::marked(const std::string& keyword) const {
  ppd_choice_t* choice = ppdFindMarkedChoice(ppd(), keyword.c_str());
  return choice ? choice->choice : "";
}

// The first view with the name decides. If it is not a control the result is null, and the search
// does not go on.
NSControl* findControl(NSView* root, const std::string& name) {
  for (const wqdialog::WalkedView& entry : wqdialog::walkViewTree(root))
    if (entry.view->identifier() == name) return dynamic_cast<NSControl*>(entry.view);
  return nullptr;
}

// The cast also gives null when the outlet exists but is another kind of control, as when popup()
// is given a check box's name.
NSPopUpButton* popup(PDEPanel* pane, const std::string& outlet) {
  return dynamic_cast<NSPopUpButton*>(findControl(pane->panelView(), outlet));
}

NSButton* checkBox(PDEPanel* pane, const std::string& outlet) {
  return dynamic_cast<NSButton*>(findControl(pane->panelView(), outlet));
}

NSTextField* label(PDEPanel* pane, const std::string& outlet) {
  return dynamic_cast<NSTextField*>(findControl(pane->panelView(), outlet));
}

// Items are reported by their represented object, the choice keyword, and not by the title shown.
// With Two and Three disabled the result is just {"One"}.
std::vector<std::string> enabledItems(NSPopUpButton* popup) {
  std::vector<std::string> out;
  for (NSInteger i = 0; i < popup->numberOfItems(); ++i)
    if (popup->itemAtIndex(i)->isEnabled())
      out.push_back(text(popup->itemAtIndex(i)->representedObject()));
  return out;
}

std::string selectedChoice(NSPopUpButton* popup) {
  NSMenuItem* item = popup->selectedItem();
  return item ? text(item->representedObject()) : "";
}

// The item is found by its represented object, so `choice` is a PPD keyword such as "Two" and must
// be among the items. Selecting from code does not send the action, so it is sent separately,
// after the selection the handler will read is in place.
void pick(NSPopUpButton* popup, const std::string& choice) {
  OwnedRef<CFStringRef> keyword(WQStringCreateWithUTF8(choice));
  popup->selectItemAtIndex(popup->indexOfItemWithRepresentedObject(keyword));
  popup->sendAction();
}

// The new state is set before the action is sent, so the handler finds the box as it is after the
// click.
void click(NSButton* box, bool on) {
  box->setState(on ? 1 : 0);
  box->sendAction();
}

// An element that is not a string still takes its place as "<not a string>", so positions match
// those in the array.
std::vector<std::string> strings(CFArrayRef array) {
  std::vector<std::string> out;
  for (CFIndex i = 0; i < CFArrayGetCount(array); ++i)
    out.push_back(text(CFArrayGetValueAtIndex(array, i)));
  return out;
}

}  // namespace wq::panetest
