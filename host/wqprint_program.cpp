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
#include "job_options.h"
#include "json_rendering.h"
#include "option_names.h"
#include "options.h"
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
using wqclient::storeUserDefaults;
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
      saveSettingsOrWarn();
      return finish(kExitSuccess);
    }
    if (files_.empty() && readsPipedInput()) files_.push_back(kStandardInputFile);
    std::string output;
    // A job is submitted only once the settings are saved (or the save is found impossible
    // and said so): the job then carries what is remembered, and nothing happens after it.
    if (!files_.empty() && !options_.dryRun && options_.previewPath.empty()) {
      saveSettingsOrWarn();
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
    if (!saveSettings()) return failed();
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
    request.printer = {options_.ppdPath, options_.queue, options_.destination};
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
    // A remembered value no control can show is carried as what the control shows.
    watch_.emplace(session_);
    reportMoves(newMoves());
    return true;
  }

  // The run's own changes, which alone are written back: a --set, --changed, --paper, --duplex,
  // --preset or --forget, or a change made in the terminal session (SessionHooks::changed). A
  // new option that changes the queue's choices belongs in noteCommandLineChanges.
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
                              (printer_.onServer() ? "the scheduler takes" : "CUPS knows");
        const std::string nearest = nearestName(name, keywords);
        if (!nearest.empty()) message += "; did you mean " + nearest + "?";
        warn(message);
      }
    }
    return true;
  }

  // An -o option of the PPD whose control a pane shows is checked as a pick of it would be,
  // against the choices the run ends with: refused when the control does not offer the value or
  // current choices rule it out; with --resolve those causes move first (each move reported).
  // An IPP attribute that the scheduler turns into PPD choices (finishings, media-type) is
  // checked as the picks of those choices, and refused when the PPD has none for it.
  // The value itself is for this job only and never reaches the panes.
  bool checkJobOptionChoices() {
    std::vector<NSView*> views;
    for (const LoadedPane& pane : session_.panes()) views.push_back(pane.view);
    for (const std::string& text : options_.jobOptions) {
      std::vector<JobOption> parsed;
      std::string ignored;
      parseJobOptionText(text, &parsed, &ignored);
      std::vector<JobOptionPick> picks;
      if (!picksForJobOptions(session_.ppd(), parsed, &picks, &error_)) return false;
      for (const auto& [key, value, refused] : picks) {
        if (ppdFindOption(session_.ppd(), key.c_str()) == nullptr) continue;
        const wqdialog::BoundControl found = wqdialog::findBoundControl(views, key);
        if (found.control == nullptr) continue;  // no pane shows it: the job takes it as given
        std::string reason;
        if (!wqdialog::offersChoice(found.control, key, value, &reason)) {
          error_ = refused + reason;
          return false;
        }
        for (int round = 0; round < kResolveRounds; ++round) {
          session_.bringUp(found.root);
          const wqdialog::BoundControl shown = wqdialog::findBoundControl(views, key);
          if (shown.control == nullptr || !wqdialog::ruledOut(shown.control, value)) break;
          const bool box = dynamic_cast<const NSButton*>(shown.control) != nullptr;
          const std::vector<wqdialog::Cause> causes =
              box ? wqdialog::causesOf(session_, key, nullptr)
                  : wqdialog::causesAgainst(session_, key, value);
          if (!options_.resolve || causes.empty()) {
            error_ = refused + key + "=" + value +
                     (causes.empty()
                          ? " is disabled: it conflicts with a current choice"
                          : " conflicts with " + wqdialog::describeCauses(session_.ppd(), causes));
            return false;
          }
          jobOptionsMovedChoices_ = true;
          for (const wqdialog::Cause& cause : causes) {
            const std::string to = wqdialog::resolvingChoice(session_, key, cause);
            if (to.empty() || !wqdialog::moveCause(session_, cause, to, &reason)) {
              error_ = refused + "moving " + cause.text + " was refused" +
                       (reason.empty() ? "" : ": " + reason);
              return false;
            }
          }
          // What moved did so for this job's value, which the panes never see.
          std::vector<Move> moves = watch_->collect();
          const wqdialog::Cause wanted{key, value, wqdialog::choiceText(session_.ppd(), key, value),
                                       session_.panes()[found.root].title};
          for (Move& move : moves)
            if (move.causes.empty()) move.causes.push_back(wanted);
          reportMoves(std::move(moves));
        }
      }
    }
    return true;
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

  // Whether the current PPD offers exactly this choice of this option.
  bool offers(const std::string& key, const std::string& choice) const {
    ppd_option_t* option = ppdFindOption(session_.ppd(), key.c_str());
    if (option == nullptr) return false;
    for (int i = 0; i < option->num_choices; ++i)
      if (choice == option->choices[i].choice) return true;
    return false;
  }

  bool applyPreset() {
    if (options_.preset.empty()) return true;
    PresetFromQueue from;
    from.fromQueue = options_.fromQueue;
    from.offered = [this](const std::string& key, const std::string& choice) {
      return offers(key, choice);
    };
    if (!openPresets() || !presets_.apply(options_.preset, session_.queue(), session_.settings(),
                                          &error_, options_.fromQueue.empty() ? nullptr : &from))
      return false;
    for (const std::string& skipped : from.skipped)
      warn("preset \"" + options_.preset + "\" from queue \"" + from.fromQueue + "\": " + skipped +
           " is not offered by this printer; skipped");
    session_.restoreAll();
    // The preset's choices are the user's; only what cannot be shown of them moves.
    watch_->look();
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
          error_ = "--set " + key + "=" + choice + " refused: " + reason;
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
    return options_.savePreset.empty() || savePresetNamed(options_.savePreset, &error_);
  }

  // --make-default: the queue's current choices become the user's lpoptions defaults for it, so
  // that lp and every other application print with them.
  bool makeDefault() {
    if (!options_.makeDefault) return true;
    if (!printer_.onServer()) {
      error_ = "--make-default stores lpoptions defaults of a CUPS queue: use -d QUEUE";
      return false;
    }
    std::vector<JobOption> choices;
    TopLevelSnapshot snapshot(session_.settings());
    session_.printAll();
    for (const JobOption& option : topLevelStringEntries(session_.settings()))
      if (ppdFindOption(session_.ppd(), option.first.c_str()) != nullptr) choices.push_back(option);
    snapshot.restore();
    if (!storeUserDefaults(printer_.destination(), choices, &error_)) return false;
    err_ << "wqprint: " << choices.size() << " choice(s) stored as the lpoptions defaults of \""
         << printer_.destination().identifier() << "\"\n";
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
    if (printer_.onServer() &&
        !wqclient::fetchQueuePPD(printer_.destination().name, &fetched, &error_))
      return false;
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
    runInteractiveSession(session_, hooks, log_.messages(), in_, out_, prompt_);
  }

  // For runs that have printed or will print: a settings file that cannot be written is a
  // warning, and the job goes (or went) out as chosen.
  void saveSettingsOrWarn() {
    if (!saveSettings()) warn(error_ + " (the choices of this run are not remembered)");
    error_.clear();
  }

  // Merges what this run changed into the settings file as it is now (other runs may have saved
  // since this one read it); a run that changed nothing writes nothing. A read-only file is left
  // and warned about.
  bool saveSettings() {
    std::string warning;
    const SaveResult result =
        printer_.remember(memory_, !changes_.queues.empty(), &warning, &error_);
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
