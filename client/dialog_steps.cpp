// Opening the printer, the remembered settings and the pane bundles; a job's options and its
// submission.
#include "dialog_steps.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "application_printer.h"
#include "cups_access.h"
#include "plugin_search.h"
#include "ppd_loading.h"
#include "print_copy.h"
#include "settings_file.h"
#include "settings_location.h"

namespace wqclient {

namespace {

// The printer's name in its URI: the last part of its path ("office" for .../ipp/print/office).
std::string printerNameOf(const std::string& uri) {
  const std::string path = uri.substr(0, uri.find_first_of("?#"));
  return path.substr(path.rfind('/') + 1);
}

// Whether the PPD is one the scheduler generated from a printer's IPP attributes, as it names
// every such PPD in its first lines.
bool generatedPPD(const std::string& path) {
  FILE* in = std::fopen(path.c_str(), "r");
  if (in == nullptr) return false;
  char line[256];
  bool generated = false;
  for (int i = 0; i < 20 && !generated && std::fgets(line, sizeof line, in) != nullptr; ++i)
    generated = std::strncmp(line, "*PCFileName: \"ippeve.ppd\"", 25) == 0;
  std::fclose(in);
  return generated;
}

}  // namespace

bool openPrinter(const PrinterRequest& request, wqdialog::DialogSession& session, Destination* dest,
                 bool* onServer, std::string* error, std::vector<JobOption>* ppdDefaults) {
  std::string path = request.ppdPath;
  std::string queue = request.queue.empty() ? kDefaultOfflineQueue : request.queue;
  std::string fetched;
  ApplicationPrinter application;
  *dest = Destination();
  *onServer = false;
  if (path.empty() && !request.uri.empty()) {
    if (!askApplicationPrinter(request.uri, &application, error)) return false;
    if (!application.named) {
      *error = "the printer " + request.uri + " names no PPD of the family (no " +
               kPPDURIAttribute + "): it is not a printer of wqseries-printer-app";
      return false;
    }
    dest->name = request.uri;
    dest->printerURI = request.uri;
    queue = request.uri;
  } else if (path.empty()) {
    std::string named = request.destination;
    if (named.empty() && !defaultDestination(&named, error)) return false;
    std::string instance;
    splitDestination(named, &queue, &instance);
    if (!lookUpDestination(queue, instance, dest, error)) return false;
    if (!fetchQueuePPD(dest->name, &fetched, error)) return false;
    // A queue the scheduler made for an IPP Everywhere printer (lpadmin -m everywhere) whose
    // device is a printer of the application takes the application's PPD. Only such a queue's
    // device is asked, so that no other queue waits on its printer; one that does not answer
    // leaves the queue's own PPD.
    if (generatedPPD(fetched)) {
      for (const JobOption& option : dest->options) {
        std::string ignored;
        if (option.first == "device-uri" && isPrinterURI(option.second) &&
            askApplicationPrinter(option.second, &application, &ignored) && application.named)
          dest->printerURI = option.second;
      }
    }
    queue = dest->identifier();
  }
  if (application.named) {
    if (!fetched.empty()) unlink(fetched.c_str());
    fetched = application.ppdPath;
    dest->printerJobAttributes = application.jobAttributes;
  }
  if (path.empty()) {
    path = fetched;
    *onServer = true;
  }
  wqdialog::OwnedPPD ppd = wqdialog::openMarkedPPD(path, error);
  if (!fetched.empty()) unlink(fetched.c_str());  // parsed whole; the copy is not needed
  if (!ppd) return false;
  for (int g = 0; ppdDefaults != nullptr && g < ppd->num_groups; ++g)
    for (int o = 0; o < ppd->groups[g].num_options; ++o)
      ppdDefaults->emplace_back(ppd->groups[g].options[o].keyword,
                                ppd->groups[g].options[o].defchoice);
  // The application's printer has the accessories its attributes say, as a queue's PPD has
  // them as its defaults.
  std::vector<JobOption> defaults;
  if (application.named)
    defaults = installedChoices(mapPrinterModel(ppd.get(), path, nullptr), application.defaults);
  defaults.insert(defaults.end(), dest->options.begin(), dest->options.end());
  wqdialog::layDefaults(ppd.get(), defaults);
  session.adoptPPD(std::move(ppd));
  if (!session.setQueue(queue, error)) return false;
  session.setDefaultPaper();
  return true;
}

StoredFile rememberedSettingsFile(const std::string& settingsOption) {
  const bool named = !settingsOption.empty();
  return StoredFile{named ? settingsOption : defaultSettingsPath(), "settings file", named, !named};
}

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
                                         const std::vector<std::string>& userOptions,
                                         const Destination& dest,
                                         const std::vector<JobOption>& userPairs) {
  wqdialog::TopLevelSnapshot snapshot(session.settings());
  session.printAll();
  std::vector<JobOption> options = jobOptionsFor(session.settings(), userOptions, userPairs);
  for (const JobOption& option : jobDefaults(dest)) {
    const bool given = std::any_of(options.begin(), options.end(),
                                   [&](const JobOption& o) { return o.first == option.first; });
    if (!given) options.push_back(option);
  }
  std::sort(options.begin(), options.end());
  snapshot.restore();
  return options;
}

bool readableFile(const std::string& file, std::string* error) {
  FILE* probe = std::fopen(file.c_str(), "rb");
  if (probe == nullptr) {
    *error = "cannot read \"" + file + "\": " + std::strerror(errno) + " (nothing was printed)";
    return false;
  }
  std::fclose(probe);
  return true;
}

bool submitFiles(wqdialog::DialogSession& session, const Destination& dest,
                 const std::vector<std::string>& files, const std::string& title,
                 const std::vector<JobOption>& options, std::string* report, std::string* error) {
  std::string name = session.queue();
  int job = 0;
  if (dest.printerURI.empty()) {
    job = submitJob(session.queue(), files, title, options, error);
  } else {
    // The application's own attributes: a queue's ipp backend would pass on only those its
    // generated PPD knows, which leaves out the finishings and the vendor attributes.
    const PrinterModel model = mapPrinterModel(session.ppd(), "", nullptr);
    job = submitToPrinter(dest.printerURI, files, title, applicationJobOptions(model, options),
                          error);
    name = printerNameOf(dest.printerURI);
  }
  if (job == 0) return false;
  *report = "request id is " + name + "-" + std::to_string(job) + " (" +
            std::to_string(files.size()) + " file(s))\n";
  return true;
}

}  // namespace wqclient
