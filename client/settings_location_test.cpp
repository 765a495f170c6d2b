// Settings and presets file locations.
#include "settings_location.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace wqclient {
namespace {

// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied at once, since changing the variable can invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // An empty old_ means the variable was unset before, which differs from set to an empty string,
  // so it is unset again.
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Not copied: the name must outlive the object, as the string literals here do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SettingsLocation, FollowsXdgThenHome) {
  ScopedEnv home("HOME", "/home/u");
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(defaultSettingsPath(), "/cfg/wqseries/settings.plist");
  }
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", "relative");  // not absolute: ignored
    EXPECT_EQ(defaultSettingsPath(), "/home/u/.config/wqseries/settings.plist");
  }
  // Hides the HOME set above until the test ends. Destruction runs in reverse, so "/home/u" comes
  // back first and then the original value.
  ScopedEnv noHome("HOME", nullptr);
  ScopedEnv noXdg("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(defaultSettingsPath(), "");
}

TEST(SettingsLocation, PresetsSitBesideTheSettings) {
  EXPECT_EQ(presetsPathFor("/cfg/wqseries/settings.plist"), "/cfg/wqseries/presets.plist");
  EXPECT_EQ(presetsPathFor("/tmp/mine.plist"), "/tmp/mine.plist.presets.plist");
}

}  // namespace
}  // namespace wqclient
