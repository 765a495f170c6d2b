// Where the application keeps its state and finds its pieces.
#include "app_paths.h"

#include <gtest/gtest.h>

#include "file_device.h"

namespace wqapp {
namespace {

// Each case removes the source that won before it: XDG wins even for root, then uid 0 decides,
// then the home, and with none of them the result is empty.
TEST(StateDirectory, XdgFirstThenTheSystemsForRootThenTheHome) {
  EXPECT_EQ(stateDirectory(1000, "/x/state", "/home/u"), "/x/state/wqseries-printer-app");
  EXPECT_EQ(stateDirectory(0, "/x/state", "/root"), "/x/state/wqseries-printer-app");
  EXPECT_EQ(stateDirectory(0, nullptr, "/root"), "/var/lib/wqseries-printer-app");
  // An XDG value without a leading '/' must fall through to the home, not become a path under the
  // working directory.
  EXPECT_EQ(stateDirectory(1000, "relative", "/home/u"),
            "/home/u/.local/state/wqseries-printer-app");
  EXPECT_EQ(stateDirectory(1000, nullptr, nullptr), "");
}

TEST(BuildTree, FindsTheFamilyPPDBundlesAndFilters) {
  // An empty program folder rules out the installed layout, so the build tree's paths are tested
  // whatever is installed on the machine.
  const AppPaths paths = findAppPaths("");
  ASSERT_EQ(paths.ppds.size(), 1u);
  EXPECT_EQ(paths.ppds[0], WQ_FAMILY_PPD);
  EXPECT_EQ(paths.bundles.size(), 3u);
  EXPECT_FALSE(paths.familyFilterDir.empty());
}

TEST(FileURI, ThePathItNamesOrNothing) {
  // An empty path means that the URI is refused: another host, a path without a leading '/', an
  // encoded NUL, or another scheme. An encoded NUL would end the path early in a C string, while
  // "%20" must come out as a space.
  const std::pair<const char*, const char*> cases[] = {
      {"file:///tmp/out.ps", "/tmp/out.ps"},
      {"file:/tmp/out.ps", "/tmp/out.ps"},
      {"file://localhost/tmp/jobs/", "/tmp/jobs/"},
      {"file:///tmp/My%20Jobs/a.ps", "/tmp/My Jobs/a.ps"},
      {"file://otherhost/tmp/out.ps", ""},
      {"file:relative", ""},
      {"file:///tmp/%00x", ""},
      {"socket://127.0.0.1", ""},
  };
  for (const auto& [uri, path] : cases) EXPECT_EQ(filePathOfURI(uri), path) << uri;
}

}  // namespace
}  // namespace wqapp
