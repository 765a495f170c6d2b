// Loading the window module and handing it the request.
#include "window_launch.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "display_check.h"
#include "program_module.h"
#include "server_check.h"
#include "window_request.h"

namespace wqhost {

using wqclient::kWindowEntryPointName;
using wqclient::serverTimeoutSeconds;
using wqclient::WindowEntryPoint;
using wqclient::WindowRequest;

namespace {

// The Debian package that holds the window module.
constexpr const char* kWindowPackage = "wqseries-print-window";

// The first command-line option that asks for another output than the window, or null.
const char* conflictingOption(const HostOptions& options) {
  if (options.json) return "--json";
  if (options.print) return "--print";
  if (options.dryRun) return "--dry-run";
  if (options.interactive) return "-i";
  if (!options.renderDir.empty()) return "--render";
  if (!options.previewPath.empty()) return "--preview";
  if (!options.actions.empty()) return "--set/--changed";
  if (!options.savePreset.empty()) return "--save-preset";
  if (!options.paper.empty()) return "--paper";
  if (options.duplex != 0) return "--duplex";
  if (options.forget) return "--forget";
  if (options.remember) return "--remember";
  if (options.makeDefault) return "--make-default";
  if (options.listPresets) return "--presets";
  if (!options.deletePreset.empty()) return "--delete-preset";
  if (!options.fromQueue.empty()) return "--from-queue";
  for (const std::string& file : options.files)
    if (file == kStandardInputFile) return "standard input as the file to print";
  return nullptr;
}

bool hasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

// The installed module in the program's private folder, else the build tree's.
std::string modulePath(const ProgramPaths& paths) {
  return programModulePath("wqprint-window.so",
                           std::filesystem::path(paths.buildWindowModule).parent_path().string());
}

}  // namespace

int launchWindow(const HostOptions& options, const ProgramPaths& paths, std::ostream& out,
                 std::ostream& err) {
  if (const char* other = conflictingOption(options)) {
    err << "wqprint: --gui cannot be combined with " << other << "\n";
    return kExitUsage;
  }
  if (!hasDisplay()) {
    err << "wqprint: --gui needs a display, and neither DISPLAY nor WAYLAND_DISPLAY is set\n";
    return kExitUsage;
  }
  // GTK would wait without end for an X display that never answers; it takes X when told to,
  // or when there is no Wayland display.
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* backend = std::getenv("GDK_BACKEND");
  const bool usesX = (wayland == nullptr || *wayland == '\0') ||
                     (backend != nullptr && std::string(backend) == "x11");
  const int timeout = serverTimeoutSeconds();
  // The check's connection stays open until GTK has its own (or the launch ends).
  struct HeldConnection {
    int fd = -1;
    void close() {
      if (fd >= 0) ::close(fd);
      fd = -1;
    }
    ~HeldConnection() { close(); }
  } held;
  if (usesX && display != nullptr && *display != '\0' &&
      checkDisplay(display, timeout, &held.fd) == DisplayCheck::kSilent) {
    err << "wqprint: --gui cannot open the display \"" << display << "\": it did not answer within "
        << timeout << " s (WQPRINT_SERVER_TIMEOUT sets how "
        << "long to wait)\n";
    return kExitUsage;
  }
  const std::string path = modulePath(paths);
  // Kept loaded until the program ends: GTK cannot be unloaded safely.
  void* module = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  auto entry = module != nullptr
                   ? reinterpret_cast<WindowEntryPoint>(dlsym(module, kWindowEntryPointName))
                   : nullptr;
  if (entry == nullptr) {
    const char* why = dlerror();
    err << "wqprint: cannot load the window module \"" << path
        << "\": " << (why != nullptr ? why : "not built");
    // Installed, the window ships in a package of its own.
    if (runsInstalled()) err << " (it comes with the package " << kWindowPackage << ")";
    err << "\n";
    return kExitFailure;
  }
  WindowRequest request;
  request.ppdPath = options.ppdPath;
  request.queue = options.queue;
  request.destination = options.destination;
  request.uri = options.uri;
  request.server = options.server;
  request.settingsPath = options.settingsPath;
  request.pluginDir = options.pluginDir;
  request.buildPluginDir = paths.buildPluginDir;
  request.files = options.files;
  request.jobOptions = options.jobOptions;
  if (options.priority > 0)
    request.jobOptions.push_back("job-priority=" + std::to_string(options.priority));
  request.title = options.title;
  request.copies = options.copies;
  request.pages = options.pages;
  request.preset = options.preset;
  request.out = &out;
  request.err = &err;
  request.displayOpened = [&held] { held.close(); };
  return entry(&request);
}

}  // namespace wqhost
