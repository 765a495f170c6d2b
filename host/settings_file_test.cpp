// Settings file reading and writing: missing, damaged, unreadable, atomic replacement.
#include "settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/owned_ref.h"
#include "testing/temp_dir.h"

namespace wqhost {
namespace {

namespace fs = std::filesystem;

// Checks the settings file's functions against real files in a temporary folder that each test
// gets afresh. One test saves a dictionary and loads it back, one feeds the loader bad input and
// compares the kind of failure, and one sets damaged files aside. temp_ is declared before dir_
// because dir_ is initialised from its path.
class SettingsFile : public ::testing::Test {
 protected:
  std::string write(const std::string& name, const std::string& text) {
    return temp_.write(name, text);
  }
  wq::testing::TempDir temp_;
  fs::path dir_{temp_.path()};
};

TEST_F(SettingsFile, RoundTripsAMutableDictionary) {
  wq::OwnedRef<CFMutableDictionaryRef> settings(CFDictionaryCreateMutable(
      nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  CFDictionarySetValue(settings, CFSTR("MediaType"), CFSTR("Plain"));
  // "sub" does not exist yet, so the save succeeds only if it creates the parent folder.
  const std::string path = (dir_ / "sub/settings.plist").string();
  std::string error;
  ASSERT_TRUE(saveSettingsFile(path, settings, true, &error)) << error;

  wq::OwnedRef<CFMutableDictionaryRef> loaded;
  ASSERT_EQ(loadSettingsFile(path, loaded.out(), &error), SettingsLoad::kLoaded) << error;
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(loaded, CFSTR("MediaType")), CFSTR("Plain")));
  CFDictionarySetValue(loaded, CFSTR("More"), CFSTR("x"));  // mutable, as the panes need
  // Only the file itself is in the folder: no temporary left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "sub"), fs::directory_iterator()), 1);
}

TEST_F(SettingsFile, TellsMissingDamagedAndUnreadableApart) {
  // Shared by the loads below and checked at the end: no failed load may hand out a dictionary.
  CFMutableDictionaryRef loaded = nullptr;
  std::string error;
  EXPECT_EQ(loadSettingsFile((dir_ / "none.plist").string(), &loaded, &error),
            SettingsLoad::kMissing);
  EXPECT_EQ(loadSettingsFile(write("bad.plist", "garbage"), &loaded, &error),
            SettingsLoad::kDamaged);
  // A well-formed property list whose root is an array: parsing alone is not enough to count as
  // loaded.
  const std::string array = write(
      "array.plist",
      "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>x</string></array></plist>");
  EXPECT_EQ(loadSettingsFile(array, &loaded, &error), SettingsLoad::kDamaged);
  EXPECT_NE(error.find("does not hold a dictionary"), std::string::npos);
  // Here the root is a dictionary, but "Office" under "WQSeries" holds a string where a dictionary
  // is required.
  const std::string badStore =
      write("store.plist",
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>WQSeries</key><dict>"
            "<key>Office</key><string>x</string></dict></dict></plist>");
  EXPECT_EQ(loadSettingsFile(badStore, &loaded, &error), SettingsLoad::kDamaged);
  EXPECT_NE(error.find("not a queue's dictionary"), std::string::npos);
  // A folder exists but cannot be read as a file, so it is neither missing nor damaged.
  EXPECT_EQ(loadSettingsFile(dir_.string(), &loaded, &error), SettingsLoad::kUnreadable);
  EXPECT_EQ(loaded, nullptr);
  std::string error2;
  wq::OwnedRef<CFMutableDictionaryRef> empty(CFDictionaryCreateMutable(
      nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  // With createFolder false a missing parent is an error.
  EXPECT_FALSE(saveSettingsFile((dir_ / "no/such/folder/s.plist").string(), empty, false, &error2));
  EXPECT_FALSE(error2.empty());
}

TEST_F(SettingsFile, DamagedFilesAreKeptUnderANewName) {
  const std::string path = write("settings.plist", "garbage");
  std::string first, second, error;
  ASSERT_TRUE(setDamagedFileAside(path, &first, &error)) << error;
  // Damages the same path again right away, so both names may carry the same time stamp and must
  // still differ.
  write("settings.plist", "garbage again");
  ASSERT_TRUE(setDamagedFileAside(path, &second, &error)) << error;
  EXPECT_NE(first, second);
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(fs::exists(first) && fs::exists(second));
  // Searching backwards from position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(first.rfind(path + ".damaged-", 0), 0u);
}

}  // namespace
}  // namespace wqhost
