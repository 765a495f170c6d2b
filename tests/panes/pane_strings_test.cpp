// The pane bundles' strings: every language has every key the development region's table has,
// and nothing it lacks, so that no label of a pane falls back to English or disappears.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/bundle.h"

namespace {

// Parses a strings table and returns its keys sorted, so the order of entries in a file does not
// matter. A table that cannot be parsed records a failure and gives an empty set.
std::set<std::string> keysOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // Read as raw bytes, leaving the text encoding to the parser.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  CFDataRef data = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()),
                                static_cast<CFIndex>(bytes.size()));
  std::string error;
  CFDictionaryRef strings = WQStringsCreateFromData(data, &error);
  CFRelease(data);
  EXPECT_NE(strings, nullptr) << file << ": " << error;
  std::set<std::string> keys;
  if (strings == nullptr) return keys;
  // The vector must have the full count beforehand, as the call below fills it without knowing its
  // size.
  std::vector<CFTypeRef> all(static_cast<size_t>(CFDictionaryGetCount(strings)));
  CFDictionaryGetKeysAndValues(strings, all.data(), nullptr);
  // The keys belong to the dictionary, so they are copied into strings before it is released.
  for (CFTypeRef key : all) keys.insert(WQStringToUTF8(static_cast<CFStringRef>(key)));
  CFRelease(strings);
  return keys;
}

TEST(PaneStrings, EveryLanguageHasEveryKeyOfTheDevelopmentRegion) {
  for (const char* pane : {"SetupPane", "FinishingPane", "ImageLayoutPane"}) {
    const std::filesystem::path resources =
        std::filesystem::path(WQ_BUNDLE_DIR) / (std::string(pane) + ".bundle") / "Resources";
    const std::set<std::string> english = keysOf(resources / "en.lproj/Localizable.strings");
    // Guards the comparison below: without it, tables that were all empty would count as equal.
    EXPECT_TRUE(english.count("PDETitle")) << pane;
    std::set<std::string> languages;
    for (const auto& entry : std::filesystem::directory_iterator(resources)) {
      if (entry.path().extension() != ".lproj") continue;
      languages.insert(entry.path().stem().string());
      EXPECT_EQ(keysOf(entry.path() / "Localizable.strings"), english)
          << pane << ": " << entry.path().filename();
    }
    // Adding a language to the bundles means adding it here too.
    EXPECT_EQ(languages, (std::set<std::string>{"de", "en", "fr"})) << pane;
  }
}

}  // namespace
