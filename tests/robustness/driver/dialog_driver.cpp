// The print dialog as the robustness runs, fuzz targets and benchmarks drive it.
#include "driver/dialog_driver.h"

#include <map>

#include "platform/bundle.h"
#include "platform/collections.h"
#include "platform/plugin.h"
#include "testing/stored_settings.h"
#include "view_walk.h"

namespace wq::testing {

namespace {

using wq::OwnedRef;

// Bundles are loaded in this order, and DialogPanes::open hands them to the dialog in the same
// order.
const char* const kBundleNames[] = {"SetupPane.bundle", "FinishingPane.bundle",
                                    "ImageLayoutPane.bundle"};

// The outcome of the one loading attempt. `bundles` keeps those that loaded even when `ok` is
// false because another did not.
struct LoadedBundles {
  bool ok = false;
  std::string error;
  std::vector<NSBundle*> bundles;
};

// One state for the whole process, filled by loadPaneBundles and read by DialogPanes::open. It is
// created on first use, so it does not depend on the order of static initialisation.
LoadedBundles& loaded() {
  static LoadedBundles state;
  return state;
}

// A label's identifier from its control's: "mediaTypePopUp" is labelled by "mediaTypeStaticText".
std::string labelIdentifierOf(const std::string& control) {
  // The strict size test rejects an identifier that is nothing but the suffix. "jogPopUp" loses
  // its last 5 of 8 characters and becomes "jogStaticText"; an identifier with neither suffix
  // gives an empty string.
  for (const char* suffix : {"PopUp", "CheckBox"}) {
    const std::string tail = suffix;
    if (control.size() > tail.size() && control.ends_with(tail))
      return control.substr(0, control.size() - tail.size()) + "StaticText";
  }
  return {};
}

// The pane's bound pop-ups and check boxes and their labels, in view-tree order.
std::vector<PaneControl> collectControls(NSView* root) {
  using wqdialog::ControlClass;
  // The list is walked twice: a label can precede its control, so the label identifiers must be
  // known before anything is collected.
  const std::vector<wqdialog::WalkedView> walked = wqdialog::walkViewTree(root);
  std::map<std::string, std::string> labelled;  // label identifier -> keyword
  for (const wqdialog::WalkedView& entry : walked) {
    const std::string key = wqdialog::ppdKeyOf(entry.view);
    if (!key.empty()) labelled[labelIdentifierOf(entry.view->identifier())] = key;
  }
  std::vector<PaneControl> out;
  for (const wqdialog::WalkedView& entry : walked) {
    auto* control = dynamic_cast<NSControl*>(entry.view);
    if (control == nullptr) continue;
    const ControlClass kind = wqdialog::classify(entry.view);
    const std::string key = wqdialog::ppdKeyOf(entry.view);
    if (kind == ControlClass::kPopUp && !key.empty()) {
      out.push_back({control, control->identifier(), key, PaneControl::kPopUp});
    } else if (kind == ControlClass::kCheckBox && !key.empty()) {
      out.push_back({control, control->identifier(), key, PaneControl::kCheckBox});
    } else if (kind == ControlClass::kLabel) {
      // A label has its keyword only through the control it belongs to, so a label matching no
      // bound control is left out.
      auto it = labelled.find(control->identifier());
      if (it != labelled.end())
        out.push_back({control, control->identifier(), it->second, PaneControl::kLabel});
    }
  }
  return out;
}

// Always returns text, with a marker for null or for a string that cannot be converted into the
// buffer. The buffer holds 1023 bytes and the terminator.
std::string toUtf8(CFStringRef string) {
  if (string == nullptr) return "(null)";
  char buffer[1024];
  if (!CFStringGetCString(string, buffer, sizeof buffer, kCFStringEncodingUTF8)) return "(long)";
  return buffer;
}

// Strings are quoted so that an empty one stays visible in a failure message; other types are
// given by class name, since their content may not be text.
std::string describeValue(CFTypeRef value) {
  if (value == nullptr) return "(none)";
  std::string text;
  if (CFGetTypeID(value) == CFStringGetTypeID()) {
    text.append(1, '"').append(toUtf8(static_cast<CFStringRef>(value))).append(1, '"');
  } else {
    text.append("a ").append(value->className());
  }
  return text;
}

}  // namespace

std::string defaultBundleDirectory() {
#ifdef WQ_TEST_BUNDLE_DIR
  return WQ_TEST_BUNDLE_DIR;
#else
  // With no directory configured, loadPaneBundles looks for paths such as "/SetupPane.bundle".
  return "";
#endif
}

// Only the first call loads anything. Later calls ignore `directory` and repeat the first result
// and error, so a failed load is not retried.
bool loadPaneBundles(const std::string& directory, std::string* error) {
  static bool attempted = false;
  LoadedBundles& state = loaded();
  if (!attempted) {
    attempted = true;
    // Starts true and is cleared by a bundle that fails. The loop still goes on, so the error text
    // names all the bundles that could not be loaded.
    state.ok = true;
    for (const char* name : kBundleNames) {
      std::string path = directory + "/" + name;
      NSBundle* bundle = NSBundle::bundleWithPath(path);
      if (bundle == nullptr) {
        state.ok = false;
        state.error += "cannot load " + path + "; ";
      } else {
        state.bundles.push_back(bundle);
      }
    }
  }
  // `error` may be null, and is left untouched on success.
  if (!state.ok && error != nullptr) *error = state.error;
  return state.ok;
}

// A null `queue` skips setQueue, which leaves the dialog without a queue chosen here.
DialogPanes::DialogPanes(ppd_file_t* ppd, const char* queue) {
  dialog_.sharePPD(ppd);
  std::string error;
  if (queue != nullptr) dialog_.setQueue(queue, &error);
}

// Needs loadPaneBundles first, since with no bundles kept there is nothing to load. Controls are
// collected once all bundles are in, one list for each pane in the order of dialog_.panes(). The
// lists are appended, so call this once for each object.
void DialogPanes::open() {
  std::vector<std::string> warnings;
  for (NSBundle* bundle : loaded().bundles) dialog_.loadBundle(bundle, &warnings);
  for (const wqdialog::LoadedPane& pane : dialog_.panes())
    controls_.push_back(collectControls(pane.view));
}

// Picks among the controls a user could operate, changes one and sends its action. `acted` stays
// false when there was nothing to do. The choices come only from `random`, so equal seeds on equal
// panes repeat the same run.
UserAction performRandomAction(DialogPanes& panes, SeededRandom& random) {
  UserAction action;
  std::vector<std::pair<size_t, const PaneControl*>> candidates;
  for (size_t p = 0; p < panes.count(); ++p) {
    for (const PaneControl& control : panes.controls(p)) {
      if (control.kind == PaneControl::kLabel) continue;
      if (control.control->isHidden() || !control.control->isEnabled()) continue;
      candidates.emplace_back(p, &control);
    }
  }
  // Returns before drawing, so random.below is not asked for a number below zero candidates.
  if (candidates.empty()) return action;
  const PaneControl& picked = *candidates[random.below(candidates.size())].second;
  if (picked.kind == PaneControl::kPopUp) {
    auto* popup = static_cast<NSPopUpButton*>(picked.control);
    std::vector<NSInteger> enabled;
    for (NSInteger i = 0; i < popup->numberOfItems(); ++i) {
      if (popup->itemAtIndex(i)->isEnabled()) enabled.push_back(i);
    }
    // An enabled pop-up can still have all its items ruled out; one random number has been used by
    // then.
    if (enabled.empty()) return action;
    // The current item is not excluded, so the action may select what is already shown.
    NSInteger index = enabled[random.below(enabled.size())];
    popup->selectItemAtIndex(index);
    action.description = picked.outlet + " item " + std::to_string(index);
  } else {
    auto* box = static_cast<NSButton*>(picked.control);
    box->setState(box->state() == 1 ? 0 : 1);
    action.description = picked.outlet + " state " + std::to_string(box->state());
  }
  // Setting an index or state from code does not notify the pane; sending the action does, as a
  // real click would.
  picked.control->sendAction();
  action.acted = true;
  return action;
}

namespace {

// The label shown beside the pop-up bound to `keyword` in the same pane, or null.
const PaneControl* labelOf(const std::vector<PaneControl>& controls, const std::string& keyword) {
  for (const PaneControl& control : controls) {
    if (control.kind == PaneControl::kLabel && control.keyword == keyword) return &control;
  }
  return nullptr;
}

}  // namespace

// Collects failures rather than stopping at the first, and changes nothing in the panes. With a
// null `ppd` no option is found, so the controls are all expected to be hidden.
std::vector<std::string> checkPaneInvariants(const DialogPanes& panes, ppd_file_t* ppd,
                                             CFStringRef queue, bool expectStored) {
  std::vector<std::string> failures;
  // May be null when nothing is stored for the queue. Values then count as missing, which is a
  // failure only with `expectStored`.
  CFDictionaryRef model = storedModel(panes.settings(), queue);
  for (size_t p = 0; p < panes.count(); ++p) {
    for (const PaneControl& control : panes.controls(p)) {
      ppd_option_t* option = ppd ? ppdFindOption(ppd, control.keyword.c_str()) : nullptr;
      bool hidden = control.control->isHidden();
      // Only a label shown without its option fails here; a hidden label whose option exists is
      // accepted.
      if (control.kind == PaneControl::kLabel) {
        if (option == nullptr && !hidden)
          failures.push_back(control.outlet + " shown without option");
        continue;
      }
      if (hidden != (option == nullptr)) {
        failures.push_back(control.outlet + (hidden ? " hidden though the PPD has the option"
                                                    : " shown though the PPD lacks the option"));
        continue;
      }
      // Past this point the control is visible and matched the test above, so `option` is not
      // null.
      if (hidden) continue;
      OwnedRef<CFStringRef> key(
          CFStringCreateWithCString(nullptr, control.keyword.c_str(), kCFStringEncodingUTF8));
      CFTypeRef stored = model ? CFDictionaryGetValue(model, key) : nullptr;
      if (expectStored && stored == nullptr) {
        failures.push_back(control.outlet + " has no stored value");
      }
      bool storedString = stored != nullptr && CFGetTypeID(stored) == CFStringGetTypeID();
      if (control.kind == PaneControl::kPopUp) {
        auto* popup = static_cast<NSPopUpButton*>(control.control);
        // The counts must agree before the loop below, which uses the item index to read
        // option->choices.
        if (popup->numberOfItems() != option->num_choices) {
          failures.push_back(control.outlet + " has " + std::to_string(popup->numberOfItems()) +
                             " items for " + std::to_string(option->num_choices) + " choices");
          continue;
        }
        for (NSInteger i = 0; i < popup->numberOfItems(); ++i) {
          NSMenuItem* item = popup->itemAtIndex(i);
          CFTypeRef represented = item->representedObject();
          // A missing or non-string object becomes an empty string, so it is reported as a
          // mismatch against a choice that has a name.
          std::string choice = represented && CFGetTypeID(represented) == CFStringGetTypeID()
                                   ? toUtf8(static_cast<CFStringRef>(represented))
                                   : std::string();
          if (choice != option->choices[i].choice) {
            failures.push_back(control.outlet + " item " + std::to_string(i) + " carries " +
                               describeValue(represented) +
                               (item->isEnabled() ? " (enabled)" : "") + ", the PPD offers " +
                               option->choices[i].choice);
          }
        }
        NSInteger enabledItems = 0;
        for (NSInteger i = 0; i < popup->numberOfItems(); ++i) {
          if (popup->itemAtIndex(i)->isEnabled()) ++enabledItems;
        }
        // One enabled item leaves the user no choice: if two of three items are ruled out, the
        // pop-up itself must be disabled.
        if (enabledItems == 1 && popup->isEnabled()) {
          failures.push_back(control.outlet + " left with one enabled item but not disabled");
        }
        // A label turns grey exactly when its pop-up is disabled, and black again with it.
        if (const PaneControl* label = labelOf(panes.controls(p), control.keyword)) {
          auto* text = dynamic_cast<NSTextField*>(label->control);
          bool grey = text != nullptr && text->textColor() == NSColor::grayColor();
          // Equality is the failing case: grey and enabled are both true, or both false when a
          // black label stands beside a disabled pop-up.
          if (text != nullptr && grey == popup->isEnabled()) {
            failures.push_back(label->outlet + (grey ? " grey beside an enabled pop-up"
                                                     : " black beside a disabled pop-up"));
          }
        }
        NSInteger selected = popup->indexOfSelectedItem();
        // An index of -1 means no selection and is allowed.
        if (selected < -1 || selected >= popup->numberOfItems()) {
          failures.push_back(control.outlet + " selection out of range");
        }
        if (storedString) {
          NSInteger expected = popup->indexOfItemWithRepresentedObject(stored);
          // A stored string that no item carries gives a negative index and is not compared,
          // because the pop-up then shows something else. If "Thick" is item 1 and is stored,
          // showing item 0 fails.
          if (expected >= 0 && selected != expected) {
            failures.push_back(control.outlet + " shows item " + std::to_string(selected) +
                               " but " + describeValue(stored) + " is stored");
          }
        }
      } else {
        auto* box = static_cast<NSButton*>(control.control);
        if (storedString) {
          std::string word = toUtf8(static_cast<CFStringRef>(stored));
          // Only the exact words "True" and "False" fix the state; with another stored string
          // either state passes.
          if ((word == "True" && box->state() != 1) || (word == "False" && box->state() != 0)) {
            failures.push_back(control.outlet + " state " + std::to_string(box->state()) + " but " +
                               word + " is stored");
          }
        }
      }
    }
  }
  return failures;
}

}  // namespace wq::testing
