// The per-queue memory: choices kept for one queue reach the next printer's session, and saving
// writes only the kept queues into the file as it is then, nothing when none.
#include "queue_memory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/owned_ref.h"
#include "settings_file.h"

namespace wqclient {
namespace {

using wq::OwnedRef;

// A queue's remembered choice, or "" when there is none.
std::string choiceOf(CFDictionaryRef settings, const char* queue, const char* key) {
  // A null dictionary gives null, so a lookup may fail at any level of WQSeries, queue and key and
  // still end as "".
  auto get = [](CFDictionaryRef dictionary, const char* name) -> CFTypeRef {
    OwnedRef<CFStringRef> text(WQStringCreateWithUTF8(name));
    return dictionary != nullptr ? CFDictionaryGetValue(dictionary, text) : nullptr;
  };
  auto store = static_cast<CFDictionaryRef>(get(settings, "WQSeries"));
  auto choices = store != nullptr ? static_cast<CFDictionaryRef>(get(store, queue)) : nullptr;
  CFTypeRef value = choices != nullptr ? get(choices, key) : nullptr;
  return value != nullptr ? WQStringToUTF8(static_cast<CFStringRef>(value)) : "";
}

void setChoice(CFDictionaryRef settings, const char* queue, const char* key, const char* value) {
  OwnedRef<CFStringRef> store(WQStringCreateWithUTF8("WQSeries")), q(WQStringCreateWithUTF8(queue)),
      k(WQStringCreateWithUTF8(key)), v(WQStringCreateWithUTF8(value));
  // Edits the queue's dictionary in place, so WQSeries and the queue must already be in the
  // settings.
  auto queues = static_cast<CFDictionaryRef>(CFDictionaryGetValue(settings, store));
  // CFDictionaryGetValue returns a pointer to const. Casting that away works here because the
  // settings come from settingsFor(), whose nested containers are mutable copies.
  auto choices = static_cast<CFMutableDictionaryRef>(
      const_cast<void*>(static_cast<const void*>(CFDictionaryGetValue(queues, q))));
  CFDictionarySetValue(choices, k, v);
}

// Wraps the entries made by queue() into a whole settings file: plist(queue("A", "Plain")) reads
// back as WQSeries -> A -> MediaType = Plain.
std::string plist(const std::string& queues) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
         "<key>WQSeries</key><dict>" +
         queues + "</dict></dict></plist>\n";
}

std::string queue(const char* name, const char* mediaType) {
  return std::string("<key>") + name + "</key><dict><key>MediaType</key><string>" + mediaType +
         "</string></dict>";
}

// Gives each test a temporary directory of its own, in which the settings file does not exist
// until write() is called.
class QueueMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char name[] = "/tmp/wq-queue-memory.XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
    // The third value is strict, as for a file the user named.
    file_ = StoredFile{dir_ + "/settings.plist", "settings file", true, false};
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Replaces the whole file. The temporary stream closes at the end of the statement, so the text
  // is on disk before the next call reads it.
  void write(const std::string& text) { std::ofstream(file_.path) << text; }
  OwnedRef<CFMutableDictionaryRef> read() {
    OwnedRef<CFMutableDictionaryRef> contents;
    std::string warning, error;
    EXPECT_TRUE(readStoredFile(file_, contents.out(), &warning, &error)) << error;
    return contents;
  }

  std::string dir_;
  StoredFile file_;
};

TEST_F(QueueMemoryTest, KeptChoicesReachTheNextSessionAndOnlyKeptQueuesAreSaved) {
  write(plist(queue("A", "Plain") + queue("B", "Thick")));
  QueueMemory memory(file_);
  std::string warning, error;
  ASSERT_TRUE(memory.load(&warning, &error)) << error;
  // This is a copy: the edit below reaches the memory only through keep().
  OwnedRef<CFMutableDictionaryRef> a = memory.settingsFor("A");
  setChoice(a, "A", "MediaType", "Transparency");
  memory.keep(a, "A");
  // B's session sees A's new choice before anything has been saved.
  EXPECT_EQ(choiceOf(memory.settingsFor("B"), "A", "MediaType"), "Transparency");

  // Another run saves meanwhile: its queue stays, and B, never kept, is not written back.
  write(plist(queue("A", "Plain") + queue("B", "Recycled") + queue("C", "Labels")));
  // The memory still has B as "Thick" from load() and knows no C. Writing all of it would undo the
  // other run's "Recycled" and lose "Labels"; only A is in kept_.
  ASSERT_EQ(memory.save(&warning, &error), SaveResult::kSaved) << error;
  OwnedRef<CFMutableDictionaryRef> saved = read();
  EXPECT_EQ(choiceOf(saved, "A", "MediaType"), "Transparency");
  EXPECT_EQ(choiceOf(saved, "B", "MediaType"), "Recycled");
  EXPECT_EQ(choiceOf(saved, "C", "MediaType"), "Labels");
}

// A missing file loads without error, and save() returns kSaved before it touches the disk, so no
// empty file appears.
TEST_F(QueueMemoryTest, NothingKeptWritesNothing) {
  QueueMemory memory(file_);
  std::string warning, error;
  ASSERT_TRUE(memory.load(&warning, &error)) << error;
  ASSERT_EQ(memory.save(&warning, &error), SaveResult::kSaved) << error;
  EXPECT_FALSE(std::filesystem::exists(file_.path));
}

// The remembering rule: the remembered file takes only printing, --forget, --remember and save;
// a file the user named takes every run.
TEST(RememberingRule, OnlyPrintingForgettingAndAskingWriteTheRememberedFile) {
  // These paths are never opened: remembers() looks only at strict and the acts.
  const StoredFile remembered{"/x/settings.plist", "settings file", false, true};
  const StoredFile named{"/x/mine.plist", "settings file", true, false};
  struct Case {
    const char* name;
    RunActs acts;
    bool rememberedWritten;
  };
  const std::vector<Case> cases = {
      {"looking", {}, false},
      {"printing", {.printed = true}, true},
      {"forgetting", {.forget = true}, true},
      {"asked to remember", {.remember = true}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(remembers(remembered, c.acts), c.rememberedWritten) << c.name;
    // strict alone decides here, so even the "looking" case, with no act set, is true.
    EXPECT_TRUE(remembers(named, c.acts)) << c.name;
  }
}

}  // namespace
}  // namespace wqclient
