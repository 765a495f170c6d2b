// The steps every front end of wqprint takes to open the print dialog and to print from it:
// the printer (a PPD file or a scheduler queue's), the remembered settings, the pane bundles,
// and a job's options and submission. The command line and the window both run them.
#pragma once

#include <string>
#include <vector>

#include "cups_access.h"
#include "dialog_session.h"
#include "job_options.h"
#include "settings_file.h"

namespace wqclient {

// The queue identifier of an offline PPD when no queue name is given. A scheduler queue's name
// never holds '#', so offline choices are never remembered as a queue's.
inline constexpr const char* kDefaultOfflineQueue = "#offline";

// Which printer to open: an offline PPD file (with its queue identifier, default
// kDefaultOfflineQueue), else a printer of the family's Printer Application by its IPP URI
// (--uri, the queue identifier), else a scheduler destination (QUEUE or QUEUE/INSTANCE), else the
// default destination.
struct PrinterRequest {
  std::string ppdPath;
  std::string queue;
  std::string destination;
  std::string uri;
};

// Gives the session the printer's PPD (marked, a destination's lpoptions defaults laid over its
// own), its queue identifier and its default paper. A printer of the family's Printer
// Application (request.uri, or a queue the scheduler made for it with `lpadmin -m everywhere`,
// whose device URI is the printer's) is opened on the PPD the
// application serves, with the printer's installed options marked (application_printer.h); its
// jobs then go to it directly (dest->printerURI). *dest is the scheduler's destination, and
// *onServer says whether there is one (so that jobs can be submitted). False with *error when
// the queue or the PPD cannot be had. REQUIRES: for a destination, the server answers
// (checkServer), so that a server that never answers is said as such.
// *ppdDefaults, when given, gets the PPD's own defaults before the destination's lpoptions are
// laid over them: what the queue prints for a user without lpoptions.
bool openPrinter(const PrinterRequest& request, wqdialog::DialogSession& session, Destination* dest,
                 bool* onServer, std::string* error, std::vector<JobOption>* ppdDefaults = nullptr);

// The settings file the print settings are remembered in: --settings FILE (the user's own, so a
// damaged one is an error), else the default location (whose folder is made on saving). The
// path is empty when there is none (no HOME): nothing is read or written then.
StoredFile rememberedSettingsFile(const std::string& settingsOption);

// Loads the pane bundles found from `pluginDir` (--plugins), WQ_PLUGIN_PATH, the installed
// tree or `buildPluginDir`. A bundle that cannot be used adds a line to *warnings. False with
// *error when there is no bundle or no pane.
bool loadPaneBundles(wqdialog::DialogSession& session, const std::string& pluginDir,
                     const std::string& buildPluginDir, std::vector<std::string>* warnings,
                     std::string* error);

// The options a job would get now, sorted: shouldPrint on every pane, the options read, then the
// panes' job-time copies taken back out of the settings that are remembered. `userOptions` are
// "KEY=VALUE ..." texts as lp takes them, applied over the panes', and `userPairs` (lp's own
// flags) over them; the destination's own defaults go under every choice made here, as lp
// sends them.
std::vector<JobOption> currentJobOptions(wqdialog::DialogSession& session,
                                         const std::vector<std::string>& userOptions,
                                         const Destination& dest,
                                         const std::vector<JobOption>& userPairs = {});

// False with *error when `file` cannot be read.
bool readableFile(const std::string& file, std::string* error);

// Submits `files` as one job titled `title` on the session's queue, as lp does; *report is lp's
// line ("request id is QUEUE-N (K file(s))"). False with *error when the scheduler refuses. A
// destination of the family's Printer Application (dest.printerURI) gets the job directly, its
// choices as the application's IPP attributes, and the line names the application's printer and
// job id.
bool submitFiles(wqdialog::DialogSession& session, const Destination& dest,
                 const std::vector<std::string>& files, const std::string& title,
                 const std::vector<JobOption>& options, std::string* report, std::string* error);

}  // namespace wqclient
