// Where the remembered print settings and the presets live.
#pragma once

#include <string>

namespace wqclient {

// $XDG_CONFIG_HOME/wqseries/settings.plist, else $HOME/.config/wqseries/settings.plist; empty
// when neither variable is set (nothing is remembered then).
std::string defaultSettingsPath();

// The presets file beside a settings file: "<folder>/presets.plist" for the default
// "settings.plist", else "<settings file>.presets.plist" so that two explicit settings files in
// one folder keep their presets apart.
std::string presetsPathFor(const std::string& settingsPath);

}  // namespace wqclient
