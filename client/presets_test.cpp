// Presets: saved copies are independent of the live settings, unknown names are listed, and a
// damaged file is refused or set aside.
#include "presets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "testing/stored_settings.h"
#include "testing/temp_dir.h"

namespace wqclient {
namespace {

namespace fs = std::filesystem;

class Presets : public ::testing::Test {
 protected:
  void SetUp() override { PMCreatePrintSettings(settings_.out()); }
  wq::testing::TempDir temp_;
  fs::path dir_{temp_.path()};
  wq::OwnedRef<PMPrintSettings> settings_;
};

// Settings whose store holds `queues`, each with MediaType = its value.
void setStore(PMPrintSettings settings, std::vector<std::pair<const char*, const char*>> queues) {
  for (auto [queue, media] : queues) {
    wq::OwnedRef<CFStringRef> name(WQStringCreateWithUTF8(queue));
    wq::OwnedRef<CFStringRef> value(WQStringCreateWithUTF8(media));
    CFDictionarySetValue(wq::testing::storedModelMade(settings, name), CFSTR("MediaType"), value);
  }
}

std::string storedMedia(PMPrintSettings settings, const char* queue) {
  wq::OwnedRef<CFStringRef> name(WQStringCreateWithUTF8(queue));
  CFDictionaryRef model = wq::testing::storedModel(settings, name);
  if (model == nullptr) return "";
  return WQStringToUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(model, CFSTR("MediaType"))));
}

TEST_F(Presets, SavedPresetsDoNotFollowLaterChanges) {
  setStore(settings_, {{"Office", "Glossy"}});
  const std::string path = (dir_ / "presets.plist").string();
  std::string warning, error;
  PresetStore store;
  ASSERT_TRUE(store.load(path, true, &warning, &error)) << error;
  ASSERT_TRUE(store.save("P", settings_, "Office", &warning, &error)) << error;
  // A pane changes its dictionary in place afterwards.
  CFDictionarySetValue(wq::testing::storedModelMade(settings_, CFSTR("Office")), CFSTR("MediaType"),
                       CFSTR("Plain"));

  PresetStore again;
  ASSERT_TRUE(again.load(path, true, &warning, &error)) << error;
  ASSERT_TRUE(again.apply("P", "Office", settings_, &error)) << error;
  EXPECT_EQ(storedMedia(settings_, "Office"), "Glossy");
  EXPECT_FALSE(again.apply("Q", "Office", settings_, &error));
  EXPECT_EQ(error, "no preset named \"Q\" (saved: P)");
}

// Two runs that both had the file open each add their own preset; neither loses the other's.
TEST_F(Presets, StoresOpenTogetherKeepEachOthersPresets) {
  const std::string path = (dir_ / "presets.plist").string();
  std::string warning, error;
  PresetStore first, second;
  ASSERT_TRUE(first.load(path, true, &warning, &error)) << error;
  ASSERT_TRUE(second.load(path, true, &warning, &error)) << error;
  setStore(settings_, {{"Office", "Glossy"}});
  ASSERT_TRUE(first.save("A", settings_, "Office", &warning, &error)) << error;
  ASSERT_TRUE(second.save("B", settings_, "Office", &warning, &error)) << error;
  EXPECT_EQ(second.names(), (std::vector<std::string>{"A", "B"}));
  ASSERT_TRUE(first.remove("A", &warning, &error)) << error;
  PresetStore reread;
  ASSERT_TRUE(reread.load(path, true, &warning, &error)) << error;
  EXPECT_EQ(reread.names(), (std::vector<std::string>{"B"}));
}

TEST_F(Presets, ApplyingKeepsTheOtherQueuesRememberedChoices) {
  std::string warning, error;
  PresetStore store;
  ASSERT_TRUE(store.load((dir_ / "presets.plist").string(), true, &warning, &error)) << error;
  setStore(settings_, {{"Office", "Glossy"}, {"Lab", "Plain"}});
  ASSERT_TRUE(store.save("P", settings_, "Office", &warning, &error)) << error;
  setStore(settings_, {{"Office", "Thick"}, {"Lab", "Labels"}, {"Annex", "Film"}});
  ASSERT_TRUE(store.apply("P", "Office", settings_, &error)) << error;
  EXPECT_EQ(storedMedia(settings_, "Office"), "Glossy");
  EXPECT_EQ(storedMedia(settings_, "Lab"), "Labels");
  EXPECT_EQ(storedMedia(settings_, "Annex"), "Film");
  // A queue the preset knows nothing about keeps its own choices.
  ASSERT_TRUE(store.apply("P", "Annex", settings_, &error)) << error;
  EXPECT_EQ(storedMedia(settings_, "Annex"), "Film");
}

