// The wqprint program: open the printer (a PPD file, or a CUPS queue's PPD), load the panes,
// act as the user asked, then show, draw, print or run a terminal session, and remember what
// the run changed. Every failure is one clear line on standard error and a non-zero exit; the
// settings file is written only when the run changed something and everything before it
// succeeded.
#include "wqprint_program.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>

#include "application_printer.h"
#include "checked_output.h"
#include "choice_moves.h"
#include "conflict_resolution.h"
#include "cups_access.h"
#include "dialog_session.h"
#include "dialog_steps.h"
#include "explain_text.h"
#include "foundation/settings_layout.h"
#include "host_events.h"
#include "interactive_session.h"
#include "ipp_choices.h"
#include "job_option_choices.h"
#include "job_options.h"
#include "json_rendering.h"
#include "option_names.h"
#include "options.h"
#include "outside_choice.h"
#include "pane_actions.h"
#include "pane_names.h"
#include "picture_rendering.h"
#include "platform/log.h"
#include "presets.h"
#include "print_copy.h"
#include "printer_session.h"
#include "queue_entries.h"
#include "queue_memory.h"
#include "settings_file.h"
#include "settings_location.h"
#include "sheet_preview.h"
#include "stdin_spool.h"
#include "text_rendering.h"
#include "user_actions.h"
#include "user_defaults.h"
#include "window_launch.h"

namespace wqhost {

using wqclient::flushOutput;
using wqclient::forgetQueuePrintSettings;
using wqclient::formatJobOptions;
using wqclient::jobCreationAttributes;
using wqclient::JobOption;
using wqclient::JobOptionPick;
using wqclient::parseJobOptionText;
using wqclient::picksForJobOptions;
using wqclient::PresetFromQueue;
using wqclient::presetsPathFor;
using wqclient::PresetStore;
using wqclient::readableFile;
using wqclient::rememberedSettingsFile;
using wqclient::SaveResult;
using wqclient::selectServer;
using wqclient::standsForPPDChoices;
using wqclient::topLevelStringEntries;
using wqclient::validPresetName;
using wqdialog::changeOption;
using wqdialog::ChangeOutcome;
using wqdialog::DialogSession;
using wqdialog::LoadedPane;
using wqdialog::Move;
using wqdialog::setDestinationPaper;
using wqdialog::setDuplexMode;
using wqdialog::setOption;
using wqdialog::TopLevelSnapshot;

namespace {

class Program {
 public:
  Program(const HostOptions& options, const ProgramPaths& paths, std::istream& in,
          std::ostream& out, std::ostream& err, bool prompt)
      : options_(options),
        paths_(paths),
        in_(in),
        out_(out),
        err_(err),
        prompt_(prompt),
        memory_(rememberedSettingsFile(options.settingsPath)) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  int run() {
    files_ = options_.files;
    if (options_.listPresets || !options_.deletePreset.empty()) return finish(managePresets());
    if (!openPrinter() || !checkJobOptions() || !applyInstalled() || !applyPreset() ||
        !applyHostEvents() || !applyActions() || !checkJobOptionChoices() || !savePreset() ||
        !makeDefault())
      return failed();
    noteCommandLineChanges();
    if (options_.interactive) {
      interactive();
      // The session's jobs are already submitted: a failed save must not make a script that
      // retries print them twice.
      saveSettingsOrWarn(lookingActs());
      return finish(kExitSuccess);
    }
    if (files_.empty() && readsPipedInput()) files_.push_back(kStandardInputFile);
    std::string output;
    // A printing run saves just before its job is submitted (printFiles): the job then carries
    // what is remembered, and nothing happens after it.
    if (!files_.empty() && !options_.dryRun && options_.previewPath.empty()) {
      if (!produceOutput(&output)) return failed();
      out_ << output;
      return finish(kExitSuccess);
    }
    // Any other run: its output must arrive before anything is saved, so that a run whose
    // output failed changes nothing.
    if (!produceOutput(&output)) return failed();
    // Showing a pane refreshes it, which may move a choice too.
    reportMoves(newMoves());
    out_ << output;
    if (!outputArrived()) return kExitFailure;
    if (!saveSettings(lookingActs())) return failed();
    return kExitSuccess;
  }

 private:
  // Reports the recorded failure, with the log that led to it.
  int failed() {
    err_ << "wqprint: " << error_ << "\n";
    for (const std::string& message : log_.messages()) err_ << "wqprint: log: " << message << "\n";
    return kExitFailure;
  }
  void warn(const std::string& message) { err_ << "wqprint: warning: " << message << "\n"; }

