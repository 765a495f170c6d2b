// Plug-in folder precedence and bundle order.
#include "plugin_search.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "testing/temp_dir.h"

namespace wqclient {
namespace {

namespace fs = std::filesystem;

// Checks which plug-in folder wins and in which order bundles load, using empty folders made under
// a temporary root. The fixture's helper creates the bundle folders that the ordering test
// searches, while the precedence test mostly passes plain path strings and creates a real folder
// just for the installed case. The root path is initialised from the temporary directory, so that
// member must stay declared first.
class PluginSearch : public ::testing::Test {
 protected:
  void makeBundle(const std::string& dir, const std::string& name) {
    fs::create_directories(root_ / dir / name);
  }
  wq::testing::TempDir temp_;
  fs::path root_{temp_.path()};
};

TEST_F(PluginSearch, OptionBeatsEnvironmentBeatsInstalledBeatsBuildTree) {
  EXPECT_EQ(pluginDirectories("/opt", "/a:/b", "/x/bin", "/build"),
            std::vector<std::string>{"/opt"});
  EXPECT_EQ(pluginDirectories("", "/a::/b", "/x/bin", "/build"),
            (std::vector<std::string>{"/a", "/b"}));
  EXPECT_EQ(pluginDirectories("", "", "/nonexistent/bin", "/build"),
            std::vector<std::string>{"/build"});
  const fs::path installed = (root_ / "bin" / kInstalledPluginDir).lexically_normal();
  fs::create_directories(installed);
  // The normalised path above may not pass through bin, yet the lookup joins a relative folder
  // onto it, and resolving "bin/.." needs bin to exist.
  fs::create_directories(root_ / "bin");
  EXPECT_EQ(pluginDirectories("", nullptr, (root_ / "bin").string(), "/build"),
            std::vector<std::string>{installed.string()});
}

TEST_F(PluginSearch, BundlesComeInPaneOrderAndEarlierFoldersWin) {
  makeBundle("one", "ImageLayoutPane.bundle");
  makeBundle("one", "Extra.bundle");
  makeBundle("one", "SetupPane.bundle");
  makeBundle("one", "not-a-bundle");
  makeBundle("two", "FinishingPane.bundle");
  makeBundle("two", "SetupPane.bundle");
  const auto found = findBundles({(root_ / "one").string(), (root_ / "two").string()});
  // SetupPane is in both folders and comes from "one"; FinishingPane from "two" still sorts ahead
  // of the ImageLayoutPane in "one".
  EXPECT_EQ(found, (std::vector<std::string>{(root_ / "one/SetupPane.bundle").string(),
                                             (root_ / "two/FinishingPane.bundle").string(),
                                             (root_ / "one/ImageLayoutPane.bundle").string(),
                                             (root_ / "one/Extra.bundle").string()}));
  EXPECT_TRUE(findBundles({(root_ / "missing").string()}).empty());
}

}  // namespace
}  // namespace wqclient
