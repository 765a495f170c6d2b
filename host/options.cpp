// Command-line parsing for wqprint: long options (--name VALUE or --name=VALUE), lp-style short
// options (-d QUEUE, -dQUEUE, -h HOST, -o KEY=VALUE), and the files to print.
#include "options.h"

#include <cstdlib>
#include <functional>
#include <map>

namespace wqhost {

namespace {

// Options that take a value, and where the value goes.
using ValueSetter = std::function<bool(HostOptions*, const std::string&, std::string*)>;

bool setString(std::string HostOptions::*field, HostOptions* options, const std::string& value,
               std::string*) {
  options->*field = value;
  return true;
}

bool addAction(HostAction::Kind kind, const char* name, HostOptions* options,
               const std::string& value, std::string* error) {
  HostAction action;
  action.kind = kind;
  if (!parseKeyChoice(value, &action.option)) {
    *error = std::string(name) + " expects KEY=CHOICE, got \"" + value + "\"";
    return false;
  }
  options->actions.push_back(action);
  return true;
}

bool setDuplex(HostOptions* options, const std::string& value, std::string* error) {
  if (value != "1" && value != "2" && value != "3") {
    *error = "--duplex expects 1 (simplex), 2 (long edge) or 3 (short edge), got \"" + value + "\"";
    return false;
  }
  options->duplex = value[0] - '0';
  return true;
}

bool addJobOption(HostOptions* options, const std::string& value, std::string* error) {
  if (value.find('=') == std::string::npos || value.front() == '=') {
    *error = "-o expects KEY=VALUE, got \"" + value + "\"";
    return false;
  }
  options->jobOptions.push_back(value);
  return true;
}

const std::map<std::string, ValueSetter>& valueOptions() {
  using namespace std::placeholders;
  static const std::map<std::string, ValueSetter> table = {
      {"--ppd", std::bind(setString, &HostOptions::ppdPath, _1, _2, _3)},
      {"--queue", std::bind(setString, &HostOptions::queue, _1, _2, _3)},
      {"--settings", std::bind(setString, &HostOptions::settingsPath, _1, _2, _3)},
      {"--plugins", std::bind(setString, &HostOptions::pluginDir, _1, _2, _3)},
      {"--render", std::bind(setString, &HostOptions::renderDir, _1, _2, _3)},
      {"--save-preset", std::bind(setString, &HostOptions::savePreset, _1, _2, _3)},
      {"--preset", std::bind(setString, &HostOptions::preset, _1, _2, _3)},
      {"--paper", std::bind(setString, &HostOptions::paper, _1, _2, _3)},
      {"--duplex", setDuplex},
      {"--set", std::bind(addAction, HostAction::Kind::kSet, "--set", _1, _2, _3)},
      {"--changed", std::bind(addAction, HostAction::Kind::kChanged, "--changed", _1, _2, _3)},
      {"-d", std::bind(setString, &HostOptions::destination, _1, _2, _3)},
      {"-h", std::bind(setString, &HostOptions::server, _1, _2, _3)},
      {"-o", addJobOption},
  };
  return table;
}

const std::map<std::string, bool HostOptions::*>& flagOptions() {
  static const std::map<std::string, bool HostOptions::*> table = {
      {"--print", &HostOptions::print},
      {"--json", &HostOptions::json},
      {"--dry-run", &HostOptions::dryRun},
      {"-i", &HostOptions::interactive},
      {"--interactive", &HostOptions::interactive},
      {"--gui", &HostOptions::gui},
      {"--help", &HostOptions::help},
  };
  return table;
}

}  // namespace

bool parseKeyChoice(const std::string& text, KeyChoice* result) {
  const size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0 || equals + 1 == text.size()) return false;
  std::string key = text.substr(0, equals);
  if (key.find_first_of(" \t\r\n") != std::string::npos) return false;
  result->key = std::move(key);
  result->choice = text.substr(equals + 1);
  return true;
}