// A preset restored on a queue it holds nothing for brings the choices of the queue it was saved
// on: the one its record names, or for an older preset without one, its one queue.
TEST_F(Presets, RestoredOnAnotherQueueItBringsTheQueueItWasSavedOn) {
  std::string warning, error;
  PresetStore store;
  ASSERT_TRUE(store.load((dir_ / "presets.plist").string(), true, &warning, &error)) << error;
  setStore(settings_, {{"Office", "Glossy"}, {"Lab", "Plain"}});
  ASSERT_TRUE(store.save("P", settings_, "Office", &warning, &error)) << error;
  EXPECT_EQ(store.savedOn("P"), "Office");
  EXPECT_EQ(store.savedOn("Q"), "");
  const auto offered = [](const std::string&, const std::string& choice) {
    return choice != "Film";
  };
  PresetFromQueue from{"", offered, {}};
  ASSERT_TRUE(store.apply("P", "Annex", settings_, &error, &from)) << error;
  EXPECT_EQ(from.fromQueue, "Office");
  EXPECT_EQ(storedMedia(settings_, "Annex"), "Glossy");
  // The record is the preset's own, never a print setting.
  EXPECT_EQ(CFDictionaryGetValue(WQPrintSettingsGetDictionary(settings_),
                                 WQMakeConstantString(kPresetRecordKey)),
            nullptr);
  // On its own queue it is applied as it is.
  PresetFromQueue own{"", offered, {}};
  ASSERT_TRUE(store.apply("P", "Lab", settings_, &error, &own)) << error;
  EXPECT_EQ(own.fromQueue, "");
  EXPECT_EQ(storedMedia(settings_, "Lab"), "Plain");

  // An older preset holding one queue's entry counts as saved on it; a choice the printer does
  // not offer is skipped and named.
  CFDictionaryRemoveValue(WQPrintSettingsGetDictionary(settings_),
                          WQMakeConstantString(kQVSettingsRootKey));
  setStore(settings_, {{"Office", "Film"}});
  ASSERT_TRUE(store.save("Old", settings_, "Office", &warning, &error)) << error;
  std::string file;
  {
    std::ifstream in(dir_ / "presets.plist");
    file.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::string record = "<key>WQSeriesPreset</key>";
  const size_t at = file.rfind(record);
  ASSERT_NE(at, std::string::npos);
  file.erase(at, file.find("</dict>", at) + 7 - at);
  std::ofstream(dir_ / "presets.plist") << file;
  PresetStore older;
  ASSERT_TRUE(older.load((dir_ / "presets.plist").string(), true, &warning, &error)) << error;
  EXPECT_EQ(older.savedOn("Old"), "Office");
  setStore(settings_, {{"Hall", "Plain"}});
  PresetFromQueue taken{"", offered, {}};
  ASSERT_TRUE(older.apply("Old", "Hall", settings_, &error, &taken)) << error;
  EXPECT_EQ(taken.fromQueue, "Office");
  EXPECT_EQ(taken.skipped, (std::vector<std::string>{"MediaType=Film"}));
}

TEST_F(Presets, DamagedFilesAreRefusedWhenStrictElseSetAside) {
  const std::string path = (dir_ / "presets.plist").string();
  std::ofstream(path) << "damaged";
  std::string warning, error;
  PresetStore strict;
  EXPECT_FALSE(strict.load(path, true, &warning, &error));
  EXPECT_TRUE(fs::exists(path));
  PresetStore lenient;
  ASSERT_TRUE(lenient.load(path, false, &warning, &error)) << error;
  EXPECT_NE(warning.find("kept as"), std::string::npos);
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace wqclient
