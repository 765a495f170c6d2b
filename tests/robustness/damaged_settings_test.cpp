// Print settings damaged the ways saved presets and foreign programs damage them: the panes
// keep working, show their PPD defaults where a stored value is unusable, say so in the log,
// and never crash.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "driver/dialog_driver.h"
#include "platform/collections.h"
#include "platform/log.h"
#include "testing/ppd_fixture.h"
#include "testing/stored_settings.h"

namespace {

using wq::testing::DialogPanes;
using wq::testing::PaneControl;

// A PPD with an option for each kind of control in each pane, and a constraint whose first
// option's stored value the engine reads.
std::string damagedSettingsPpd() {
  return wq::testing::ppdHeader() +
         "*OpenUI *QVCollate/Collate: Boolean\n"
         "*DefaultQVCollate: False\n"
         "*QVCollate False/Off: \"\"\n"
         "*QVCollate True/On: \"\"\n"
         "*CloseUI: *QVCollate\n"
         "*OpenUI *MediaType/Media: PickOne\n"
         "*DefaultMediaType: Plain\n"
         "*MediaType Plain/Plain: \"\"\n"
         "*MediaType Thick/Thick: \"\"\n"
         "*CloseUI: *MediaType\n"
         "*OpenUI *ZRWaitMode/Wait: PickOne\n"
         "*DefaultZRWaitMode: Off\n"
         "*ZRWaitMode Off/Off: \"\"\n"
         "*ZRWaitMode On/On: \"\"\n"
         "*CloseUI: *ZRWaitMode\n"
         "*OpenUI *Jog/Offset: PickOne\n"
         "*DefaultJog: None\n"
         "*Jog None/None: \"\"\n"
         "*Jog Shift/Shift: \"\"\n"
         "*CloseUI: *Jog\n"
         "*OpenUI *ZRImageShift/Shift: Boolean\n"
         "*DefaultZRImageShift: True\n"
         "*ZRImageShift False/Off: \"\"\n"
         "*ZRImageShift True/On: \"\"\n"
         "*CloseUI: *ZRImageShift\n"
         "*UIConstraints: *ZRWaitMode On *MediaType Thick\n";
}

CFStringRef str(const std::string& text) {
  return CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8);
}

// Owns what a case builds, so each case body stays one line.
struct Owned {
  std::vector<wq::OwnedRef<CFTypeRef>> objects;
  template <typename T>
  T keep(T object) {
    objects.emplace_back(object);
    return object;
  }
};

CFMutableDictionaryRef newDictionary(Owned& owned) {
  return owned.keep(CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                              &kCFTypeDictionaryValueCallBacks));
}

CFTypeRef newNumber(Owned& owned, int value) {
  return owned.keep(CFNumberCreate(nullptr, kCFNumberSInt32Type, &value));
}

CFTypeRef newArray(Owned& owned) {
  return owned.keep(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
}

// Puts `value` into the store itself: the root entry of the panes' stored settings.
void storeRoot(PMPrintSettings settings, CFTypeRef value) {
  PMPrintSettingsSetValue(settings, CFSTR(kQVSettingsRootKey), value, false);
}

// Office's stored { keyword: value }.
void storeForQueue(PMPrintSettings settings, Owned& owned, const std::string& keyword,
                   CFTypeRef value) {
  CFDictionarySetValue(wq::testing::storedModelMade(settings, CFSTR("Office")),
                       owned.keep(str(keyword)), value);
}

const PaneControl* findControl(const DialogPanes& panes, const std::string& outlet) {
  for (size_t p = 0; p < panes.count(); ++p) {
    for (const PaneControl& control : panes.controls(p)) {
      if (control.outlet == outlet) return &control;
    }
  }
  return nullptr;
}

// What a control shows: a pop-up's selected index or a check box's state.
long shown(const PaneControl* control) {
  if (control->kind == PaneControl::kPopUp)
    return static_cast<NSPopUpButton*>(control->control)->indexOfSelectedItem();
  return static_cast<NSButton*>(control->control)->state();
}

struct DamageCase {
  const char* name;
  std::function<void(PMPrintSettings, Owned&)> damage;
  const char* outlet;     // control whose value is damaged
  long defaultShown;      // what it shows from the PPD default
  const char* createLog;  // logged while the panes are made and refreshed, or null
  const char* clickLog;   // logged when the user then changes the control, or null
  bool clickSticks;       // whether the user's change can be stored
  // Logged when the stored value is not a string, as the control logs any value it cannot show.
  const char* unusableLog = nullptr;
};

// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const DamageCase& c, std::ostream* out) {
  *out << c.name;
}

