// Settings file reading and saving: missing, damaged, unreadable, merged under the lock,
// through links, read-only files, leftover temporary files.
#include "settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/owned_ref.h"
#include "testing/temp_dir.h"

namespace wqclient {
namespace {

namespace fs = std::filesystem;

// Gives each test a temporary folder of its own, with helpers to put files in and read them back
// as text.
class SettingsFile : public ::testing::Test {
 protected:
  // Returns the path of the written file, which the tests pass straight to the functions under
  // test.
  std::string write(const std::string& name, const std::string& text) {
    return temp_.write(name, text);
  }
  // Wraps `entries` in a minimal property list; plist("") is a valid, empty dictionary.
  static std::string plist(const std::string& entries) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + entries + "</dict></plist>";
  }
  // Returns an empty string when the file cannot be opened, so a missing file fails the
  // comparisons instead of stopping the test.
  static std::string readText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  wq::testing::TempDir temp_;
  // Declared after temp_ because it is initialized from it.
  fs::path dir_{temp_.path()};
};

// Saves into a folder that does not exist yet, then loads the result and changes it. The last
// field of the StoredFile, createFolder, is what lets the save make "sub".
TEST_F(SettingsFile, RoundTripsAMutableDictionary) {
  wq::OwnedRef<CFMutableDictionaryRef> settings(CFDictionaryCreateMutable(
      nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  CFDictionarySetValue(settings, CFSTR("MediaType"), CFSTR("Plain"));
  const std::string path = (dir_ / "sub/settings.plist").string();
  std::string warning, error;
  ASSERT_EQ(updateStoredFile(
                {path, "settings file", false, true},
                [&](CFMutableDictionaryRef file) {
                  CFDictionarySetValue(file, CFSTR("MediaType"),
                                       CFDictionaryGetValue(settings, CFSTR("MediaType")));
                },
                &warning, &error),
            SaveResult::kSaved)
      << error;

  wq::OwnedRef<CFMutableDictionaryRef> loaded;
  ASSERT_EQ(loadSettingsFile(path, loaded.out(), &error), SettingsLoad::kLoaded) << error;
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(loaded, CFSTR("MediaType")), CFSTR("Plain")));
  CFDictionarySetValue(loaded, CFSTR("More"), CFSTR("x"));  // mutable, as the panes need
  // Only the file and its lock file are in the folder: no temporary left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "sub"), fs::directory_iterator()), 2);
  EXPECT_TRUE(fs::exists(dir_ / "sub/.settings.plist.lock"));
}

// Goes through the outcomes other than kLoaded with one `loaded` pointer, which has to stay null
// through all of them.
TEST_F(SettingsFile, TellsMissingDamagedAndUnreadableApart) {
  CFMutableDictionaryRef loaded = nullptr;
  std::string error;
  EXPECT_EQ(loadSettingsFile((dir_ / "none.plist").string(), &loaded, &error),
            SettingsLoad::kMissing);
  EXPECT_EQ(loadSettingsFile(write("bad.plist", "garbage"), &loaded, &error),
            SettingsLoad::kDamaged);
  // A well-formed property list whose top level is an array: it parses, and only the type check
  // rejects it.
  const std::string array = write(
      "array.plist",
      "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>x</string></array></plist>");
  EXPECT_EQ(loadSettingsFile(array, &loaded, &error), SettingsLoad::kDamaged);
  EXPECT_NE(error.find("does not hold a dictionary"), std::string::npos);
  // Here the top level is right, but the queue "Office" holds a string where a dictionary belongs,
  // which hasSoundStore finds.
  const std::string badStore =
      write("store.plist",
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>WQSeries</key><dict>"
            "<key>Office</key><string>x</string></dict></dict></plist>");
  EXPECT_EQ(loadSettingsFile(badStore, &loaded, &error), SettingsLoad::kDamaged);
  EXPECT_NE(error.find("not a queue's dictionary"), std::string::npos);
  // The temporary folder itself stands in for a path that exists but is not a regular file.
  EXPECT_EQ(loadSettingsFile(dir_.string(), &loaded, &error), SettingsLoad::kUnreadable);
  EXPECT_EQ(loaded, nullptr);
  std::string warning, error2;
  // createFolder is false by default, so the missing folder is not made and the system's reason
  // reaches the message.
  EXPECT_EQ(updateStoredFile(
                {(dir_ / "no/such/folder/s.plist").string()}, [](CFMutableDictionaryRef) {},
                &warning, &error2),
            SaveResult::kFailed);
  EXPECT_NE(error2.find("No such file or directory"), std::string::npos) << error2;
}

// The two renames usually fall within one second, which exercises the numbered suffix; across a
// second boundary the stamps differ instead.
TEST_F(SettingsFile, DamagedFilesAreKeptUnderANewName) {
  const std::string path = write("settings.plist", "garbage");
  std::string first, second, error;
  ASSERT_TRUE(setDamagedFileAside(path, &first, &error)) << error;
  // The first rename freed the name, so this makes a new file there.
  write("settings.plist", "garbage again");
  ASSERT_TRUE(setDamagedFileAside(path, &second, &error)) << error;
  EXPECT_NE(first, second);
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(fs::exists(first) && fs::exists(second));
  // rfind with position 0 matches only at the start, so this is a prefix check.
  EXPECT_EQ(first.rfind(path + ".damaged-", 0), 0u);
}

// A save changes only what the run puts in: what another run wrote since is kept.
TEST_F(SettingsFile, SavesMergeIntoTheFileAsItIsNow) {
  // "Other" plays the part of a key saved by another run.
  const std::string path = write("settings.plist", plist("<key>Other</key><string>x</string>"));
  std::string warning, error;
  ASSERT_EQ(updateStoredFile(
                {path},
                [](CFMutableDictionaryRef file) {
                  EXPECT_TRUE(CFDictionaryContainsKey(file, CFSTR("Other")));
                  CFDictionarySetValue(file, CFSTR("Mine"), CFSTR("y"));
                },
                &warning, &error),
            SaveResult::kSaved)
      << error;
  // Searching for the key tags works because the file is saved as XML text.
  const std::string saved = readText(path);
  EXPECT_NE(saved.find("<key>Other</key>"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<key>Mine</key>"), std::string::npos) << saved;
}

// Saving through a link updates the file it points at (even one not made yet); the link stays.
TEST_F(SettingsFile, SavesWriteThroughLinksToTheirTarget) {
  const std::string target = write("real.plist", plist(""));
  const std::string link = (dir_ / "settings.plist").string();
  // A relative link, resolved from the folder it lies in; the dangling one below is absolute, so
  // both forms are covered.
  fs::create_symlink("real.plist", link);
  const std::string dangling = (dir_ / "new.plist").string();
  fs::create_symlink(dir_ / "made-later.plist", dangling);
  std::string warning, error;
  for (const std::string& path : {link, dangling})
    ASSERT_EQ(updateStoredFile(
                  {path},
                  [](CFMutableDictionaryRef file) {
                    CFDictionarySetValue(file, CFSTR("Mine"), CFSTR("y"));
                  },
                  &warning, &error),
              SaveResult::kSaved)
        << error;
  // Renaming the temporary file onto the link's own path would have replaced the link with a
  // regular file.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_NE(readText(target).find("<key>Mine</key>"), std::string::npos);
  EXPECT_NE(readText((dir_ / "made-later.plist").string()).find("<key>Mine</key>"),
            std::string::npos);
  // The lock is beside the target, so that the link and the file itself share it.
  EXPECT_TRUE(fs::exists(dir_ / ".real.plist.lock"));
}

TEST_F(SettingsFile, AReadOnlyFileIsLeftAsItIs) {
  const std::string before = plist("<key>Kept</key><string>x</string>");
  const std::string path = write("settings.plist", before);
  // Replaces the mode with 0440. The test also holds for the superuser, because isReadOnly looks
  // at the permission bits as well as at access().
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
  std::string warning, error;
  EXPECT_EQ(updateStoredFile(
                {path},
                [](CFMutableDictionaryRef file) {
                  CFDictionarySetValue(file, CFSTR("Mine"), CFSTR("y"));
                },
                &warning, &error),
            SaveResult::kReadOnly);
  EXPECT_EQ(error, "settings file \"" + path + "\" is read-only; it was left as it is");
  // The callback's "Mine" must not have reached the file.
  EXPECT_EQ(readText(path), before);
}

// Temporary files of saves that were killed are stale once the lock is held: they go; other
// files that merely look alike stay.
TEST_F(SettingsFile, LeftoverTemporaryFilesAreRemovedUnderTheLock) {
  const std::string path = write("settings.plist", plist(""));
  // This name and the next have the form of a save's temporary file: a dot, the file's name, a dot
  // and six characters. "notmine" has seven, and the last file belongs to another settings name,
  // so those two must stay.
  write(".settings.plist.a1B2c3", "half written");
  write(".settings.plist.Zz9Yy8", "half written");
  write(".settings.plist.notmine", "someone else's");
  write(".presets.plist.a1B2c3", "the presets file's");
  std::string warning, error;
  CFMutableDictionaryRef contents = nullptr;
  // A plain read is enough to clear them away; no save is needed.
  ASSERT_TRUE(readStoredFile({path}, &contents, &warning, &error)) << error;
  CFRelease(contents);
  EXPECT_FALSE(fs::exists(dir_ / ".settings.plist.a1B2c3"));
  EXPECT_FALSE(fs::exists(dir_ / ".settings.plist.Zz9Yy8"));
  EXPECT_TRUE(fs::exists(dir_ / ".settings.plist.notmine"));
  EXPECT_TRUE(fs::exists(dir_ / ".presets.plist.a1B2c3"));
}

// A damaged remembered file is set aside by the first reader only; a strict one is an error.
TEST_F(SettingsFile, ADamagedFileIsSetAsideOnceOrRefused) {
  const std::string path = write("settings.plist", "garbage");
  std::string warning, error;
  CFMutableDictionaryRef contents = nullptr;
  // The strict read comes first because it leaves the damaged file in place for the next one,
  // which moves it.
  EXPECT_FALSE(readStoredFile({path, "settings file", true, false}, &contents, &warning, &error));
  EXPECT_NE(error.find("(nothing was changed)"), std::string::npos) << error;
  EXPECT_EQ(readText(path), "garbage");
  ASSERT_TRUE(readStoredFile({path}, &contents, &warning, &error)) << error;
  EXPECT_NE(warning.find("kept as"), std::string::npos) << warning;
  EXPECT_EQ(CFDictionaryGetCount(contents), 0);
  CFRelease(contents);
  // readStoredFile does not touch *warning when it has nothing to report, so the old text would
  // remain.
  warning.clear();
  // The file is gone by now, so this read takes the missing-file path: empty contents and no
  // warning.
  ASSERT_TRUE(readStoredFile({path}, &contents, &warning, &error)) << error;
  EXPECT_EQ(warning, "");
  CFRelease(contents);
}

}  // namespace
}  // namespace wqclient