  // Every choice the user did not make that moved is said on standard error and kept for the
  // JSON document.
  void reportMoves(std::vector<Move> moves) {
    for (Move& move : moves) {
      err_ << "wqprint: " << wqdialog::describeMove(session_.ppd(), move) << "\n";
      moves_.push_back(std::move(move));
    }
  }

  // Whether the output written so far arrived; when not, says so, and names every job already
  // submitted, whose request id the user would otherwise never see.
  bool outputArrived() {
    std::string reason;
    if (flushOutput(out_, &reason)) return true;
    err_ << "wqprint: cannot write standard output: " << reason << "\n";
    for (const std::string& report : submitted_)
      err_ << "wqprint: the job was submitted all the same: " << report << "\n";
    return false;
  }
  int finish(int status) { return outputArrived() ? status : kExitFailure; }

  // An offline PPD file (--ppd), or the PPD of a queue of the CUPS server (-d, else the default
  // destination), whose name is then the queue identifier. A queue's lpoptions defaults are laid
  // over its PPD's, and the remembered settings are read, before any pane is made: panes read the
  // stored values when they are made. An explicit --settings file that is damaged stops the run;
  // the remembered default file is set aside instead and replaced by empty settings.
  bool openPrinter() {
    selectServer(options_.server);
    wqclient::OpenRequest request;
    request.printer = {options_.ppdPath, options_.queue, options_.destination, options_.uri};
    request.pluginDir = options_.pluginDir;
    request.buildPluginDir = paths_.buildPluginDir;
    request.beforePanes = [this](DialogSession&, std::string*) { return forgetQueue(); };
    std::vector<std::string> warnings;
    const bool opened = printer_.open(request, memory_, &warnings, &error_);
    for (const std::string& warning : warnings) warn(warning);
    if (!opened && printer_.failedStep() == wqclient::OpenStep::kServer &&
        options_.destination.empty())
      error_ += " (give --ppd FILE to work offline)";
    if (!opened) return false;
    // A remembered or default choice the panes' constraints moved is said, and a remembered
    // value no control can show is carried as what the control shows.
    reportMoves(printer_.movedAtOpen());
    watch_.emplace(session_);
    reportMoves(newMoves());
    return true;
  }

  // The run's own changes, which alone are written back (when the remembering rule writes at
  // all): a --set, --changed, --paper, --duplex, --preset or --forget, or a change made in the
  // terminal session (SessionHooks::changed). A new option that changes the queue's choices
  // belongs in noteCommandLineChanges.
  void noteQueueChanged() { changes_.queues.insert(session_.queue()); }
  void noteCommandLineChanges() {
    if (!options_.actions.empty() || !options_.paper.empty() || options_.duplex != 0 ||
        !options_.preset.empty() || options_.forget || !options_.installed.empty() ||
        jobOptionsMovedChoices_)
      noteQueueChanged();
  }

  // --installed: the printer's installable options as the user has them, marked in the PPD;
  // the panes refresh as for any change of the printer, and what that moves is reported.
  bool applyInstalled() {
    for (const KeyChoice& installed : options_.installed) {
      const std::string refused =
          "--installed " + installed.key + "=" + installed.choice + " refused: ";
      if (!wqdialog::isInstallableOption(session_.ppd(), installed.key)) {
        error_ = refused + installed.key + " is not an installable option of this printer";
        return false;
      }
      ppd_option_t* option = ppdFindOption(session_.ppd(), installed.key.c_str());
      std::string offered;
      bool found = false;
      for (int i = 0; i < option->num_choices; ++i) {
        found = found || installed.choice == option->choices[i].choice;
        offered += std::string(offered.empty() ? "" : ", ") + option->choices[i].choice;
      }
      if (!found) {
        error_ = refused + installed.key + " has no choice \"" + installed.choice +
                 "\" (offered: " + offered + ")";
        return false;
      }
      ppdMarkOption(session_.ppd(), installed.key.c_str(), installed.choice.c_str());
      session_.post(kNSPrintInfoDidChangeNotification);
      reportMoves(newMoves());
    }
    return true;
  }

  // The presets file sits beside the settings file; it is read only when a preset is used.
  bool openPresets() {
    if (presetsOpen_) return true;
    if (memory_.file().path.empty()) {
      error_ = "presets need a settings file: set HOME or give --settings FILE";
      return false;
    }
    std::string warning;
    if (!presets_.load(presetsPathFor(memory_.file().path), memory_.file().strict, &warning,
                       &error_))
      return false;
    if (!warning.empty()) warn(warning);
    presetsOpen_ = true;
    return true;
  }

