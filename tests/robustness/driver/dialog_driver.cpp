// The in-process print dialog used by the robustness runs, fuzz targets and benchmarks.
#include "driver/dialog_driver.h"

#include "platform/bundle.h"
#include "platform/collections.h"
#include "platform/plugin.h"

namespace wq::testing {

namespace {

// Root key of the panes' stored settings in the print settings.
constexpr const char* kSettingsRootKey = "WQSeries";

struct BundleSpec {
  const char* directoryName;
  PaneId id;
};

const BundleSpec kBundles[] = {
    {"SetupPane.bundle", PaneId::kSetup},
    {"FinishingPane.bundle", PaneId::kFinishing},
    {"ImageLayoutPane.bundle", PaneId::kImageLayout},
};

struct OutletSpec {
  const char* outlet;
  const char* keyword;
  PaneControl::Kind kind;
};

// The outlets the panes' nibs connect, with the PPD keyword each is bound to.
const std::vector<OutletSpec>& outletTable() {
  using K = PaneControl::Kind;
  static const std::vector<OutletSpec> table = {
      {"qvCollateCheckBox", "QVCollate", K::kCheckBox},
      {"mediaTypePopUp", "MediaType", K::kPopUp},
      {"zrWaitModePopUp", "ZRWaitMode", K::kPopUp},
      {"zrFrontCoverPopUp", "ZRFrontCover", K::kPopUp},
      {"zrBackCoverPopUp", "ZRBackCover", K::kPopUp},
      {"zrFrontTrayPopUp", "ZRFrontTray", K::kPopUp},
      {"zrBackTrayPopUp", "ZRBackTray", K::kPopUp},
      {"zrPIFrontTrayPopUp", "ZRPIFrontTray", K::kPopUp},
      {"zrPIBackTrayPopUp", "ZRPIBackTray", K::kPopUp},
      {"zrTandemPopUp", "ZRTandem", K::kPopUp},
      {"mediaTypeStaticText", "MediaType", K::kLabel},
      {"zrWaitModeStaticText", "ZRWaitMode", K::kLabel},
      {"zrFrontCoverStaticText", "ZRFrontCover", K::kLabel},
      {"zrBackCoverStaticText", "ZRBackCover", K::kLabel},
      {"zrFrontTrayStaticText", "ZRFrontTray", K::kLabel},
      {"zrBackTrayStaticText", "ZRBackTray", K::kLabel},
      {"zrPIFrontTrayStaticText", "ZRPIFrontTray", K::kLabel},
      {"zrPIBackTrayStaticText", "ZRPIBackTray", K::kLabel},
      {"zrTandemStaticText", "ZRTandem", K::kLabel},
      {"jogPopUp", "Jog", K::kPopUp},
      {"zrStapleLocationPopUp", "ZRStapleLocation", K::kPopUp},
      {"zrPunchSetPopUp", "ZRPunchSet", K::kPopUp},
      {"zrPunchHolesPopUp", "ZRPunchHoles", K::kPopUp},
      {"zrFoldTypePopUp", "ZRFoldType", K::kPopUp},
      {"outputBinPopUp", "OutputBin", K::kPopUp},
      {"outputFaceupPopUp", "OutputFaceup", K::kPopUp},
      {"jogStaticText", "Jog", K::kLabel},
      {"zrStapleLocationStaticText", "ZRStapleLocation", K::kLabel},
      {"zrPunchSetStaticText", "ZRPunchSet", K::kLabel},
      {"zrPunchHolesStaticText", "ZRPunchHoles", K::kLabel},
      {"zrFoldTypeStaticText", "ZRFoldType", K::kLabel},
      {"outputBinStaticText", "OutputBin", K::kLabel},
      {"outputFaceupStaticText", "OutputFaceup", K::kLabel},
      {"zrBookletPopUp", "ZRBooklet", K::kPopUp},
      {"imageShiftCheckBox", "ZRImageShift", K::kCheckBox},
      {"resolutionPopUp", "Resolution", K::kPopUp},
      {"zrSmoothingPopUp", "ZRSmoothing", K::kPopUp},
      {"zrTonerSavePopUp", "ZRTonerSave", K::kPopUp},
      {"zrPrintPositionPopUp", "ZRPrintPosition", K::kPopUp},
      {"zrBookletStaticText", "ZRBooklet", K::kLabel},
      {"resolutionStaticText", "Resolution", K::kLabel},
      {"zrSmoothingStaticText", "ZRSmoothing", K::kLabel},
      {"zrTonerSaveStaticText", "ZRTonerSave", K::kLabel},
      {"zrPrintPositionStaticText", "ZRPrintPosition", K::kLabel},
  };
  return table;
}

const OutletSpec* findOutlet(const std::string& name) {
  for (const OutletSpec& entry : outletTable()) {
    if (name == entry.outlet) return &entry;
  }
  return nullptr;
}

void collectControls(NSView* view, std::vector<PaneControl>& out) {
  if (view == nullptr) return;
  if (const OutletSpec* outlet = findOutlet(view->identifier())) {
    if (auto* control = dynamic_cast<NSControl*>(view)) {
      out.push_back({control, outlet->outlet, outlet->keyword, outlet->kind});
    }
  }
  for (NSView* sub : view->subviews()) collectControls(sub, out);
}

struct LoadedBundles {
  bool ok = false;
  std::string error;
  NSBundle* bundles[std::size(kBundles)] = {};
};

LoadedBundles& loaded() {
  static LoadedBundles state;
  return state;
}

std::string toUtf8(CFStringRef string) {
  if (string == nullptr) return "(null)";
  char buffer[1024];
  if (!CFStringGetCString(string, buffer, sizeof buffer, kCFStringEncodingUTF8)) return "(long)";
  return buffer;
}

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
  return "";
#endif
}

bool loadPaneBundles(const std::string& directory, std::string* error) {
  static bool attempted = false;
  LoadedBundles& state = loaded();
  if (!attempted) {
    attempted = true;
    state.ok = true;
    for (size_t i = 0; i < std::size(kBundles); ++i) {
      std::string path = directory + "/" + kBundles[i].directoryName;
      state.bundles[i] = NSBundle::bundleWithPath(path);
      if (state.bundles[i] == nullptr) {
        state.ok = false;
        state.error += "cannot load " + path + "; ";
      }
    }
  }
  if (!state.ok && error != nullptr) *error = state.error;
  return state.ok;
}

DialogPanes::DialogPanes(PDEPlugInCallbackProtocol* host) {
  LoadedBundles& state = loaded();
  for (size_t i = 0; i < std::size(kBundles); ++i) {
    NSBundle* bundle = state.bundles[i];
    if (bundle == nullptr) continue;
    NSClassFactory factory = bundle->principalClass();
    if (factory == nullptr) continue;
    auto* plugin = dynamic_cast<PDEPlugIn*>(factory());
    if (plugin == nullptr) continue;
    plugin->initWithBundle(bundle);
    CFArrayRef array = plugin->PDEPanelsForType(CFSTR(kPMPrinterModulePDEType), host);
    plugin->release();
    if (array == nullptr) continue;
    if (CFArrayGetCount(array) < 1) {
      CFRelease(array);
      continue;
    }
    Entry entry;
    entry.id = kBundles[i].id;
    entry.array = array;
    entry.pane =
        const_cast<PDEPanel*>(dynamic_cast<const PDEPanel*>(CFArrayGetValueAtIndex(array, 0)));
    if (entry.pane == nullptr) {
      CFRelease(array);
      continue;
    }
    collectControls(entry.pane->panelView(), entry.controls);
    panes_.push_back(std::move(entry));
  }
}

DialogPanes::~DialogPanes() {
  for (Entry& entry : panes_) CFRelease(entry.array);
}

void DialogPanes::willShowAll() {
  for (Entry& entry : panes_) entry.pane->willShow();
}

void DialogPanes::saveAll() {
  for (Entry& entry : panes_) entry.pane->saveValuesAndReturnError(nullptr);
}

void DialogPanes::restoreAll() {
  for (Entry& entry : panes_) entry.pane->restoreValuesAndReturnError(nullptr);
}

void DialogPanes::printAll() {
  for (Entry& entry : panes_) entry.pane->shouldPrint();
}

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
  if (candidates.empty()) return action;
  const PaneControl& picked = *candidates[random.below(candidates.size())].second;
  if (picked.kind == PaneControl::kPopUp) {
    auto* popup = static_cast<NSPopUpButton*>(picked.control);
    std::vector<NSInteger> enabled;
    for (NSInteger i = 0; i < popup->numberOfItems(); ++i) {
      if (popup->itemAtIndex(i)->isEnabled()) enabled.push_back(i);
    }
    if (enabled.empty()) return action;
    NSInteger index = enabled[random.below(enabled.size())];
    popup->selectItemAtIndex(index);
    action.description = picked.outlet + " item " + std::to_string(index);
  } else {
    auto* box = static_cast<NSButton*>(picked.control);
    box->setState(box->state() == 1 ? 0 : 1);
    action.description = picked.outlet + " state " + std::to_string(box->state());
  }
  picked.control->sendAction();
  action.acted = true;
  return action;
}

