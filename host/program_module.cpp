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

std::string programModulePath(const std::string& fileName, const std::string& buildDir) {
  const std::string exeDir = wqclient::executableDirectory();
  if (!exeDir.empty()) {
    const std::filesystem::path installed =
        std::filesystem::path(exeDir) / kInstalledModuleDir / fileName;
    std::error_code ec;
    if (std::filesystem::exists(installed, ec)) return installed.lexically_normal().string();
  }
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