std::string repeat(char c, size_t n) {
  return std::string(n, c);
}

const DamageCase kCases[] = {
    {"RootIsString", [](PMPrintSettings s, Owned&) { storeRoot(s, CFSTR("x")); }, "mediaTypePopUp",
     0, nullptr, "PDECoreGetModelDictionary error3", false},
    {"RootIsNumber", [](PMPrintSettings s, Owned& o) { storeRoot(s, newNumber(o, 3)); },
     "qvCollateCheckBox", 0, nullptr, "PDECoreGetModelDictionary error3", false},
    {"RootIsArray", [](PMPrintSettings s, Owned& o) { storeRoot(s, newArray(o)); },
     "mediaTypePopUp", 0, nullptr, "PDECoreGetModelDictionary error3", false},
    {"QueueEntryIsString",
     [](PMPrintSettings s, Owned& o) {
       CFMutableDictionaryRef root = newDictionary(o);
       CFDictionarySetValue(root, CFSTR("Office"), CFSTR("x"));
       storeRoot(s, root);
     },
     "mediaTypePopUp", 0, nullptr, nullptr, false},
    {"QueueEntryIsArray",
     [](PMPrintSettings s, Owned& o) {
       CFMutableDictionaryRef root = newDictionary(o);
       CFDictionarySetValue(root, CFSTR("Office"), newArray(o));
       storeRoot(s, root);
     },
     "imageShiftCheckBox", 1, nullptr, nullptr, false},
    {"PopUpValueIsNumber",
     [](PMPrintSettings s, Owned& o) { storeForQueue(s, o, "MediaType", newNumber(o, 1)); },
     "mediaTypePopUp", 0, nullptr, nullptr, true, "[PopUp] index is Not Found"},
    {"PopUpValueIsArray",
     [](PMPrintSettings s, Owned& o) { storeForQueue(s, o, "MediaType", newArray(o)); },
     "mediaTypePopUp", 0, nullptr, nullptr, true, "[PopUp] index is Not Found"},
    {"PopUpValueIsEmpty",
     [](PMPrintSettings s, Owned& o) { storeForQueue(s, o, "MediaType", CFSTR("")); },
     "mediaTypePopUp", 0, "[PopUp] index is Not Found", nullptr, true},
    {"PopUpValueIs255Bytes",
     [](PMPrintSettings s, Owned& o) {
       storeForQueue(s, o, "MediaType", o.keep(str(repeat('T', 255))));
     },
     "mediaTypePopUp", 0, "[PopUp] index is Not Found", nullptr, true},
    {"ConstrainingValueIs41Bytes",
     [](PMPrintSettings s, Owned& o) {
       storeForQueue(s, o, "ZRWaitMode", o.keep(str("On" + repeat('n', 39))));
     },
     "zrWaitModePopUp", 0, "[PopUp] index is Not Found", nullptr, true},
    {"CheckBoxValueIsNumber",
     [](PMPrintSettings s, Owned& o) { storeForQueue(s, o, "QVCollate", newNumber(o, 1)); },
     "qvCollateCheckBox", 0, nullptr, nullptr, true, "[CheckBox] Error!"},
    {"CheckBoxValueIsBoolean",
     [](PMPrintSettings s, Owned& o) { storeForQueue(s, o, "ZRImageShift", kCFBooleanFalse); },
     "imageShiftCheckBox", 1, nullptr, nullptr, true, "[CheckBox] Error!"},
    {"CheckBoxValueIsEmpty",
     [](PMPrintSettings s, Owned& o) { storeForQueue(s, o, "QVCollate", CFSTR("")); },
     "qvCollateCheckBox", 0, "[CheckBox] Error!", nullptr, true},
    {"KeyIs40Bytes",
     [](PMPrintSettings s, Owned& o) { storeForQueue(s, o, repeat('K', 40), CFSTR("v")); },
     "jogPopUp", 0, nullptr, nullptr, true},
    {"KeyIs41Bytes",
     [](PMPrintSettings s, Owned& o) { storeForQueue(s, o, repeat('K', 41), CFSTR("v")); },
     "jogPopUp", 0, nullptr, nullptr, true},
    {"KeyIs255Bytes",
     [](PMPrintSettings s, Owned& o) { storeForQueue(s, o, repeat('K', 255), newNumber(o, 2)); },
     "jogPopUp", 0, nullptr, nullptr, true},
};

