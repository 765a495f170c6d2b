// What wqprint hands to its window module for --gui: the printer to open, where the settings
// and bundles are, the files to print and the user's job options. Both sides are built from
// this one header; the module's entry point has C linkage so that dlsym finds it by name.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace wqclient {

struct WindowRequest {
  std::string ppdPath;       // --ppd FILE (offline: Print is unavailable)
  std::string queue;         // --queue NAME, the offline PPD's queue identifier
  std::string destination;   // -d QUEUE (else the default destination)
  std::string uri;           // --uri: a printer of the family's Printer Application
  std::string server;        // -h HOST[:PORT]
  std::string settingsPath;  // --settings FILE (empty: the remembered default file)
  std::string pluginDir;     // --plugins DIR
  std::string buildPluginDir;
  std::vector<std::string> files;       // what Print prints
  std::vector<std::string> jobOptions;  // -o texts (and -q), as lp takes them
  std::string title;                    // -t TITLE, else the first file's name
  int copies = 0;                       // -n: the copies shown first (0: one)
  std::string pages;                    // -P: the page range shown first (empty: all)
  std::string preset;                   // --preset NAME: the preset the window opens with
  std::ostream* out = nullptr;          // the request id goes here
  std::ostream* err = nullptr;          // "wqprint: ..." messages
  // Called once GTK has opened the display, or failed to: the display check's connection is
  // held open until then (see checkDisplay).
  std::function<void()> displayOpened;
};

// The module's entry point: runs the window until the user prints or cancels; answers the
// exit status (0 printed, 1 cancelled or failed, 2 no display).
using WindowEntryPoint = int (*)(const WindowRequest* request);
inline constexpr const char* kWindowEntryPointName = "wqprintWindowMain";

}  // namespace wqclient
