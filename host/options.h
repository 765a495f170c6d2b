// Command-line options of wqprint: what the user asked the print dialog to do, parsed without
// side effects so that a malformed argument is refused before anything is opened or written.
#pragma once

#include <string>
#include <vector>

namespace wqhost {

// A KEY=CHOICE pair as given on the command line.
struct KeyChoice {
  std::string key;
  std::string choice;
};

// One user action, in command-line order: a pick on a pane's control (--set) or an option
// changed outside the panes (--changed).
struct HostAction {
  enum class Kind { kSet, kChanged };
  Kind kind = Kind::kSet;
  KeyChoice option;
};

struct HostOptions {
  std::string ppdPath;       // --ppd FILE: offline use
  std::string queue;         // --queue NAME: queue identifier for an offline PPD
  std::string destination;   // -d QUEUE: a CUPS queue
  std::string uri;           // --uri ipp://...: a printer of the family's Printer Application
  std::string server;        // -h HOST[:PORT]
  std::string settingsPath;  // --settings FILE (empty: the remembered default file)
  std::string pluginDir;     // --plugins DIR
  std::vector<HostAction> actions;
  std::vector<std::string> jobOptions;  // -o "KEY=VALUE ...", as lp takes them
  std::vector<std::string> files;       // files to print
  std::string renderDir;                // --render DIR
  std::string previewPath;              // --preview FILE.png
  int sheet = 0;                        // --sheet N (0: not given, the first)
  std::string savePreset;               // --save-preset NAME
  std::string preset;                   // --preset NAME
  std::string paper;                    // --paper NAME
  int duplex = 0;                       // --duplex 1|2|3 (0: not given)
  bool print = false;                   // --print
  bool json = false;                    // --json
  bool dryRun = false;                  // --dry-run
  bool interactive = false;             // -i
  bool gui = false;                     // --gui: the window
  bool help = false;                    // --help
  bool version = false;                 // --version
  // As lp takes them; 0 or empty: not given.
  int copies = 0;                    // -n COPIES
  std::string title;                 // -t TITLE
  std::string pages;                 // -P PAGES (page-ranges)
  int priority = 0;                  // -q PRIORITY, 1 to 100
  bool forget = false;               // --forget: drop the queue's remembered choices
  bool remember = false;             // --remember: remember this run's choices without printing
  bool makeDefault = false;          // --make-default: store the choices as lpoptions defaults
  bool listPresets = false;          // --presets
  std::string deletePreset;          // --delete-preset NAME
  std::string fromQueue;             // --from-queue QUEUE: the queue a --preset was saved on
  std::vector<KeyChoice> installed;  // --installed KEY=CHOICE: installable options, in order
  std::vector<std::string> explain;  // --explain KEY[=CHOICE]: what rules each out
  bool resolve = false;              // --resolve: a conflicting pick moves its causes
};

// Parses the arguments after the program name. False with a one-line reason in *error when an
// argument is unknown, lacks its value or is malformed.
bool parseHostOptions(const std::vector<std::string>& args, HostOptions* options,
                      std::string* error);

// Whether the run is a look (it shows something) or an action (it changes something and prints
// nothing): such a run never reads standard input as a job unless "-" is named. Every flag that
// makes a run one joins this predicate.
bool isLookOrAction(const HostOptions& options);

// The name that stands for standard input among the files to print, as lp takes it.
inline constexpr const char* kStandardInputFile = "-";

// Splits "KEY=CHOICE". False when either side is empty or the key holds white space.
bool parseKeyChoice(const std::string& text, KeyChoice* result);

// The usage text printed by --help.
std::string hostUsage();

// The line printed by --version.
std::string hostVersion();

}  // namespace wqhost
