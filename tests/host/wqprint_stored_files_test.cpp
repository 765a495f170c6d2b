// wqprint end to end with the fake pane: what happens to the settings and presets files when
// they come in another form, are shared by runs that overlap, are links or cannot be written.
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <filesystem>

#include "host_test_support.h"

namespace wqtest {
namespace {

using nlohmann::json;

// The binary form of an XML property list, as the desktop usually stores settings.
std::string binaryOf(const std::string& xml) {
  plist_t node = nullptr;
  plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &node);
  if (node == nullptr) return {};
  char* raw = nullptr;
  uint32_t length = 0;
  plist_to_bin(node, &raw, &length);
  plist_free(node);
  std::string bytes(raw, length);
  plist_to_bin_free(raw);
  return bytes;
}

std::string plistOf(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}

// Names in the folder that start with `prefix`.
int countFiles(const std::string& folder, const std::string& prefix) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) ++count;
  return count;
}

class WqprintStoredFiles : public FakePaneTest {
 protected:
  static const json& media(const json& document) {
    return document["panes"][0]["controls"]["fakeMediaPopUp"];
  }
};

TEST_F(WqprintStoredFiles, BinarySettingsAndPresetsAreReadNotSetAside) {
  // The remembered files, in the desktop's binary form.
  const std::string folder = dir_.path() + "/config/wqseries";
  dir_.write("config/wqseries/settings.plist",
             binaryOf(plistOf("<dict><key>WQSeries</key><dict><key>Office</key><dict>"
                              "<key>MediaType</key><string>Glossy</string></dict></dict></dict>")));
  dir_.write("config/wqseries/presets.plist",
             binaryOf(plistOf("<dict><key>Clear</key><dict><key>WQSeries</key><dict><key>Office"
                              "</key><dict><key>MediaType</key><string>Transparency</string>"
                              "</dict></dict></dict></dict>")));
  const std::vector<std::string> base = {"--ppd", ppd_, "--plugins", WQ_FAKE_PLUGIN_DIR, "--json"};
  ProgramResult shown = runWqprint(dir_, base);
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.err, "");
  EXPECT_EQ(media(parseJson(shown.out))["selectedTitle"], "Glossy Paper");

  std::vector<std::string> withPreset = base;
  withPreset.insert(withPreset.end(), {"--preset", "Clear"});
  ProgramResult restored = runWqprint(dir_, withPreset);
  ASSERT_EQ(restored.status, 0) << restored.err;
  EXPECT_EQ(media(parseJson(restored.out))["selectedTitle"], "Transparency");
  EXPECT_EQ(countFiles(folder, "settings.plist.damaged"), 0);
  EXPECT_EQ(countFiles(folder, "presets.plist.damaged"), 0);
}

}  // namespace
}  // namespace wqtest