  // A preset replaces the print settings, and the panes restore from them, as a print dialog
  // does when the user picks a preset.
  // Each -o option is for this job only. One that is neither an option of the PPD nor a job
  // attribute the scheduler takes (offline: one of CUPS's standard options) is most likely a
  // typing mistake: say so, with the nearest PPD keyword.
  bool checkJobOptions() {
    if (options_.jobOptions.empty()) return true;
    std::vector<std::string> keywords;
    for (int i = 0; i < session_.ppd()->num_groups; ++i) {
      const ppd_group_t& group = session_.ppd()->groups[i];
      for (int j = 0; j < group.num_options; ++j) keywords.push_back(group.options[j].keyword);
    }
    const std::vector<std::string> attributes = printer_.onServer()
                                                    ? jobCreationAttributes(printer_.destination())
                                                    : std::vector<std::string>();
    for (const std::string& text : options_.jobOptions) {
      std::vector<JobOption> parsed;
      std::string ignored;
      parseJobOptionText(text, &parsed, &ignored);
      for (const JobOption& option : parsed) {
        const std::string& name = option.first;
        if (ppdFindOption(session_.ppd(), name.c_str()) != nullptr || isStandardJobOption(name) ||
            standsForPPDChoices(name) ||
            std::find(attributes.begin(), attributes.end(), name) != attributes.end())
          continue;
        std::string message = "-o " + name + " is neither an option of this printer nor a job " +
                              "attribute " +
                              (!printer_.destination().printerURI.empty() ? "the printer takes"
                               : printer_.onServer()                      ? "the scheduler takes"
                                                                          : "CUPS knows");
        const std::string nearest = nearestName(name, keywords);
        if (!nearest.empty()) message += "; did you mean " + nearest + "?";
        warn(message);
      }
    }
    return true;
  }

  // Every -o option that stands for a choice of the PPD (sides for Duplex, media for PageSize,
  // output-bin for OutputBin, finishings and media-type through the PPD choices the scheduler
  // makes of them, the PPD's own keywords) is checked as a pick of it would be, against the
  // choices the run ends with: refused when the control does not offer it or current choices
  // rule it out; with --resolve those move first (each move reported). The value itself is for
  // this job only and never reaches the panes.
  // The destination's defaults that the job carries (lp's own options such as sides, which
  // are not the PPD's keywords and so were not laid over its defaults) are checked the same way,
  // unless an -o option of this job replaces them.
  bool checkJobOptionChoices() {
    std::set<std::string> given;
    for (const std::string& text : options_.jobOptions) {
      std::vector<JobOption> parsed;
      std::string ignored;
      parseJobOptionText(text, &parsed, &ignored);
      for (const JobOption& option : parsed) given.insert(option.first);
      std::vector<wqclient::JobOptionPick> picks;
      if (!wqclient::picksForJobOptions(session_.ppd(), parsed, &picks, &error_)) return false;
      for (const wqclient::JobOptionPick& pick : picks) {
        for (const auto& [key, choice] :
             wqclient::ppdChoicesOf(session_.ppd(), {pick.key, pick.value}))
          if (!checkChoice(pick.refused, key, choice)) return false;
      }
    }
    for (const JobOption& option : printer_.destination().options) {
      if (given.count(option.first) != 0 ||
          ppdFindOption(session_.ppd(), option.first.c_str()) != nullptr)
        continue;
      for (const auto& [key, choice] : wqclient::ppdChoicesOf(session_.ppd(), option))
        if (!checkChoice(
                "the lpoptions default " + option.first + "=" + option.second + " refused: ", key,
                choice))
          return false;
    }
    return true;
  }

