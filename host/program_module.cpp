// Loading wqprint's optional modules from the private folder or the build tree.
#include "program_module.h"

#include <dlfcn.h>

#include <filesystem>

#include "plugin_search.h"

namespace wqhost {

namespace {

// Set by the build: the modules' folder seen from the program's folder once installed, and the
// build tree's folder for them.
constexpr const char kInstalledModuleDir[] = WQ_INSTALLED_MODULE_DIR;
constexpr const char kBuildModuleDir[] = WQ_BUILD_MODULE_DIR;

}  // namespace

namespace {

// The private folder seen from the program's own folder, or "" when it is not there.
std::filesystem::path installedModuleDir() {
  const std::string exeDir = wqclient::executableDirectory();
  if (exeDir.empty()) return {};
  const std::filesystem::path dir = std::filesystem::path(exeDir) / kInstalledModuleDir;
  std::error_code ec;
  return std::filesystem::is_directory(dir, ec) ? dir.lexically_normal() : std::filesystem::path();
}

}  // namespace

bool runsInstalled() {
  const std::filesystem::path installed = installedModuleDir();
  std::error_code ec;
  // The build tree lays its modules out as an installed tree does.
  return !installed.empty() && !std::filesystem::equivalent(installed, kBuildModuleDir, ec);
}

std::string programModulePath(const std::string& fileName, const std::string& buildDir) {
  const std::filesystem::path installed = installedModuleDir();
  if (!installed.empty()) return (installed / fileName).string();
  return buildDir.empty() ? std::string() : (std::filesystem::path(buildDir) / fileName).string();
}

void* programModuleEntry(const std::string& fileName, const char* symbol, std::string* error) {
  const std::string path = programModulePath(fileName, kBuildModuleDir);
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  void* entry = module != nullptr ? dlsym(module, symbol) : nullptr;
  if (entry == nullptr) {
    const char* why = dlerror();
    *error = "cannot load the module \"" + path + "\": " + (why != nullptr ? why : "not built");
  }
  return entry;
}

}  // namespace wqhost