class DamagedSettings : public ::testing::TestWithParam<DamageCase> {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    bundlesLoaded_ = wq::testing::loadPaneBundles(wq::testing::defaultBundleDirectory(), &error);
    if (!bundlesLoaded_) std::fprintf(stderr, "%s\n", error.c_str());
  }
  static bool bundlesLoaded_;
};
bool DamagedSettings::bundlesLoaded_ = false;

// The dialog these tests drive: the PPD above, a current queue (null: none), its log captured.
struct DamagedDialog {
  explicit DamagedDialog(const char* queue = "Office") : panes(ppd.ppd(), queue) {}
  // Damages the settings as `c` says, before any pane exists (as a stored file would), then makes
  // the panes; a fatal failure unless the PPD opens and all three panes come up.
  void open(const DamageCase* c = nullptr) {
    ASSERT_NE(ppd.ppd(), nullptr) << ppd.error();
    if (c != nullptr) c->damage(panes.settings(), owned);
    panes.open();
    ASSERT_EQ(panes.count(), 3u);
  }
  wq::LogCapture log;
  wq::testing::PpdFixture ppd{damagedSettingsPpd()};
  Owned owned;
  DialogPanes panes;
};

// The user changes the control: a pop-up to its second item, a check box to the other state.
void click(const PaneControl* control) {
  if (control->kind == PaneControl::kPopUp) {
    static_cast<NSPopUpButton*>(control->control)->selectItemAtIndex(1);
  } else {
    auto* box = static_cast<NSButton*>(control->control);
    box->setState(box->state() == 1 ? 0 : 1);
  }
  control->control->sendAction();
}

TEST_P(DamagedSettings, PanesKeepWorkingAndShowDefaults) {
  ASSERT_TRUE(bundlesLoaded_);
  const DamageCase& c = GetParam();
  DamagedDialog dialog;
  ASSERT_NO_FATAL_FAILURE(dialog.open(&c));
  DialogPanes& panes = dialog.panes;
  wq::LogCapture& log = dialog.log;
  panes.willShowAll();
  const PaneControl* control = findControl(panes, c.outlet);
  ASSERT_NE(control, nullptr);
  ASSERT_FALSE(control->control->isHidden());
  EXPECT_EQ(shown(control), c.defaultShown);
  if (c.createLog != nullptr) {
    EXPECT_TRUE(log.contains(c.createLog)) << c.createLog;
  }

  log.clear();
  long before = shown(control);
  click(control);
  if (c.clickLog != nullptr) {
    EXPECT_TRUE(log.contains(c.clickLog)) << c.clickLog;
  }
  if (c.clickSticks) {
    EXPECT_NE(shown(control), before) << "the user's change was not kept";
  } else {
    EXPECT_EQ(shown(control), c.defaultShown) << "an unstorable change must fall back";
  }

  // The rest of the dialog's life works on the damaged settings too.
  panes.saveAll();
  panes.restoreAll();
  panes.printAll();
  for (size_t p = 0; p < panes.count(); ++p) {
    wq::OwnedRef<CFDictionaryRef> summary(panes.pane(p)->summaryInfo());
    wq::OwnedRef<CFArrayRef> keys(panes.pane(p)->supportedPPDOptionKeys());
  }
  for (const std::string& failure :
       wq::testing::checkPaneInvariants(panes, dialog.ppd.ppd(), CFSTR("Office"), false)) {
    ADD_FAILURE() << failure;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedSettings, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DamageCase>& info) {
                           return std::string(info.param.name);
                         });