  // One choice that reaches the job other than by a pick, checked as a pick of it.
  bool checkChoice(const std::string& refused, const std::string& key, const std::string& choice) {
    using Kind = wqdialog::PickAnswer::Kind;
    for (int round = 0;; ++round) {
      const wqdialog::PickAnswer answer = wqdialog::answerPick(session_, key, &choice);
      if (answer.kind == Kind::kNotShown) return checkOutsideChoice(refused, key, choice);
      if (answer.kind == Kind::kShown || answer.kind == Kind::kFree) return true;
      if (answer.kind == Kind::kNotOffered) {
        error_ = refused + answer.error;
        return false;
      }
      if (!options_.resolve || answer.causes.empty() || round == kResolveRounds) {
        error_ = refused + answer.key + "=" + answer.choice +
                 (answer.causes.empty() ? " is disabled: it conflicts with a current choice"
                                        : " conflicts with " + wqdialog::describeCauses(
                                                                   session_.ppd(), answer.causes));
        return false;
      }
      std::string reason;
      for (const wqdialog::Cause& cause : answer.causes) {
        const std::string to = wqdialog::resolvingChoice(session_, answer.key, cause);
        if (to.empty() || !wqdialog::moveCause(session_, cause, to, &reason)) {
          error_ = refused + "moving " + cause.text + " was refused" +
                   (reason.empty() ? "" : ": " + reason);
          return false;
        }
      }
      reportJobOptionMoves(
          watch_->collect(),
          {answer.key, answer.choice, wqdialog::choiceText(session_, answer.key, answer.choice),
           session_.panes()[answer.pane].title});
    }
  }

  // A choice of an option no pane shows (the duplex mode, the paper, another PPD option) is made
  // for a moment as the printing system makes it: what the panes' constraints move for it is
  // what it rules out. Refused with those, or with --resolve they stay moved; the choice itself
  // is put back, for this job only.
  bool checkOutsideChoice(const std::string& refused, const std::string& key,
                          const std::string& choice) {
    reportMoves(newMoves());
    const wqdialog::Cause wanted{key, choice, wqdialog::choiceText(session_, key, choice),
                                 std::nullopt};
    std::vector<Move> moves;
    {
      std::string reason;
      wqdialog::OutsideChoice trial(session_, key, choice, &reason);
      if (!trial.made()) return true;
      moves = watch_->collect();
      if (!moves.empty() && !options_.resolve) {
        std::vector<wqdialog::Cause> causes;
        std::vector<NSView*> views;
        for (const LoadedPane& pane : session_.panes()) views.push_back(pane.view);
        for (const Move& move : moves) {
          const wqdialog::BoundControl shown = wqdialog::findBoundControl(views, move.key);
          causes.push_back({move.key, move.from,
                            wqdialog::choiceText(session_, move.key, move.from),
                            shown.control != nullptr
                                ? std::optional<std::string>(session_.panes()[shown.root].title)
                                : std::nullopt});
        }
        error_ = refused + key + "=" + choice + " conflicts with " +
                 wqdialog::describeCauses(session_.ppd(), causes);
        return false;
      }
    }
    for (Move& move : watch_->collect()) moves.push_back(std::move(move));
    reportJobOptionMoves(std::move(moves), wanted);
    return true;
  }

  // Moves made for a job option's value, which the panes never see: it is their cause, and
  // what moved is remembered as the run's change.
  void reportJobOptionMoves(std::vector<Move> moves, const wqdialog::Cause& wanted) {
    if (moves.empty()) return;
    jobOptionsMovedChoices_ = true;
    for (Move& move : moves)
      if (move.causes.empty() || move.causes.front().key == move.key) move.causes = {wanted};
    reportMoves(std::move(moves));
  }

  // --forget: the queue's remembered choices go before the panes are made, so that they start
  // from the defaults (the PPD's, under the queue's lpoptions).
  bool forgetQueue() {
    if (!options_.forget) return true;
    CFTypeRef store = nullptr;
    if (PMPrintSettingsGetValue(session_.settings(), WQMakeConstantString(kQVSettingsRootKey),
                                &store) != kPMNoError ||
        CFGetTypeID(store) != CFDictionaryGetTypeID()) {
      forgetQueuePrintSettings(session_.printSettingsDictionary());
      return true;
    }
    wq::OwnedRef<CFStringRef> queue(WQStringCreateWithUTF8(session_.queue()));
    auto* queues = const_cast<CFMutableDictionaryRef>(static_cast<CFDictionaryRef>(store));
    if (queue) CFDictionaryRemoveValue(queues, queue.get());
    forgetQueuePrintSettings(session_.printSettingsDictionary());
    return true;
  }

  // --presets and --delete-preset act on the presets file alone: no printer is opened.
  int managePresets() {
    if (!openPresets()) return failed();
    if (!options_.deletePreset.empty()) {
      std::string warning;
      const bool removed = presets_.remove(options_.deletePreset, &warning, &error_);
      if (!warning.empty()) warn(warning);
      if (!removed) return failed();
      err_ << "wqprint: preset \"" << options_.deletePreset << "\" deleted\n";
    }
    if (options_.listPresets)
      for (const std::string& name : presets_.names()) out_ << name << "\n";
    return kExitSuccess;
  }

