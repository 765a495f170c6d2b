// Opening the printer, the remembered settings and the pane bundles; a job's options and its
// submission.
#include "dialog_steps.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "cups_access.h"
#include "plugin_search.h"
#include "ppd_loading.h"
#include "print_copy.h"
#include "settings_file.h"
#include "settings_location.h"

namespace wqhost {

// Takes a print request from opening the printer to submitting the job. openPrinter() gets a PPD
// from a file or from the server and readies the session with it, loadPaneBundles() fills that
// session with panes, and submitFiles() sends the files with the options that currentJobOptions()
// collects. The remembered settings are read separately into a dictionary held by the caller. A
// step that fails returns false with a text in *error, while problems that do not stop the work
// become warnings.
bool openPrinter(const PrinterRequest& request, wqdialog::DialogSession& session, bool* onServer,
                 std::string* error) {
  std::string path = request.ppdPath;
  std::string queue = request.queue.empty() ? kDefaultOfflineQueue : request.queue;
  std::string fetched;
  *onServer = false;
  if (path.empty()) {
    if (!checkServer(error)) {
      if (request.destination.empty()) *error += " (give --ppd FILE to work offline)";
      return false;
    }
    // With a server the queue name chosen above no longer counts: the requested destination
    // replaces it, or the default one when none was named.
    queue = request.destination;
    if (queue.empty() && !defaultDestination(&queue, error)) return false;
    if (!fetchQueuePPD(queue, &fetched, error)) return false;
    path = fetched;
    *onServer = true;
  }
  wqdialog::OwnedPPD ppd = wqdialog::openMarkedPPD(path, error);
  // Done before the check below, so that the copy goes away even when it does not parse.
  if (!fetched.empty()) unlink(fetched.c_str());  // parsed whole; the copy is not needed
  if (!ppd) return false;
  session.adoptPPD(std::move(ppd));
  if (!session.setQueue(queue, error)) return false;
  session.setDefaultPaper();
  return true;
}

SettingsSource settingsSource(const std::string& settingsOption) {
  SettingsSource source;
  source.explicitFile = !settingsOption.empty();
  source.path = source.explicitFile ? settingsOption : defaultSettingsPath();
  return source;
}

// A missing file counts as success. What happens to a damaged one depends on where the path came
// from: a file the user named fails the call, while the default file is set aside and the call
// succeeds with a warning.
bool loadRememberedSettings(const SettingsSource& source,
                            wq::OwnedRef<CFMutableDictionaryRef>* stored, std::string* warning,
                            std::string* error) {
  stored->reset();
  if (source.path.empty()) return true;
  std::string reason;
  switch (loadSettingsFile(source.path, stored->out(), &reason)) {
    case SettingsLoad::kMissing:
    case SettingsLoad::kLoaded:
      return true;
    case SettingsLoad::kUnreadable:
      *error = reason;
      return false;
    case SettingsLoad::kDamaged: {
      if (source.explicitFile) {
        *error = reason + " (nothing was changed)";
        return false;
      }
      std::string keptAs;
      if (!setDamagedFileAside(source.path, &keptAs, error)) return false;
      *warning = reason + "; kept as \"" + keptAs + "\", starting with empty settings";
      return true;
    }
  }
  return true;
}

// A single bundle that fails costs only a warning; the call fails when no bundle is found or when
// all of them together give no pane.
bool loadPaneBundles(wqdialog::DialogSession& session, const std::string& pluginDir,
                     const std::string& buildPluginDir, std::vector<std::string>* warnings,
                     std::string* error) {
  const std::vector<std::string> dirs = pluginDirectories(pluginDir, std::getenv("WQ_PLUGIN_PATH"),
                                                          executableDirectory(), buildPluginDir);
  const std::vector<std::string> bundles = findBundles(dirs);
  if (bundles.empty()) {
    std::string list;
    for (const std::string& dir : dirs) list += (list.empty() ? "" : ", ") + dir;
    *error = "no pane bundles found in " + list;
    return false;
  }
  session.loadPanes(bundles, warnings);
  if (session.panes().empty()) {
    *error = "no pane could be made for this printer";
    return false;
  }
  return true;
}

std::vector<JobOption> currentJobOptions(wqdialog::DialogSession& session,
                                         const std::vector<std::string>& userOptions) {
  wqdialog::TopLevelSnapshot snapshot(session.settings());
  // The panes may write to the settings here, so the options are read after this call and before
  // restore(), which puts back what the snapshot took.
  session.printAll();
  std::vector<JobOption> options = jobOptionsFor(session.settings(), userOptions);
  snapshot.restore();
  return options;
}

// Tries the files before anything is sent, so that a job of three files whose last cannot be read
// prints none instead of two.
bool filesReadable(const std::vector<std::string>& files, std::string* error) {
  for (const std::string& file : files) {
    FILE* probe = std::fopen(file.c_str(), "rb");
    if (probe == nullptr) {
      *error = "cannot read \"" + file + "\": " + std::strerror(errno) + " (nothing was printed)";
      return false;
    }
    std::fclose(probe);
  }
  return true;
}

bool submitFiles(wqdialog::DialogSession& session, const std::vector<std::string>& files,
                 const std::vector<std::string>& userOptions, std::string* report,
                 std::string* error) {
  if (!filesReadable(files, error)) return false;
  const std::vector<JobOption> options = currentJobOptions(session, userOptions);
  // The list must not be empty, since its first file names the job: /tmp/a/report.pdf gives the
  // title report.pdf.
  const std::string title = std::filesystem::path(files.front()).filename().string();
  const int job = submitJob(session.queue(), files, title, options, error);
  if (job == 0) return false;
  *report = "request id is " + session.queue() + "-" + std::to_string(job) + " (" +
            std::to_string(files.size()) + " file(s))\n";
  return true;
}

}  // namespace wqhost