bool parseHostOptions(const std::vector<std::string>& args, HostOptions* options,
                      std::string* error) {
  bool onlyFiles = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (onlyFiles || arg == "-" || arg.empty() || arg[0] != '-') {
      if (arg.empty()) {
        *error = "an empty argument is not a file name";
        return false;
      }
      options->files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      onlyFiles = true;
      continue;
    }
    if (auto flag = flagOptions().find(arg); flag != flagOptions().end()) {
      options->*(flag->second) = true;
      continue;
    }
    // "--name=value", "--name value", "-dQUEUE", "-d QUEUE".
    std::string name = arg;
    std::string value;
    bool haveValue = false;
    if (arg.rfind("--", 0) == 0) {
      if (size_t equals = arg.find('='); equals != std::string::npos) {
        name = arg.substr(0, equals);
        value = arg.substr(equals + 1);
        haveValue = true;
      }
    } else if (arg.size() > 2) {
      name = arg.substr(0, 2);
      value = arg.substr(2);
      haveValue = true;
    }
    auto option = valueOptions().find(name);
    if (option == valueOptions().end()) {
      *error = "unknown option \"" + arg + "\" (see --help)";
      return false;
    }
    if (!haveValue) {
      if (i + 1 >= args.size()) {
        *error = name + " needs a value";
        return false;
      }
      value = args[++i];
    }
    if (value.empty()) {
      *error = name + " needs a non-empty value";
      return false;
    }
    if (!option->second(options, value, error)) return false;
  }
  if (!options->ppdPath.empty() && !options->destination.empty()) {
    *error = "--ppd and -d exclude each other: a PPD file is for offline use, -d asks the server";
    return false;
  }
  if (!options->queue.empty() && !options->destination.empty()) {
    *error = "--queue names the queue of an offline PPD; with -d the queue is the destination";
    return false;
  }
  return true;
}

std::string hostUsage() {
  return "Usage: wqprint [options] [FILE...]\n"
         "\n"
         "The print dialog of the WQSeries printers: loads the panes for a printer's PPD,\n"
         "acts on them as a user would, shows them and prints.\n"
         "\n"
         "Printer:\n"
         "  --ppd FILE            use this PPD offline (the queue is --queue, default \"Office\")\n"
         "  --queue NAME          queue identifier for an offline PPD\n"
         "  -d QUEUE              a queue of the CUPS server (default: its default destination)\n"
         "  -h HOST[:PORT]        the CUPS server to ask (default: cupsServer())\n"
         "  --plugins DIR         load the pane bundles from DIR (also WQ_PLUGIN_PATH=DIR:DIR)\n"
         "\n"
         "Settings:\n"
         "  --settings FILE       print settings property list, read at start, written at the end\n"
         "                        (default: $XDG_CONFIG_HOME/wqseries/settings.plist)\n"
         "  --preset NAME         restore a saved preset\n"
         "  --save-preset NAME    save the resulting settings as a preset\n"
         "\n"
         "Acting on the panes:\n"
         "  --set KEY=CHOICE      pick CHOICE in the control bound to PPD keyword KEY\n"
         "                        (a check box takes True or False); repeatable\n"
         "  --changed KEY=CHOICE  report KEY changed outside the panes; repeatable\n"
         "  --duplex 1|2|3        set the duplex mode (simplex, long edge, short edge)\n"
         "  --paper NAME          change the destination paper (a PageSize choice)\n"
         "\n"
         "Output:\n"
         "  (default)             the panes as text\n"
         "  --json                the whole state as one JSON document\n"
         "  --print               the job options KEY=VALUE that printing would send\n"
         "  --render DIR          draw each pane as a PNG into DIR\n"
         "  -i, --interactive     a terminal session (type \"help\" for its commands)\n"
         "  --gui                 the print dialog as a window (needs a display)\n"
         "\n"
         "Printing:\n"
         "  FILE...               print the files on the -d queue\n"
         "  -o KEY=VALUE          an extra job option, as lp takes it; repeatable\n"
         "  --dry-run             show the job options instead of submitting\n"
         "  --help                this text\n";
}

}  // namespace wqhost
