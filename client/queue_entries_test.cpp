// Per-queue paper, duplex and sheet choices in the settings file: taken into the live settings for
// one queue, merged back for the queues a run changed, and an older file's top-level ones kept.
#include "queue_entries.h"

#include <gtest/gtest.h>

#include "platform/owned_ref.h"
#include "platform/printing.h"

namespace wqclient {
namespace {

using Dictionary = wq::OwnedRef<CFMutableDictionaryRef>;

Dictionary dictionary() {
  return Dictionary(CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                              &kCFTypeDictionaryValueCallBacks));
}

CFStringRef key(const char* text) {
  return WQMakeConstantString(text);
}

// settings["WQSeries"][queue]["MediaType"] = media.
void setChoice(CFMutableDictionaryRef settings, CFStringRef queue, CFStringRef media) {
  CFMutableDictionaryRef store = const_cast<CFMutableDictionaryRef>(
      static_cast<CFDictionaryRef>(CFDictionaryGetValue(settings, CFSTR("WQSeries"))));
  if (store == nullptr) {
    Dictionary made = dictionary();
    CFDictionarySetValue(settings, CFSTR("WQSeries"), made.get());
    store = made.get();
  }
  Dictionary model = dictionary();
  CFDictionarySetValue(model.get(), CFSTR("MediaType"), media);
  CFDictionarySetValue(store, queue, model.get());
}

CFTypeRef at(CFDictionaryRef root, std::initializer_list<CFStringRef> path) {
  CFTypeRef value = root;
  for (CFStringRef step : path) {
    if (value == nullptr || CFGetTypeID(value) != CFDictionaryGetTypeID()) return nullptr;
    value = CFDictionaryGetValue(static_cast<CFDictionaryRef>(value), step);
  }
  return value;
}

TEST(QueueEntries, TakesTheQueuesPaperAndDuplexToTheTopLevel) {
  Dictionary file = dictionary();
  Dictionary perQueue = dictionary();
  Dictionary office = dictionary();
  CFDictionarySetValue(office.get(), key(kPMDestinationPaperNameKey), CFSTR("Letter"));
  CFDictionarySetValue(perQueue.get(), CFSTR("Office"), office.get());
  CFDictionarySetValue(file.get(), key(kQueuePrintSettingsKey), perQueue.get());
  // An older file's top-level entry: overridden for a queue with its own entries.
  CFDictionarySetValue(file.get(), key(kPMDestinationPaperNameKey), CFSTR("A5"));
  CFDictionarySetValue(file.get(), key(kPMDuplexingKey), CFSTR("kept for others only"));

  takeQueuePrintSettings(file.get(), "Office");
  EXPECT_FALSE(CFDictionaryContainsKey(file.get(), key(kQueuePrintSettingsKey)));
  EXPECT_TRUE(CFEqual(at(file.get(), {key(kPMDestinationPaperNameKey)}), CFSTR("Letter")));
  EXPECT_EQ(at(file.get(), {key(kPMDuplexingKey)}), nullptr);
}

TEST(QueueEntries, AQueueWithoutEntriesOfItsOwnKeepsAnOlderFilesTopLevelOnes) {
  Dictionary file = dictionary();
  CFDictionarySetValue(file.get(), key(kPMDestinationPaperNameKey), CFSTR("A5"));
  takeQueuePrintSettings(file.get(), "Lab");
  EXPECT_TRUE(CFEqual(at(file.get(), {key(kPMDestinationPaperNameKey)}), CFSTR("A5")));
}

TEST(QueueEntries, MergesTheRunsQueuesWholeAndKeepsTheRest) {
  // The file as another run left it: Office and Lab, and an older file's top-level paper.
  Dictionary file = dictionary();
  setChoice(file.get(), CFSTR("Office"), CFSTR("Glossy"));
  setChoice(file.get(), CFSTR("Lab"), CFSTR("Thick"));
  CFDictionarySetValue(file.get(), key(kPMDestinationPaperNameKey), CFSTR("A5"));
  // This run changed Office (its choices and duplex) and forgot Annex.
  Dictionary live = dictionary();
  setChoice(live.get(), CFSTR("Office"), CFSTR("Plain"));
  const SInt32 two = 2;
  wq::OwnedRef<CFNumberRef> duplex(CFNumberCreate(nullptr, kCFNumberSInt32Type, &two));
  CFDictionarySetValue(live.get(), key(kPMDuplexingKey), duplex.get());
  setChoice(file.get(), CFSTR("Annex"), CFSTR("Film"));

  mergeQueueEntries(file.get(), live.get(), "Office", {"Office", "Annex"});
  EXPECT_TRUE(CFEqual(at(file.get(), {CFSTR("WQSeries"), CFSTR("Office"), CFSTR("MediaType")}),
                      CFSTR("Plain")));
  EXPECT_TRUE(CFEqual(at(file.get(), {CFSTR("WQSeries"), CFSTR("Lab"), CFSTR("MediaType")}),
                      CFSTR("Thick")));
  EXPECT_EQ(at(file.get(), {CFSTR("WQSeries"), CFSTR("Annex")}), nullptr);
  const CFStringRef perQueue = key(kQueuePrintSettingsKey);
  EXPECT_TRUE(
      CFEqual(at(file.get(), {perQueue, CFSTR("Office"), key(kPMDuplexingKey)}), duplex.get()));
  // Office's own entries replace the older top-level paper whole; Lab keeps it.
  EXPECT_EQ(at(file.get(), {perQueue, CFSTR("Office"), key(kPMDestinationPaperNameKey)}), nullptr);
  EXPECT_TRUE(CFEqual(at(file.get(), {perQueue, CFSTR("Lab"), key(kPMDestinationPaperNameKey)}),
                      CFSTR("A5")));
  EXPECT_EQ(at(file.get(), {key(kPMDestinationPaperNameKey)}), nullptr);
  EXPECT_EQ(at(file.get(), {key(kPMDuplexingKey)}), nullptr);
}

// The dialog's sheet choices (pages per sheet, border, ...) belong to the queue as its paper
// does: merged under it, and back at the top level only for it.
TEST(QueueEntries, SheetChoicesAreRememberedForTheirQueueOnly) {
  Dictionary live = dictionary();
  CFDictionarySetValue(live.get(), CFSTR("number-up"), CFSTR("4"));
  CFDictionarySetValue(live.get(), CFSTR("page-border"), CFSTR("single"));
  Dictionary file = dictionary();
  mergeQueueEntries(file.get(), live.get(), "Office", {"Office"});
  EXPECT_FALSE(CFDictionaryContainsKey(file.get(), CFSTR("number-up")));
  EXPECT_TRUE(
      CFEqual(at(file.get(), {key(kQueuePrintSettingsKey), CFSTR("Office"), CFSTR("number-up")}),
              CFSTR("4")));

  Dictionary annex = dictionary();
  CFDictionarySetValue(annex.get(), key(kQueuePrintSettingsKey),
                       at(file.get(), {key(kQueuePrintSettingsKey)}));
  takeQueuePrintSettings(annex.get(), "Annex");
  EXPECT_FALSE(CFDictionaryContainsKey(annex.get(), CFSTR("number-up")));
  takeQueuePrintSettings(file.get(), "Office");
  EXPECT_TRUE(CFEqual(at(file.get(), {CFSTR("page-border")}), CFSTR("single")));
}

}  // namespace
}  // namespace wqclient