  bool applyPreset() {
    if (options_.preset.empty()) return true;
    PresetFromQueue from;
    from.fromQueue = options_.fromQueue;
    from.offered = [this](const std::string& key, const std::string& choice) {
      return wqclient::ppdOffers(session_.ppd(), key, choice);
    };
    if (!openPresets() ||
        !presets_.apply(options_.preset, session_.queue(), session_.settings(), &error_, &from))
      return false;
    if (options_.fromQueue.empty() && !from.fromQueue.empty())
      warn("preset \"" + options_.preset + "\" was saved on queue \"" + from.fromQueue +
           "\": its choices for that queue are used");
    for (const std::string& skipped : from.skipped)
      warn("preset \"" + options_.preset + "\" from queue \"" + from.fromQueue + "\": " + skipped +
           " is not offered by this printer; skipped");
    // The preset's choices are the user's: those the panes' constraints move as they restore
    // them are said, with what rules each out, as for any other way to a choice.
    wq::OwnedRef<CFPropertyListRef> asked =
        wqclient::copyPropertyList(session_.printSettingsDictionary());
    session_.restoreAll();
    watch_->look();
    reportMoves(wqdialog::movedStartingChoices(
        session_,
        wqdialog::storedChoices(static_cast<CFDictionaryRef>(asked.get()), session_.queue()),
        false));
    reportMoves(newMoves());
    return true;
  }

  bool applyHostEvents() {
    if (options_.duplex != 0) {
      setDuplexMode(session_, options_.duplex);
      reportMoves(newMoves());
    }
    if (!options_.paper.empty()) {
      if (!setDestinationPaper(session_, options_.paper, &error_)) return false;
      reportMoves(newMoves());
    }
    return true;
  }

  // A pick, resolving its conflicts first when --resolve asks for it.
  bool pick(const std::string& key, const std::string& choice, std::string* error) {
    return options_.resolve
               ? wqdialog::setOptionResolving(session_, key, choice, &unshownMoves_, error)
               : setOption(session_, key, choice, error);
  }
  // The moves since the last look: the resolved causes on no pane, then what the panes show.
  std::vector<Move> newMoves(const std::set<std::string>& picked = {}) {
    std::vector<Move> moves = std::move(unshownMoves_);
    unshownMoves_.clear();
    for (Move& move : watch_->collect(picked)) moves.push_back(std::move(move));
    return moves;
  }

  bool applyActions() {
    for (const HostAction& action : options_.actions) {
      const std::string& key = action.option.key;
      const std::string& choice = action.option.choice;
      if (action.kind == HostAction::Kind::kSet) {
        std::string reason;
        if (!pick(key, choice, &reason)) {
          error_ = "--set " + key + "=" + choice + " refused: " + reason + settingHint(key, false);
          return false;
        }
      } else {
        std::string message;
        const ChangeOutcome outcome = changeOption(session_, key, choice, &message);
        if (outcome == ChangeOutcome::kRefused) {
          error_ = "--changed " + key + "=" + choice + " refused: " + message;
          return false;
        }
        if (outcome == ChangeOutcome::kMarkedOnly) warn(message);
      }
      reportMoves(newMoves({key}));
    }
    return true;
  }

  // The panes save their values into the print settings first, as for a dialog's preset.
  bool savePresetNamed(const std::string& name, std::string* error) {
    if (!openPresets()) {
      *error = error_;
      return false;
    }
    std::string warning;
    const bool saved = printer_.savePreset(presets_, name, &warning, error);
    if (!warning.empty()) warn(warning);
    return saved;
  }
  bool savePreset() {
    if (options_.savePreset.empty()) return true;
    if (!savePresetNamed(options_.savePreset, &error_)) return false;
    err_ << "wqprint: preset \"" << options_.savePreset << "\" saved for queue \""
         << session_.queue() << "\"\n";
    return true;
  }