// A stored value that is not a string is unusable for every control; the panes show the default
// and say so in the log, so a damaged preset does not pass unnoticed.
class UnusableValueLog : public DamagedSettings {};

TEST_P(UnusableValueLog, IsLogged) {
  const DamageCase& c = GetParam();
  ASSERT_TRUE(bundlesLoaded_);
  DamagedDialog dialog;
  ASSERT_NO_FATAL_FAILURE(dialog.open(&c));
  dialog.panes.willShowAll();
  EXPECT_TRUE(dialog.log.contains(c.unusableLog)) << c.unusableLog;
}

std::vector<DamageCase> nonStringCases() {
  std::vector<DamageCase> cases;
  for (const DamageCase& c : kCases) {
    if (c.unusableLog != nullptr) cases.push_back(c);
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(NonString, UnusableValueLog, ::testing::ValuesIn(nonStringCases()),
                         [](const ::testing::TestParamInfo<DamageCase>& info) {
                           return std::string(info.param.name);
                         });

// No current printer: there is no queue to store under. The panes still come up with their
// defaults, a pick falls back to the default, and the reason is logged.
TEST_F(DamagedSettings, NoCurrentPrinterKeepsDefaults) {
  ASSERT_TRUE(bundlesLoaded_);
  DamagedDialog dialog(nullptr);
  ASSERT_NO_FATAL_FAILURE(dialog.open());
  DialogPanes& panes = dialog.panes;
  const PaneControl* media = findControl(panes, "mediaTypePopUp");
  ASSERT_NE(media, nullptr);
  EXPECT_EQ(shown(media), 0);
  click(media);
  EXPECT_EQ(shown(media), 0);
  EXPECT_TRUE(dialog.log.contains("PDECoreGetModelDictionary error3"));
  panes.saveAll();
  panes.restoreAll();
  panes.printAll();
}

// A queue identifier of 40, 41 and 255 bytes: the panes store under it whole, and print time
// copies the values to the top level.
class LongQueueName : public ::testing::TestWithParam<size_t> {};

TEST_P(LongQueueName, StoresUnderTheWholeIdentifier) {
  std::string error;
  ASSERT_TRUE(wq::testing::loadPaneBundles(wq::testing::defaultBundleDirectory(), &error)) << error;
  std::string queue(GetParam(), 'Q');
  DamagedDialog dialog(queue.c_str());
  ASSERT_NO_FATAL_FAILURE(dialog.open());
  DialogPanes& panes = dialog.panes;
  const PaneControl* media = findControl(panes, "mediaTypePopUp");
  ASSERT_NE(media, nullptr);
  click(media);
  wq::OwnedRef<CFStringRef> queueKey(str(queue));
  CFDictionaryRef model = wq::testing::storedModel(panes.settings(), queueKey);
  ASSERT_NE(model, nullptr);
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(model, CFSTR("MediaType")), CFSTR("Thick")));
  panes.printAll();
  CFTypeRef top = nullptr;
  PMPrintSettingsGetValue(panes.settings(), CFSTR("MediaType"), &top);
  EXPECT_TRUE(CFEqual(top, CFSTR("Thick")));
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongQueueName, ::testing::Values(40, 41, 255),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return std::to_string(info.param) + "Bytes";
                         });

}  // namespace
