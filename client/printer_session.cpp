// The printer sequence shared by every front end.
#include "printer_session.h"

#include "host_events.h"
#include "queue_entries.h"
#include "server_check.h"
#include "sheet_choices.h"

namespace wqclient {

// Opens in a fixed order, each step relying on the one before: the queue name exists only once the
// printer is open, the remembered choices are looked up by that name, and the panes read those
// choices when they are made. The first failure returns at once and leaves the later steps undone.
bool PrinterSession::open(const OpenRequest& request, QueueMemory& memory,
                          std::vector<std::string>* warnings, std::string* error) {
  // Records the step and gives the false that open returns, so that failedStep always matches the
  // exit taken.
  auto fail = [this](OpenStep step) {
    failed_ = step;
    return false;
  };
  if (request.printer.ppdPath.empty() && request.printer.uri.empty()) {  // a scheduler's printer
    const std::string timeout = serverTimeoutWarning();
    if (!timeout.empty()) warnings->push_back(timeout);
    if (!checkServer(error)) return fail(OpenStep::kServer);
  }
  if (!openPrinter(request.printer, dialog_, &dest_, &onServer_, error, &ppdDefaults_))
    return fail(OpenStep::kPrinter);
  std::string warning;
  if (!memory.load(&warning, error)) return fail(OpenStep::kSettings);
  if (!warning.empty()) warnings->push_back(warning);
  dialog_.setPrintSettings(memory.settingsFor(dialog_.queue()));
  // A remembered paper is the printer's paper again, as --paper makes it: the page format's and
  // the PPD's mark, which the panes' constraints read. One this PPD lacks leaves its default.
  if (CFDictionaryContainsKey(dialog_.printSettingsDictionary(),
                              CFSTR(kPMDestinationPaperNameKey))) {
    std::string ignored;
    wqdialog::setDestinationPaper(dialog_, wqdialog::destinationPaper(dialog_), &ignored);
  }
  if (request.beforePanes && !request.beforePanes(dialog_, error)) return fail(OpenStep::kFrontEnd);
  // Copied before the bundles load, because the panes' constraints may change the live dictionary;
  // movedAtOpen needs the choices as they were.
  if (CFDictionaryRef remembered =
          wqdialog::storedChoices(dialog_.printSettingsDictionary(), dialog_.queue()))
    startingChoices_ = copyPropertyList(remembered);
  if (!loadPaneBundles(dialog_, request.pluginDir, request.buildPluginDir, warnings, error))
    return fail(OpenStep::kBundles);
  // Taken after the panes are made, so that what they moved while opening does not count as an
  // unremembered change.
  remembered_ = copyPropertyList(dialog_.printSettingsDictionary());
  return true;
}

bool PrinterSession::savePreset(PresetStore& presets, const std::string& name, std::string* warning,
                                std::string* error) {
  // The panes' values must be in the print settings before the store reads them.
  dialog_.saveAll();
  return presets.save(name, dialog_.settings(), dialog_.queue(), warning, error);
}

std::vector<JobOption> PrinterSession::jobOptions(const std::vector<std::string>& userOptions,
                                                  const std::vector<JobOption>& userPairs) {
  return currentJobOptions(dialog_, userOptions, dest_, userPairs);
}

void PrinterSession::keepChoices(QueueMemory& memory) const {
  memory.keep(dialog_.printSettingsDictionary(), dialog_.queue());
}

SaveResult PrinterSession::remember(QueueMemory& memory, bool changed, const RunActs& acts,
                                    std::string* warning, std::string* error) {
  if (changed) keepChoices(memory);
  // Here remembered_ stays as it was, so unrememberedChoices goes on counting what was not
  // written.
  if (!remembers(memory.file(), acts)) return SaveResult::kSaved;
  const SaveResult result = memory.save(warning, error);
  // Only a successful save moves the baseline; after a failed one the changes still count as
  // unremembered.
  if (result == SaveResult::kSaved)
    remembered_ = copyPropertyList(dialog_.printSettingsDictionary());
  return result;
}

std::vector<wqdialog::Move> PrinterSession::movedAtOpen() {
  return wqdialog::movedStartingChoices(dialog_,
                                        static_cast<CFDictionaryRef>(startingChoices_.get()));
}

size_t PrinterSession::unrememberedChoices() const {
  // Null until open has passed its last step: there is nothing to compare with yet.
  if (!remembered_) return 0;
  return differingQueueChoices(static_cast<CFDictionaryRef>(remembered_.get()),
                               dialog_.printSettingsDictionary(), dialog_.queue());
}

bool PrinterSession::submit(const std::vector<std::string>& files, const std::string& title,
                            const std::vector<JobOption>& options, std::string* report,
                            std::string* error) {
  // The job gets exactly the options handed in; they are not worked out again from the panes here.
  return submitFiles(dialog_, dest_, files, title, options, report, error);
}

}  // namespace wqclient