  // --make-default: the queue's current choices become the user's lpoptions defaults for it, so
  // that lp and every other application print with them.
  bool makeDefault() {
    if (!options_.makeDefault) return true;
    // --uri names a printer no scheduler queue stands for.
    if (!printer_.onServer() || !options_.uri.empty()) {
      error_ = "--make-default stores lpoptions defaults of a CUPS queue: use -d QUEUE";
      return false;
    }
    std::vector<JobOption> choices;
    TopLevelSnapshot snapshot(session_.settings());
    session_.printAll();
    for (const JobOption& option : topLevelStringEntries(session_.settings()))
      if (ppdFindOption(session_.ppd(), option.first.c_str()) != nullptr) choices.push_back(option);
    snapshot.restore();
    // Only what differs from what the queue prints without the user's lpoptions is theirs.
    const wqclient::DefaultsChange change =
        wqclient::defaultsChange(choices, printer_.ppdDefaults(), printer_.destination().options);
    if (!wqclient::storeUserDefaults(printer_.destination(), change.stored, &error_,
                                     change.removed))
      return false;
    err_ << "wqprint: " << change.stored.size()
         << " choice(s) stored as the lpoptions defaults of \""
         << printer_.destination().identifier() << "\"";
    if (!change.removed.empty())
      err_ << ", " << change.removed.size() << " that no longer differ removed";
    err_ << "\n";
    return true;
  }

  // The options a job would get now: shouldPrint on every pane, the options read, then the
  // panes' job-time copies taken back out of the settings that are remembered.
  std::vector<JobOption> jobOptions() {
    return printer_.jobOptions(options_.jobOptions, lpFlagOptions());
  }

  // lp prints standard input when no file is named and something is piped in; a look or an
  // action reads no job from it.
  bool readsPipedInput() const {
    return paths_.inputIsPipe && printer_.onServer() && !isLookOrAction(options_);
  }

  // The job options that lp's own flags (-n, -P, -q) give, after and over the -o texts: each a
  // name and its value, never text for cupsParseOptions to split.
  std::vector<JobOption> lpFlagOptions() const {
    std::vector<JobOption> pairs;
    if (options_.copies > 0) pairs.emplace_back("copies", std::to_string(options_.copies));
    if (!options_.pages.empty()) pairs.emplace_back("page-ranges", options_.pages);
    if (options_.priority > 0)
      pairs.emplace_back("job-priority", std::to_string(options_.priority));
    return pairs;
  }

  // Standard input, spooled whole into a temporary file that the job is printed from.
  bool spoolStandardInput(std::string* path, std::string* error) {
    // Named twice, standard input has nothing left the second time.
    if (!spool_.path().empty()) {
      *error = "standard input is empty (nothing was printed)";
      return false;
    }
    const int spoolFd = spool_.create(spoolFolder(), error);
    if (spoolFd < 0) return false;
    const std::string& name = spool_.path();
    // Written through a second descriptor: the spool's own keeps the file locked to the end.
    const int fd = dup(spoolFd);
    FILE* file = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    char buffer[65536];
    size_t total = 0;
    while (in_.read(buffer, sizeof buffer) || in_.gcount() > 0) {
      const size_t n = static_cast<size_t>(in_.gcount());
      total += n;
      if (file == nullptr || std::fwrite(buffer, 1, n, file) != n) break;
    }
    const bool written = file != nullptr && !in_.bad() && std::fflush(file) == 0 &&
                         !std::ferror(file) && (in_.eof() || in_.good());
    if (file != nullptr)
      std::fclose(file);
    else if (fd >= 0)
      close(fd);
    if (!written) {
      *error = "cannot spool standard input to \"" + name + "\" (nothing was printed)";
      return false;
    }
    if (total == 0) {
      *error = "standard input is empty (nothing was printed)";
      return false;
    }
    *path = name;
    return true;
  }

  // Prints files on the queue, as lp does; the panes' shouldPrint comes first.
  bool printFiles(const std::vector<std::string>& named, std::string* report, std::string* error) {
    // Spool files of runs that were killed outright go once nobody holds them.
    if (!options_.dryRun && printer_.onServer()) removeLeftoverSpools(spoolFolder());
    std::vector<std::string> files = named;
    for (std::string& file : files) {
      if (file == kStandardInputFile && !options_.dryRun && printer_.onServer() &&
          !spoolStandardInput(&file, error))
        return false;
      if (file != kStandardInputFile && !readableFile(file, error)) return false;
    }
    const std::vector<JobOption> options = jobOptions();
    if (options_.dryRun) {
      *report = formatJobOptions(options);
      return true;
    }
    if (!printer_.onServer()) {
      *error = "printing needs a CUPS queue: use -d QUEUE (or --dry-run to see the job options)";
      return false;
    }
    // Printing remembers the choices first (a file that cannot be written is a warning, and
    // the job goes out as chosen).
    wqclient::RunActs acts = lookingActs();
    acts.printed = true;
    saveSettingsOrWarn(acts);
    std::string title = options_.title;
    if (title.empty())
      title = named.front() == kStandardInputFile
                  ? "(stdin)"
                  : std::filesystem::path(named.front()).filename().string();
    if (!printer_.submit(files, title, options, report, error)) return false;
    submitted_.push_back(report->substr(0, report->find('\n')));
    return true;
  }

