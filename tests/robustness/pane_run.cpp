// The robustness run of the three panes over one PPD.
#include "pane_run.h"

#include <cups/file.h>

#include <cstdio>
#include <vector>

#include "driver/cause_check.h"
#include "driver/dialog_driver.h"
#include "platform/collections.h"
#include "platform/log.h"
#include "platform/notifications.h"
#include "platform/plugin.h"
#include "testing/stored_settings.h"

namespace wq::testing {

namespace {

using wq::OwnedRef;

// Queue the host reports as current, as a print dialog with one printer selected would.
constexpr const char* kQueue = "Office";
// Failure lines kept for the report; the count goes on beyond them.
constexpr size_t kMaxMessages = 40;
// The three panes every PPD must give.
constexpr size_t kPaneCount = 3;

void fail(PaneRunTally& tally, const std::string& name, const std::string& step,
          const std::string& what) {
  ++tally.failures;
  if (tally.messages.size() < kMaxMessages)
    tally.messages.push_back(name + " [" + step + "] " + what);
}

void check(PaneRunTally& tally, const std::string& name, const std::string& step,
           const DialogPanes& panes, ppd_file_t* ppd, CFStringRef queue) {
  for (const std::string& failure : checkPaneInvariants(panes, ppd, queue, true)) {
    fail(tally, name, step, failure);
  }
}

// A choice for PPDOptionKeyValueDidChange: one the PPD offers, or now and then one no item
// carries (stored anyway; the refresh leaves the pop-up as it was).
CFStringRef randomChoiceFor(ppd_file_t* ppd, CFStringRef key, SeededRandom& random) {
  char keyword[64];
  if (!CFStringGetCString(key, keyword, sizeof keyword, kCFStringEncodingUTF8)) return nullptr;
  ppd_option_t* option = ppdFindOption(ppd, keyword);
  if (option == nullptr || option->num_choices == 0 || random.chance(1, 6)) {
    return CFStringCreateWithCString(nullptr, "NoSuchChoice", kCFStringEncodingUTF8);
  }
  const char* choice = option->choices[random.below(option->num_choices)].choice;
  return CFStringCreateWithCString(nullptr, choice, kCFStringEncodingUTF8);
}

// One dialog event other than a user pick; returns its description.
std::string dialogEvent(DialogPanes& panes, ppd_file_t* ppd, SeededRandom& random) {
  size_t p = random.below(panes.count());
  PDEPanel* pane = panes.pane(p);
  switch (random.below(7)) {
    case 0:
      panes.dialog().bringUp(p);
      return "willShow";
    case 1:
      panes.dialog().post(kPMPrintDestinationPaperDidChangeNotification);
      return "paper changed";
    case 2:
      panes.dialog().post(kNSPrintInfoDidChangeNotification);
      return "print info changed";
    case 3:
      panes.saveAll();
      return "save";
    case 4:
      panes.restoreAll();
      return "restore";
    case 5: {
      panes.printAll();
      OwnedRef<CFDictionaryRef> summary(pane->summaryInfo());
      return "print and summary";
    }
    default: {
      OwnedRef<CFArrayRef> keys(pane->supportedPPDOptionKeys());
      if (keys == nullptr || CFArrayGetCount(keys) == 0) return "no supported keys";
      auto key = static_cast<CFStringRef>(
          CFArrayGetValueAtIndex(keys, static_cast<CFIndex>(random.below(CFArrayGetCount(keys)))));
      OwnedRef<CFStringRef> choice(randomChoiceFor(ppd, key, random));
      pane->PPDOptionKeyValueDidChange(key, choice);
      return "option changed elsewhere";
    }
  }
}

// The print settings through their saved form, as a preset or a saved document brings them
// back; null when they do not survive it.
OwnedRef<CFDictionaryRef> roundTripSettings(PMPrintSettings settings) {
  OwnedRef<CFDataRef> data;
  if (PMPrintSettingsCreateDataRepresentation(settings, data.out(), kPMDataFormatXMLDefault) != 0 ||
      data == nullptr) {
    return {};
  }
  OwnedRef<CFPropertyListRef> plist(CFPropertyListCreateFromXMLData(
      nullptr, data, kCFPropertyListMutableContainersAndLeaves, nullptr));
  if (plist == nullptr || CFGetTypeID(plist) != CFDictionaryGetTypeID()) return {};
  return OwnedRef<CFDictionaryRef>(static_cast<CFDictionaryRef>(plist.release()));
}

// The model dictionary's saved form, to tell whether a refresh changed it.
std::string snapshot(PMPrintSettings settings, CFStringRef queue) {
  CFDictionaryRef model = storedModel(settings, queue);
  if (model == nullptr) return "";
  OwnedRef<CFDataRef> data(CFPropertyListCreateXMLData(nullptr, model));
  if (data == nullptr) return "";
  return std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data)),
                     static_cast<size_t>(CFDataGetLength(data)));
}

