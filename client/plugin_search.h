// Where wqprint finds its pane bundles, and in which order it loads them.
#pragma once

#include <string>
#include <vector>

namespace wqclient {

// The installed pane bundle folder relative to the program's folder, as the install layout has
// it (`../lib/wqseries/PlugIns` by default).
extern const char kInstalledPluginDir[];

// The folders to search, first match wins: `--plugins DIR` alone when given, else the
// colon-separated WQ_PLUGIN_PATH (`envPath`, may be null) when set and not empty, else the
// installed plug-in folder (`<exeDir>/kInstalledPluginDir`) when it exists, else the build
// tree's folder (`buildDir`).
std::vector<std::string> pluginDirectories(const std::string& optionDir, const char* envPath,
                                           const std::string& exeDir, const std::string& buildDir);

// The *.bundle folders in `dirs`, a name found in an earlier folder hiding the same name in a
// later one; ordered Setup, Finishing, Image Layout first (the print dialog's pane order), then
// any others by name.
std::vector<std::string> findBundles(const std::vector<std::string>& dirs);

// The folder holding the running program (from /proc/self/exe); empty when unknown.
std::string executableDirectory();

}  // namespace wqclient