  bool renderPictures(std::string* output) {
    std::error_code ec;
    std::filesystem::create_directories(options_.renderDir, ec);
    if (ec) {
      error_ = "cannot make the folder \"" + options_.renderDir + "\": " + ec.message();
      return false;
    }
    for (size_t i = 0; i < session_.panes().size(); ++i) {
      session_.bringUp(i);
      const LoadedPane& pane = session_.panes()[i];
      const std::string path =
          (std::filesystem::path(options_.renderDir) / pictureFileName(i, paneName(pane))).string();
      const bool drawn = renderPanePNG(pane, path, &error_);
      if (!drawn) break;
      *output += path + "\n";
    }
    releasePictureCaches();
    return error_.empty();
  }

  // --explain: one line for each KEY or KEY=CHOICE.
  bool explain(std::string* output) {
    for (const std::string& asked : options_.explain) {
      const size_t equals = asked.find('=');
      const std::string key = asked.substr(0, equals);
      const std::string choice = equals == std::string::npos ? "" : asked.substr(equals + 1);
      std::string line, reason;
      if (!explainChoice(session_, key, equals == std::string::npos ? nullptr : &choice, &line,
                         &reason)) {
        error_ = "--explain " + asked + ": " + reason;
        return false;
      }
      *output += line + "\n";
    }
    return true;
  }

  // --preview: the sheet as the driver prints it, drawn into the file; nothing on standard
  // output. The filters read the PPD from a file: a queue's is fetched again for them.
  bool previewSheet() {
    wqclient::PreviewRequest request;
    request.document = files_.empty() ? std::string() : files_.front();
    if (request.document == kStandardInputFile) {
      error_ = "--preview draws a named file (or the sample document), not standard input";
      return false;
    }
    request.options = jobOptions();
    request.sheet = options_.sheet > 0 ? options_.sheet : 1;
    std::string fetched;
    if (!printer_.destination().printerURI.empty()) {
      // The application's printer: its own PPD, as the panes show it.
      wqclient::ApplicationPrinter application;
      if (!wqclient::askApplicationPrinter(printer_.destination().printerURI, &application,
                                           &error_))
        return false;
      fetched = application.ppdPath;
    } else if (printer_.onServer() &&
               !wqclient::fetchQueuePPD(printer_.destination().name, &fetched, &error_)) {
      return false;
    }
    request.ppdPath = printer_.onServer() ? fetched : options_.ppdPath;
    wqclient::PreviewResult result;
    std::string error;
    const bool drawn = wqclient::renderPreview(request, &result, &error);
    if (!fetched.empty()) unlink(fetched.c_str());
    if (!drawn) {
      error_ = "--preview: " + error;
      return false;
    }
    return wqclient::writeFileInPlaceOf(options_.previewPath, result.png, &error_);
  }

  bool produceOutput(std::string* output) {
    if (!options_.previewPath.empty()) return previewSheet();
    if (!files_.empty()) return printFiles(files_, output, &error_);
    if (!options_.explain.empty()) return explain(output);
    if (!options_.renderDir.empty()) return renderPictures(output);
    if (options_.json) {
      TopLevelSnapshot snapshot(session_.settings());
      if (options_.print) session_.printAll();
      nlohmann::ordered_json document = sessionToJson(session_, log_.messages());
      reportMoves(newMoves());
      document["moves"] = movesToJson(moves_);
      *output = dumpJson(document);
      snapshot.restore();
    } else if (options_.print) {
      *output = formatJobOptions(jobOptions());
    } else if (!options_.savePreset.empty() || options_.makeDefault) {
      // An action says what it did in its one line (savePreset, makeDefault), nothing more.
    } else {
      *output = renderSessionText(session_, log_.messages());
    }
    return true;
  }

