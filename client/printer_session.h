// The sequence every front end of the print dialog runs on a printer, in one place: open the
// printer (its PPD with the user's and the queue's lpoptions defaults laid over the PPD's), take
// the remembered choices, load the pane bundles, then let the user act, then save by the
// remembering rule (QueueMemory) and submit. A front end supplies only what it shows and asks:
// which printer, where the bundles are, its own change before the panes are made, and the
// user's acts on the dialog in between. What the sequence has to say comes back as data: the
// warnings as texts, the failure as *error; the front end words and prints them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "choice_moves.h"
#include "cups_access.h"
#include "dialog_session.h"
#include "dialog_steps.h"
#include "job_options.h"
#include "presets.h"
#include "queue_memory.h"

namespace wqclient {

// What a front end asks to open.
struct OpenRequest {
  PrinterRequest printer;
  std::string pluginDir;       // --plugins DIR (empty: the usual search)
  std::string buildPluginDir;  // the build tree's bundles
  // Run once the remembered choices are in the print settings and before any pane is made (the
  // panes read them when they are made); null for none. False with *error stops the opening.
  std::function<bool(wqdialog::DialogSession& session, std::string* error)> beforePanes;
};

// The step of PrinterSession::open that failed, so that a front end can word it its own way.
enum class OpenStep {
  kNone,
  kServer,    // the scheduler cannot be reached or does not answer (checkServer)
  kPrinter,   // the destination, its PPD or the PPD file
  kSettings,  // the settings file
  kFrontEnd,  // OpenRequest::beforePanes
  kBundles,   // no bundle, or no pane for this printer
};

class PrinterSession {
 public:
  PrinterSession() = default;
  PrinterSession(const PrinterSession&) = delete;
  PrinterSession& operator=(const PrinterSession&) = delete;

  // The steps before the user acts, in order: the printer, the memory's file (read now unless it
  // was already), the remembered choices of the printer's queue (a remembered paper made the
  // printer's paper, as --paper makes it), request.beforePanes, the pane bundles. A bundle that cannot be used or a damaged settings file set aside adds a line to
  // *warnings. False with *error at the first step that fails (failedStep).
  bool open(const OpenRequest& request, QueueMemory& memory, std::vector<std::string>* warnings,
            std::string* error);
  OpenStep failedStep() const { return failed_; }
  // The remembered or default choices (lpoptions, the PPD's) the panes' constraint pass moved
  // when they were made, each with what rules it out: the front end reports them.
  std::vector<wqdialog::Move> movedAtOpen();

  wqdialog::DialogSession& dialog() { return dialog_; }
  const wqdialog::DialogSession& dialog() const { return dialog_; }
  const std::string& queue() const { return dialog_.queue(); }
  // The scheduler's destination of the printer (empty for a PPD file), and whether there is one,
  // so that jobs can be submitted.
  const Destination& destination() const { return dest_; }
  // The PPD's own defaults, before the user's lpoptions: what the queue prints without them.
  const std::vector<JobOption>& ppdDefaults() const { return ppdDefaults_; }
  bool onServer() const { return onServer_; }

  // The panes save their values into the print settings, and they are stored as preset `name`,
  // as a print dialog saves a preset. *warning when a damaged presets file had to be set aside.
  bool savePreset(PresetStore& presets, const std::string& name, std::string* warning,
                  std::string* error);

  // The options a job would get now (currentJobOptions), `userOptions` as lp takes them over
  // the panes', the destination's defaults under them.
  std::vector<JobOption> jobOptions(const std::vector<std::string>& userOptions,
                                    const std::vector<JobOption>& userPairs = {});

  // Lays this session's choices into `memory`: the user changed them.
  void keepChoices(QueueMemory& memory) const;
  // Saves by the remembering rule (remembers): this session's choices kept first when
  // `changed`, then, when the run's acts let the file take them, every kept queue merged into
  // the file (QueueMemory::save). Before a job is submitted, so that the job carries what is
  // remembered. kSaved when the rule writes nothing.
  SaveResult remember(QueueMemory& memory, bool changed, const RunActs& acts, std::string* warning,
                      std::string* error);

  // How many of the queue's choices differ from what was last remembered (or read when the
  // printer was opened): what leaving now without saving would lose.
  size_t unrememberedChoices() const;

  // Submits `files` as one job with `options`; *report is lp's line.
  bool submit(const std::vector<std::string>& files, const std::string& title,
              const std::vector<JobOption>& options, std::string* report, std::string* error);

 private:
  wqdialog::DialogSession dialog_;
  Destination dest_;
  bool onServer_ = false;
  std::vector<JobOption> ppdDefaults_;
  OpenStep failed_ = OpenStep::kNone;
  // The queue's remembered choices as they were before the panes were made (null: none).
  wq::OwnedRef<CFPropertyListRef> startingChoices_;
  // The live settings as they were last remembered, or as the panes first showed them.
  wq::OwnedRef<CFPropertyListRef> remembered_;
};

}  // namespace wqclient
