// Command-line parsing for wqprint. CLI11 splits the words as lp and GNU tools do: long options
// (--name VALUE or --name=VALUE), short options with the value attached or apart (-dQUEUE,
// -d QUEUE), repeated -o, "--" before file names and "-" for standard input. What each value
// means is checked here afterwards, so that every refusal is one plain line of our own.
#include "options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <map>

#include "application_printer.h"
#include "job_options.h"
#include "page_ranges.h"

namespace wqhost {

using wqclient::JobOption;
using wqclient::parseJobOptionText;

namespace {

// Every option that takes a value, by the name the user types, and the words it was given in
// command-line order. Flags are bound to their fields directly.
struct RawValues {
  // CLI11 keeps a reference to each vector from registration until parsing, while further names
  // are still being inserted. A std::map never moves its elements, so those references stay valid;
  // a container that relocates its elements would break them.
  std::map<std::string, std::vector<std::string>> byName;
};

// Options whose value is kept as it is, and where it goes.
const std::map<std::string, std::string HostOptions::*>& stringOptions() {
  // Each entry pairs a name with a pointer to a member, so the one table drives both the
  // registration with CLI11 and the later copy into HostOptions. A new plain text option needs
  // only a field and a line here, besides its usage text.
  static const std::map<std::string, std::string HostOptions::*> table = {
      {"--ppd", &HostOptions::ppdPath},
      {"--queue", &HostOptions::queue},
      {"--settings", &HostOptions::settingsPath},
      {"--plugins", &HostOptions::pluginDir},
      {"--render", &HostOptions::renderDir},
      {"--preview", &HostOptions::previewPath},
      {"--save-preset", &HostOptions::savePreset},
      {"--preset", &HostOptions::preset},
      {"--delete-preset", &HostOptions::deletePreset},
      {"--from-queue", &HostOptions::fromQueue},
      {"--paper", &HostOptions::paper},
      {"-d", &HostOptions::destination},
      {"--uri", &HostOptions::uri},
      {"-h", &HostOptions::server},
      {"-t", &HostOptions::title},
      {"-P", &HostOptions::pages},
  };
  return table;
}

// The keys are CLI11 name lists, not always single names: "-i,--interactive" registers both
// spellings for one field.
const std::map<std::string, bool HostOptions::*>& flagOptions() {
  static const std::map<std::string, bool HostOptions::*> table = {
      {"--print", &HostOptions::print},
      {"--json", &HostOptions::json},
      {"--dry-run", &HostOptions::dryRun},
      {"-i,--interactive", &HostOptions::interactive},
      {"--help", &HostOptions::help},
      {"--version", &HostOptions::version},
      {"--forget", &HostOptions::forget},
      {"--remember", &HostOptions::remember},
      {"--make-default", &HostOptions::makeDefault},
      {"--presets", &HostOptions::listPresets},
      {"--resolve", &HostOptions::resolve},
      {"--gui", &HostOptions::gui},
  };
  return table;
}

// Options checked one by one below, and the actions, which keep their command-line order.
constexpr const char* kCheckedOptions[] = {
    "--duplex", "-n", "-q", "-o", "--set", "--changed", "--installed", "--explain", "--sheet"};

// Accepts the text only if all of it is one decimal number within low and high, both included. On
// failure *result keeps its old value, so a field's 0 for "not given" survives.
bool parseInteger(const std::string& text, int low, int high, int* result) {
  int value = 0;
  // std::from_chars skips no white space and takes no plus sign, so " 5" and "+5" fail. A number
  // too large for int comes back as an error in ec instead of wrapping.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Comparing end with the end of the text catches trailing characters: for "5x" the conversion
  // yields 5 but stops at the x, so the value is refused.
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
    return false;
  *result = value;
  return true;
}

bool checkDuplex(const std::string& value, HostOptions* options, std::string* error) {
  // Comparing whole strings also refuses forms such as "02" or "1 ", so the value is known to be a
  // single digit below.
  if (value != "1" && value != "2" && value != "3") {
    *error = "--duplex expects 1 (simplex), 2 (long edge) or 3 (short edge), got \"" + value + "\"";
    return false;
  }
  // The digit's distance from '0' is the mode: '2' - '0' gives 2. Zero can't occur here, which
  // keeps it free to mean that no mode was given.
  options->duplex = value[0] - '0';
  return true;
}

// The most copies and the priority range that lp accepts.
constexpr int kMaxCopies = 9999;
// A minimum of 1 keeps 0 free to mean that -q was not given. The -q message and the usage text
// spell the range out, so they must change together with these bounds.
constexpr int kMinPriority = 1;
constexpr int kMaxPriority = 100;
constexpr int kMaxSheet = 99999;

// Shared by --set and --changed, which differ only in the kind they record. Both append to the one
// actions list, and that is what preserves their order relative to each other.
bool checkAction(HostAction::Kind kind, const std::string& name, const std::string& value,
                 HostOptions* options, std::string* error) {
  HostAction action;
  action.kind = kind;
  // The pair is parsed into a local action, so a malformed one is never added to the list.
  if (!parseKeyChoice(value, &action.option)) {
    *error = name + " expects KEY=CHOICE, got \"" + value + "\"";
    return false;
  }
  options->actions.push_back(action);
  return true;
}

// The value given for one occurrence of a checked option.
bool checkValue(const std::string& name, const std::string& value, HostOptions* options,
                std::string* error) {
  // Each name from kCheckedOptions is handled once per occurrence. Single values such as --duplex
  // and -n are overwritten, so "-n 2 -n 5" leaves 5, yet an earlier bad value still fails the
  // whole parse. Repeatable ones are appended.
  if (name == "--duplex") return checkDuplex(value, options, error);
  if (name == "-n") {
    if (!parseInteger(value, 1, kMaxCopies, &options->copies)) {
      *error = "-n expects a number of copies from 1 to " + std::to_string(kMaxCopies) +
               ", got \"" + value + "\"";
      return false;
    }
    return true;
  }
  if (name == "--sheet") {
    // Starting at 1 keeps 0 as the mark for a missing --sheet, which the check against --preview
    // relies on.
    if (!parseInteger(value, 1, kMaxSheet, &options->sheet)) {
      *error = "--sheet expects a sheet number from 1 to " + std::to_string(kMaxSheet) +
               ", got \"" + value + "\"";
      return false;
    }
    return true;
  }
  if (name == "-q") {
    if (!parseInteger(value, kMinPriority, kMaxPriority, &options->priority)) {
      *error = "-q expects a priority from 1 to 100, got \"" + value + "\"";
      return false;
    }
    return true;
  }
  // -o texts are read later exactly as lp reads them (cupsParseOptions), where the PPD and the
  // scheduler can judge them; "-o landscape" without a value is valid.
  if (name == "-o") {
    // The parsed list is thrown away: the parse serves only to refuse malformed text early, with
    // the reason parseJobOptionText puts in *error. What is stored is the text as typed, so one
    // entry may hold several options, as in "sides=two-sided-long-edge media=A4".
    std::vector<JobOption> parsed;
    if (!parseJobOptionText(value, &parsed, error)) return false;
    options->jobOptions.push_back(value);
    return true;
  }
  if (name == "--explain") {
    KeyChoice named;
    // A bare KEY is accepted as it stands; only text with an equals sign must split properly, so
    // "KEY=" is refused. The split pair is dropped and the whole text stored.
    if (value.find('=') != std::string::npos && !parseKeyChoice(value, &named)) {
      *error = "--explain expects KEY or KEY=CHOICE, got \"" + value + "\"";
      return false;
    }
    options->explain.push_back(value);
    return true;
  }
  if (name == "--installed") {
    KeyChoice installed;
    // Installable options go to a list of their own, so their position relative to --set and
    // --changed is not recorded.
    if (!parseKeyChoice(value, &installed)) {
      *error = "--installed expects KEY=CHOICE, got \"" + value + "\"";
      return false;
    }
    options->installed.push_back(installed);
    return true;
  }
  // Only --set and --changed get this far, since the other names in kCheckedOptions return above.
  // A name added to that list needs its own branch before this line, or it would be recorded as a
  // kChanged action.
  return checkAction(name == "--set" ? HostAction::Kind::kSet : HostAction::Kind::kChanged, name,
                     value, options, error);
}

// CLI11's word for an option missing its value, turned into the option's name.
std::string missingValueName(const CLI::ParseError& failure) {
  // The message starts with the option's name and a colon, so the part before the first colon is
  // kept: "--set: ..." becomes "--set". Without a colon the whole message is used.
  const std::string text = failure.what();
  const size_t colon = text.find(':');
  return colon == std::string::npos ? text : text.substr(0, colon);
}

}  // namespace

// Text fields count as given when they are not empty, which works because parseHostOptions refuses
// empty values for them. --dry-run counts only without files: with files the run is still about a
// print job.
bool isLookOrAction(const HostOptions& options) {
  return options.json ||                               // --json
         options.print ||                              // --print
         !options.renderDir.empty() ||                 // --render
         !options.previewPath.empty() ||               // --preview
         !options.explain.empty() ||                   // --explain
         (options.dryRun && options.files.empty()) ||  // --dry-run without files
         options.listPresets ||                        // --presets
         !options.savePreset.empty() ||                // --save-preset
         !options.deletePreset.empty() ||              // --delete-preset
         options.makeDefault ||                        // --make-default
         options.forget ||                             // --forget
         options.version ||                            // --version
         options.help ||                               // --help
         options.interactive ||                        // -i
         options.gui;                                  // --gui
}

bool parseKeyChoice(const std::string& text, KeyChoice* result) {
  const size_t equals = text.find('=');
  // The three refusals are no equals sign, an empty key ("=X") and an empty choice ("K="). The
  // split is at the first equals sign, so "Key=a=b" gives the key "Key" and the choice "a=b".
  if (equals == std::string::npos || equals == 0 || equals + 1 == text.size()) return false;
  std::string key = text.substr(0, equals);
  // White space is refused in the key only; a choice may contain it. *result is written after this
  // last check, so a refused text leaves it unchanged.
  if (key.find_first_of(" \t\r\n") != std::string::npos) return false;
  result->key = std::move(key);
  result->choice = text.substr(equals + 1);
  return true;
}

// Works in stages: register the names, let CLI11 split the words, copy plain values, check the
// others in order, then test combinations. Fields are filled along the way, so after a false
// return *options may be partly set and should not be used.
bool parseHostOptions(const std::vector<std::string>& args, HostOptions* options,
                      std::string* error) {
  CLI::App app;
  app.set_help_flag();  // -h is lp's server option; --help is a flag of ours
  app.allow_extras();   // unknown options are refused below, in our words
  RawValues raw;
  std::map<std::string, CLI::Option*> valueOptions;
  // Without allow_extra_args(false), an option bound to a vector would go on taking the words
  // after its value, and in "--set A=B file.ps" the file name would be swallowed. With it, each
  // occurrence takes one value.
  for (const auto& [name, field] : stringOptions())
    valueOptions[name] = app.add_option(name, raw.byName[name])->allow_extra_args(false);
  for (const char* name : kCheckedOptions)
    valueOptions[name] = app.add_option(name, raw.byName[name])->allow_extra_args(false);
  // Flags are written straight into *options during the parse and need no later copy.
  for (const auto& [names, field] : flagOptions()) app.add_flag(names, options->*field);
  // A name without dashes makes this the positional argument, which collects the words that belong
  // to no option, including those after "--".
  app.add_option("files", options->files);

  // CLI11 takes the words last to first.
  std::vector<std::string> words(args.rbegin(), args.rend());
  // ArgumentMismatch derives from ParseError, so its handler has to come first; behind the general
  // one it would never run.
  try {
    app.parse(words);
  } catch (const CLI::ArgumentMismatch& failure) {
    *error = missingValueName(failure) + " needs a value";
    return false;
  } catch (const CLI::ParseError& failure) {
    *error = failure.what();
    return false;
  }
  // Because extras are allowed, an unknown option is no parse error but ends up in this list. The
  // first one found is reported.
  for (const std::string& extra : app.remaining()) {
    if (extra == "--") continue;  // CLI11 hands the separator back once it has used it
    *error = "unknown option \"" + extra + "\" (see --help)";
    return false;
  }
  for (const std::string& file : options->files) {
    if (file.empty()) {
      *error = "an empty argument is not a file name";
      return false;
    }
  }

  // The last occurrence of a plain value wins, as lp's does.
  for (const auto& [name, field] : stringOptions()) {
    const std::vector<std::string>& values = raw.byName[name];
    // An option that was not given leaves its field at the default from HostOptions.
    if (values.empty()) continue;
    // Empty text in a field means "not given", so an explicit empty value must be refused or it
    // would be silently ignored. Only the last occurrence is looked at, since it is the one that
    // counts.
    if (values.back().empty()) {
      *error = name + " needs a non-empty value";
      return false;
    }
    options->*field = values.back();
  }
  // Checked options in command-line order: actions act in the order the user gave them.
  std::map<std::string, size_t> next;
  // parse_order lists an option once per occurrence, while raw.byName groups values by name; next
  // holds how many values of each name are used up. For "--changed A=1 --set B=2 --changed C=3" it
  // reads index 0 of --changed, index 0 of --set, then index 1 of --changed, giving A, B, C.
  for (const CLI::Option* option : app.parse_order()) {
    auto found = raw.byName.find(option->get_name());
    // Flags and the file names have no entry in raw.byName, and plain text options were copied
    // above, so only the checked options remain.
    if (found == raw.byName.end() || stringOptions().count(found->first) != 0) continue;
    const std::string& value = found->second.at(next[found->first]++);
    // An empty -o is let through so that parseJobOptionText refuses it in its own words.
    if (value.empty() && found->first != "-o") {
      *error = found->first + " needs a non-empty value";
      return false;
    }
    if (!checkValue(found->first, value, options, error)) return false;
  }

  // The combination checks run after every field is filled, so the result doesn't depend on the
  // order of the options on the command line.
  if (!options->ppdPath.empty() && !options->destination.empty()) {
    *error = "--ppd and -d exclude each other: a PPD file is for offline use, -d asks the server";
    return false;
  }
  if (!options->uri.empty() && (!options->ppdPath.empty() || !options->destination.empty())) {
    *error = "--uri names the printer itself; it excludes --ppd and -d";
    return false;
  }
  if (!options->uri.empty() && !wqclient::isPrinterURI(options->uri)) {
    *error = "--uri expects a printer's IPP URI (ipp://HOST[:PORT]/PATH or ipps://...); got \"" +
             options->uri + "\"";
    return false;
  }
  if (!options->queue.empty() && !options->destination.empty()) {
    *error = "--queue names the queue of an offline PPD; with -d the queue is the destination";
    return false;
  }
  // A --sheet of 0 was already refused by its range check, so 0 here can only mean that the option
  // is absent.
  if (options->sheet != 0 && options->previewPath.empty()) {
    *error = "--sheet chooses the sheet of a --preview; give --preview FILE.png";
    return false;
  }
  if (!options->fromQueue.empty() && options->preset.empty()) {
    *error = "--from-queue names the queue a --preset was saved on; give --preset NAME";
    return false;
  }
  // Checked as the window checks its page range, before the scheduler would refuse the job.
  if (!options->pages.empty() && !wqclient::validPageRanges(options->pages)) {
    *error = "-P expects " + std::string(wqclient::kPageRangesAccepted) + "; got \"" +
             options->pages + "\"";
    return false;
  }
  return true;
}

// Adjacent literals are joined into one string at compile time. The text is kept by hand apart
// from the option tables, so an option added there needs its line here too.
std::string hostUsage() {
  return "Usage: wqprint [options] [FILE...]\n"
         "\n"
         "The print dialog of the WQSeries printers: loads the panes for a printer's PPD,\n"
         "acts on them as a user would, shows them and prints.\n"
         "\n"
         "Printer:\n"
         "  --ppd FILE            use this PPD offline (the queue is --queue, default "
         "\"#offline\")\n"
         "  --queue NAME          queue identifier for an offline PPD\n"
         "  -d QUEUE[/INSTANCE]   a queue of the CUPS server (default: its default destination)\n"
         "  --uri ipp://HOST:PORT/ipp/print/NAME\n"
         "                        a printer of wqseries-printer-app itself: its PPD comes\n"
         "                        from the application, and jobs go to it directly\n"
         "  -h HOST[:PORT]        the CUPS server to ask (default: cupsServer())\n"
         "  --plugins DIR         load the pane bundles from DIR (also WQ_PLUGIN_PATH=DIR:DIR)\n"
         "\n"
         "Settings:\n"
         "  --settings FILE       print settings property list, read at start, written at the end\n"
         "                        of a run that changed something (default: the remembered\n"
         "                        $XDG_CONFIG_HOME/wqseries/settings.plist, written only when\n"
         "                        printing, with --remember or --forget)\n"
         "  --preset NAME         restore a saved preset\n"
         "  --from-queue QUEUE    with --preset: the preset was saved on QUEUE\n"
         "  --save-preset NAME    save the resulting settings as a preset\n"
         "  --delete-preset NAME  remove a saved preset\n"
         "  --presets             list the saved presets\n"
         "  --remember            remember this run's choices without printing\n"
         "  --forget              drop the queue's remembered choices (the defaults apply again)\n"
         "  --make-default        store the queue's choices as its lpoptions defaults\n"
         "\n"
         "Acting on the panes:\n"
         "  --set KEY=CHOICE      pick CHOICE in the control bound to PPD keyword KEY\n"
         "                        (a check box takes True or False); repeatable\n"
         "  --changed KEY=CHOICE  report KEY changed outside the panes; repeatable\n"
         "  --duplex 1|2|3        set the duplex mode (simplex, long edge, short edge)\n"
         "  --paper NAME          change the destination paper (a PageSize choice)\n"
         "  --installed KEY=CHOICE  set an installable option (OptFinisher, ...); repeatable\n"
         "  --resolve             a --set that current choices rule out moves them first\n"
         "                        (to the PPD's cupsUIResolver choice, else the default)\n"
         "\n"
         "Output:\n"
         "  (default)             the panes as text\n"
         "  --json                the whole state as one JSON document\n"
         "  --print               the job options KEY=VALUE that printing would send\n"
         "  --render DIR          draw each pane as a PNG into DIR\n"
         "  --preview FILE.png    draw the first sheet of the job as the driver prints it (the\n"
         "                        first FILE, else a sample document) into FILE.png\n"
         "  --sheet N             with --preview: draw sheet N instead\n"
         "  --explain KEY[=CHOICE]  what rules out a control (or one of its choices); repeatable\n"
         "  -i, --interactive     a terminal session (type \"help\" for its commands)\n"
         "  --gui                 the print dialog as a window (needs a display)\n"
         "\n"
         "Printing (as lp takes it):\n"
         "  FILE...               print the files on the -d queue (\"-\": standard input, also\n"
         "                        read when no file is given and the input is a pipe)\n"
         "  -o KEY[=VALUE]        a job option for this job only; repeatable\n"
         "  -n COPIES             the number of copies\n"
         "  -t TITLE              the job's title\n"
         "  -P PAGES              the pages to print, e.g. 1,3-5,16-\n"
         "  -q PRIORITY           the job's priority, 1 to 100 (50 by default)\n"
         "  --dry-run             show the job options instead of submitting\n"
         "  --version             the program's version\n"
         "  --help                this text\n";
}

// Starting from a std::string makes the + signs join text, which two plain literals can't do. The
// newline is part of the result.
std::string hostVersion() {
  return std::string("wqprint ") + WQ_VERSION + "\n";
}

}  // namespace wqhost