// Refreshes every pane until the stored values stop changing. A pane's constraint pass may
// move a value that another pane's constraints read, and only that pane's next refresh sees
// it; a restored dialog refreshes all panes, so only a settled state must come back unchanged.
// False when the panes keep moving each other's values.
bool settle(DialogPanes& panes, CFStringRef queue) {
  constexpr int kMaxRounds = 8;
  std::string before = snapshot(panes.settings(), queue);
  for (int round = 0; round < kMaxRounds; ++round) {
    panes.willShowAll();
    std::string after = snapshot(panes.settings(), queue);
    if (after == before) return true;
    before = after;
  }
  return false;
}

std::string toText(CFTypeRef value) {
  if (value == nullptr) return "(none)";
  if (CFGetTypeID(value) != CFStringGetTypeID()) return "(not a string)";
  char buffer[256];
  if (!CFStringGetCString(static_cast<CFStringRef>(value), buffer, sizeof buffer,
                          kCFStringEncodingUTF8))
    return "(long)";
  return buffer;
}

// The first key whose stored value differs, as "key: before -> after".
std::string describeDifference(CFDictionaryRef before, CFDictionaryRef after) {
  if (before == nullptr || after == nullptr) return "one dialog has no stored values";
  for (CFDictionaryRef side : {before, after}) {
    CFIndex count = CFDictionaryGetCount(side);
    std::vector<CFTypeRef> keys(static_cast<size_t>(count));
    CFDictionaryGetKeysAndValues(side, keys.data(), nullptr);
    for (CFTypeRef key : keys) {
      CFTypeRef a = CFDictionaryGetValue(before, key);
      CFTypeRef b = CFDictionaryGetValue(after, key);
      if (!CFEqual(a, b)) return toText(key) + ": " + toText(a) + " -> " + toText(b);
    }
  }
  return "no single key differs";
}

}  // namespace

wqdialog::OwnedPPD openPpdFile(const std::string& path) {
  cups_file_t* file = cupsFileOpen(path.c_str(), "r");
  if (file == nullptr) return {};
  wqdialog::OwnedPPD ppd(ppdOpen2(file));
  cupsFileClose(file);
  return ppd;
}

void runPanesOnPpd(ppd_file_t* ppd, const std::string& name, uint64_t seed, int actions,
                   PaneRunTally& tally) {
  ++tally.ppds;
  LogCapture quiet;  // the panes log every value they cannot show; keep the run's output short
  SeededRandom random(seed);
  OwnedRef<CFStringRef> queue(CFStringCreateWithCString(nullptr, kQueue, kCFStringEncodingUTF8));
  DialogPanes panes(ppd, kQueue);
  panes.open();
  tally.panes += static_cast<int>(panes.count());
  if (panes.count() != kPaneCount) {
    fail(tally, name, "create", std::to_string(panes.count()) + " panes made");
  }
  for (size_t p = 0; p < panes.count(); ++p) {
    for (const PaneControl& control : panes.controls(p)) {
      if (control.kind != PaneControl::kLabel && !control.control->isHidden())
        ++tally.controlsShown;
    }
  }
  bool settled = false;
  if (panes.count() > 0) {
    check(tally, name, "create", panes, ppd, queue);
    panes.willShowAll();
    check(tally, name, "willShow", panes, ppd, queue);
    for (int i = 0; i < actions; ++i) {
      std::string step;
      if (random.chance(1, 5)) {
        step = dialogEvent(panes, ppd, random);
      } else {
        UserAction action = performRandomAction(panes, random);
        step = action.acted ? action.description : "nothing to pick";
      }
      ++tally.actions;
      check(tally, name, "step " + std::to_string(i) + ": " + step, panes, ppd, queue);
    }
    settled = settle(panes, queue);
    if (settled) {
      for (const std::string& failure : checkRuledOutCauses(panes.dialog()))
        fail(tally, name, "causes", failure);
    }
    panes.saveAll();
    check(tally, name, "save", panes, ppd, queue);
  }

  // Restore into a new dialog from the saved form of the settings: the new panes must show the
  // same stored values and store nothing different.
  OwnedRef<CFDictionaryRef> restored = roundTripSettings(panes.settings());
  if (restored == nullptr) {
    fail(tally, name, "round trip", "the print settings do not survive their saved form");
    return;
  }
  DialogPanes again(ppd, kQueue);
  again.dialog().setPrintSettings(restored);
  again.open();
  again.restoreAll();
  check(tally, name, "restore", again, ppd, queue);
  CFDictionaryRef before = storedModel(panes.settings(), queue);
  CFDictionaryRef after = storedModel(again.settings(), queue);
  if (settled && (before != nullptr || after != nullptr) && !CFEqual(before, after)) {
    fail(tally, name, "restore",
         "restored panes changed the stored values: " + describeDifference(before, after));
  }
}

void printTally(const char* label, const PaneRunTally& tally) {
  for (const std::string& message : tally.messages) std::printf("FAIL %s\n", message.c_str());
  std::printf(
      "%s: %d PPDs (%d unreadable), %d panes, %d actions, %d failures (%d controls shown)\n", label,
      tally.ppds, tally.unreadable, tally.panes, tally.actions, tally.failures,
      tally.controlsShown);
  std::fflush(stdout);
}

}  // namespace wq::testing