CFDictionaryRef storedModelDictionary(PMPrintSettings settings, CFStringRef queue) {
  if (settings == nullptr || queue == nullptr) return nullptr;
  CFTypeRef root = nullptr;
  CFStringRef rootKey = CFStringCreateWithCString(nullptr, kSettingsRootKey, kCFStringEncodingUTF8);
  PMPrintSettingsGetValue(settings, rootKey, &root);
  CFRelease(rootKey);
  if (root == nullptr || CFGetTypeID(root) != CFDictionaryGetTypeID()) return nullptr;
  CFTypeRef model = CFDictionaryGetValue(static_cast<CFDictionaryRef>(root), queue);
  if (model == nullptr || CFGetTypeID(model) != CFDictionaryGetTypeID()) return nullptr;
  return static_cast<CFDictionaryRef>(model);
}

// The label shown beside the pop-up bound to `keyword` in the same pane, or null.
const PaneControl* labelOf(const std::vector<PaneControl>& controls, const std::string& keyword) {
  for (const PaneControl& control : controls) {
    if (control.kind == PaneControl::kLabel && control.keyword == keyword) return &control;
  }
  return nullptr;
}

std::vector<std::string> checkPaneInvariants(const DialogPanes& panes, ppd_file_t* ppd,
                                             PMPrintSettings settings, CFStringRef queue,
                                             bool expectStored) {
  std::vector<std::string> failures;
  CFDictionaryRef model = storedModelDictionary(settings, queue);
  for (size_t p = 0; p < panes.count(); ++p) {
    for (const PaneControl& control : panes.controls(p)) {
      ppd_option_t* option = ppd ? ppdFindOption(ppd, control.keyword.c_str()) : nullptr;
      bool hidden = control.control->isHidden();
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
      if (hidden) continue;
      CFStringRef key =
          CFStringCreateWithCString(nullptr, control.keyword.c_str(), kCFStringEncodingUTF8);
      CFTypeRef stored = model ? CFDictionaryGetValue(model, key) : nullptr;
      CFRelease(key);
      if (expectStored && stored == nullptr) {
        failures.push_back(control.outlet + " has no stored value");
      }
      bool storedString = stored != nullptr && CFGetTypeID(stored) == CFStringGetTypeID();
      if (control.kind == PaneControl::kPopUp) {
        auto* popup = static_cast<NSPopUpButton*>(control.control);
        if (popup->numberOfItems() != option->num_choices) {
          failures.push_back(control.outlet + " has " + std::to_string(popup->numberOfItems()) +
                             " items for " + std::to_string(option->num_choices) + " choices");
          continue;
        }
        for (NSInteger i = 0; i < popup->numberOfItems(); ++i) {
          NSMenuItem* item = popup->itemAtIndex(i);
          CFTypeRef represented = item->representedObject();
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
        if (enabledItems == 1 && popup->isEnabled()) {
          failures.push_back(control.outlet + " left with one enabled item but not disabled");
        }
        // A label turns grey exactly when its pop-up is disabled, and black again with it.
        if (const PaneControl* label = labelOf(panes.controls(p), control.keyword)) {
          auto* text = dynamic_cast<NSTextField*>(label->control);
          bool grey = text != nullptr && text->textColor() == NSColor::grayColor();
          if (text != nullptr && grey == popup->isEnabled()) {
            failures.push_back(label->outlet + (grey ? " grey beside an enabled pop-up"
                                                     : " black beside a disabled pop-up"));
          }
        }
        NSInteger selected = popup->indexOfSelectedItem();
        if (selected < -1 || selected >= popup->numberOfItems()) {
          failures.push_back(control.outlet + " selection out of range");
        }
        if (storedString) {
          NSInteger expected = popup->indexOfItemWithRepresentedObject(stored);
          if (expected >= 0 && selected != expected) {
            failures.push_back(control.outlet + " shows item " + std::to_string(selected) +
                               " but " + describeValue(stored) + " is stored");
          }
        }
      } else {
        auto* box = static_cast<NSButton*>(control.control);
        if (storedString) {
          std::string word = toUtf8(static_cast<CFStringRef>(stored));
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