  void interactive() {
    SessionHooks hooks;
    hooks.print = [this](const std::vector<std::string>& files, std::string* report,
                         std::string* error) {
      if (std::find(files.begin(), files.end(), kStandardInputFile) != files.end()) {
        *error = "standard input carries this session's commands; name a file to print";
        return false;
      }
      return printFiles(files, report, error);
    };
    hooks.savePreset = [this](const std::string& name, std::string* error) {
      return validPresetName(name, error) && savePresetNamed(name, error);
    };
    hooks.jobOptions = [this] { return formatJobOptions(jobOptions()); };
    hooks.pick = [this](const std::string& key, const std::string& choice, std::string* error) {
      return pick(key, choice, error);
    };
    hooks.moves = [this](const std::set<std::string>& picked) {
      std::vector<std::string> lines;
      for (const Move& move : newMoves(picked))
        lines.push_back(wqdialog::describeMove(session_.ppd(), move));
      return lines;
    };
    hooks.changed = [this] { noteQueueChanged(); };
    hooks.save = [this](std::string* error) {
      if (memory_.file().path.empty()) {
        *error = "there is no settings file to remember in: set HOME or give --settings FILE";
        return false;
      }
      wqclient::RunActs acts;
      acts.remember = true;
      if (saveSettings(acts)) return true;
      *error = error_;
      error_.clear();
      return false;
    };
    hooks.unremembered = [this] { return printer_.unrememberedChoices(); };
    hooks.savedAtEnd = wqclient::remembers(memory_.file(), lookingActs());
    runInteractiveSession(session_, hooks, log_.messages(), in_, out_, prompt_);
  }

  // What this run does for the remembering rule when it prints nothing: --forget, --remember.
  wqclient::RunActs lookingActs() const {
    wqclient::RunActs acts;
    acts.forget = options_.forget;
    acts.remember = options_.remember;
    return acts;
  }

  // For runs that have printed or will print: a settings file that cannot be written is a
  // warning, and the job goes (or went) out as chosen.
  void saveSettingsOrWarn(const wqclient::RunActs& acts) {
    if (!saveSettings(acts)) warn(error_ + " (the choices of this run are not remembered)");
    error_.clear();
  }

  // Merges what this run changed into the settings file as it is now (other runs may have saved
  // since this one read it), when the remembering rule lets these acts write it; a run that
  // changed nothing writes nothing. A read-only file is left and warned about.
  bool saveSettings(const wqclient::RunActs& acts) {
    std::string warning;
    const SaveResult result =
        printer_.remember(memory_, !changes_.queues.empty(), acts, &warning, &error_);
    if (!warning.empty()) warn(warning);
    if (result != SaveResult::kReadOnly) return result == SaveResult::kSaved;
    warn(error_ + " (the choices of this run are not remembered)");
    error_.clear();
    return true;
  }

  const HostOptions& options_;
  const ProgramPaths& paths_;
  std::istream& in_;
  std::ostream& out_;
  std::ostream& err_;
  bool prompt_;
  // Declared before the session so that it outlives the panes' teardown messages.
  wq::LogCapture log_{false};
  wqclient::QueueMemory memory_;  // the remembered settings, read when the printer is open
  wqclient::PrinterSession printer_;
  DialogSession& session_ = printer_.dialog();
  std::optional<wqdialog::MoveWatch> watch_;  // made once the panes are
  std::vector<Move> moves_;                   // every move reported, in order
  std::vector<Move> unshownMoves_;            // resolved causes on no pane, not yet reported
  PresetStore presets_;
  bool presetsOpen_ = false;
  // A moved cause can bring in another: how many times an -o check moves causes at most.
  static constexpr int kResolveRounds = 4;
  bool jobOptionsMovedChoices_ = false;  // --resolve moved choices for an -o option: save them
  std::vector<std::string> files_;       // the named files, or standard input when piped
  StdinSpool spool_;  // standard input spooled for a job; removed when the run ends
  std::vector<std::string> submitted_;  // "request id is ..." of every job this run submitted
  wqclient::RunChanges changes_;        // what this run changed of its own, and so saves
  std::string error_;
};

}  // namespace

int runWqprint(const std::vector<std::string>& args, const ProgramPaths& paths, std::istream& in,
               std::ostream& out, std::ostream& err, bool interactivePrompt) {
  HostOptions options;
  std::string error;
  if (!parseHostOptions(args, &options, &error)) {
    err << "wqprint: " << error << "\n";
    return kExitUsage;
  }
  error = closedStreamProblem(options, paths.closed);
  if (!error.empty()) {
    err << "wqprint: " << error << "\n";
    return kExitFailure;
  }
  if (options.gui) return launchWindow(options, paths, out, err);
  if (options.help || options.version) {
    out << (options.help ? hostUsage() : hostVersion());
    std::string reason;
    if (flushOutput(out, &reason)) return kExitSuccess;
    err << "wqprint: cannot write standard output: " << reason << "\n";
    return kExitFailure;
  }
  Program program(options, paths, in, out, err, interactivePrompt);
  return program.run();
}

}  // namespace wqhost
