// wqseries-printer-app: the WQSeries family as a Printer Application on PAPPL. PAPPL's standard
// sub-commands (server, add, printers, submit, options, jobs, cancel, drivers, devices,
// shutdown, ...), one driver per family PPD the application ships, listening on localhost and a
// domain socket only, with its state and spool in the state folder.
#include <pappl/pappl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app_paths.h"
#include "conflict_check.h"
#include "driver_attributes.h"
#include "file_device.h"
#include "ipp_mapping.h"
#include "job_pipeline.h"
#include "plugin_search.h"
#include "printer_ppd.h"
#include "printer_status.h"
#include "printer_strings.h"
#include "raster_job.h"
#include "shutdown_watch.h"
#include "spool_recovery.h"
#include "state_keeper.h"
#include "web_pages.h"

namespace {

using wqapp::AppContext;
using wqapp::PrinterModel;

constexpr const char kAppName[] = "wqseries-printer-app";
constexpr const char kSystemName[] = "WQSeries Printer Application";
constexpr const char kFooter[] = "WQSeries Printer Application";
// The port when none is asked for (-o server-port=N): fixed per user, as PAPPL picks it.
constexpr int kBasePort = 8000;

// What the callbacks share: the drivers found at start and the context of every job.
struct App {
  AppContext context;
  std::unique_ptr<wqapp::ConflictChecker> checker;
  std::vector<std::string> driverNames, descriptions, ppdPaths;
  std::vector<pappl_pr_driver_t> drivers;
  std::unique_ptr<wqapp::StateKeeper> keeper;
  wqapp::JobRuns runs;
  wqapp::ShutdownWatch watch;
  std::string spool;
  std::unique_ptr<wqapp::ExtrasStore> extras;  // installed options, presets (web_pages.h)
  wqapp::WebContext web;
};
App* app = nullptr;

const char* optionValue(int num_options, cups_option_t* options, const char* name) {
  return cupsGetOption(name, num_options, options);
}

// The driver's name for a PPD file: its name without ".ppd", lowercase ("wqseries").
std::string driverNameOf(const std::string& path) {
  std::string name = path.substr(path.rfind('/') + 1);
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ppd") == 0)
    name.resize(name.size() - 4);
  for (char& c : name) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return name;
}

void deleteDriver(pappl_printer_t* /*printer*/, pappl_pr_driver_data_t* data) {
  delete static_cast<PrinterModel*>(data->extension);
  data->extension = nullptr;
}

// A document of the driver's own format (PostScript made for this printer) goes through the
// family's last stage only, as it would on a CUPS queue.
bool printRaw(pappl_job_t* job, pappl_pr_options_t* /*options*/, pappl_device_t* device) {
  return wqapp::printDocument(job, device, &app->context);
}

bool driverCallback(pappl_system_t* system, const char* driverName, const char* /*deviceURI*/,
                    const char* /*deviceID*/, pappl_pr_driver_data_t* data, ipp_t** attrs,
                    void* /*cbdata*/) {
  size_t index = 0;
  while (index < app->driverNames.size() && app->driverNames[index] != driverName) ++index;
  if (index == app->driverNames.size()) {
    papplLog(system, PAPPL_LOGLEVEL_ERROR, "No driver named \"%s\".", driverName);
    return false;
  }
  const std::string& path = app->ppdPaths[index];
  ppd_file_t* ppd = ppdOpenFile(path.c_str());
  if (ppd == nullptr) {
    int line = 0;
    const ppd_status_t status = ppdLastError(&line);
    papplLog(system, PAPPL_LOGLEVEL_ERROR, "Unable to open \"%s\": %s on line %d.", path.c_str(),
             ppdErrorString(status), line);
    return false;
  }
  std::vector<std::string> warnings;
  auto* model = new PrinterModel(wqapp::mapPrinterModel(ppd, path, &warnings));
  ppdClose(ppd);
  for (const std::string& warning : warnings)
    papplLog(system, PAPPL_LOGLEVEL_WARN, "%s: %s", path.c_str(), warning.c_str());
  data->extension = model;
  data->delete_cb = deleteDriver;
  data->printfile_cb = printRaw;
  data->rstartjob_cb = wqapp::rasterStartJob;
  data->rendjob_cb = wqapp::rasterEndJob;
  data->rstartpage_cb = wqapp::rasterStartPage;
  data->rendpage_cb = wqapp::rasterEndPage;
  data->rwriteline_cb = wqapp::rasterWriteLine;
  data->identify_cb = wqapp::identifyPrinter;
  *attrs = wqapp::fillDriverData(*model, data);
  wqapp::addStringsURI(*attrs, system, path);
  wqapp::addPPDURI(*attrs, system, path);
  return true;
}

void printerCreated(pappl_printer_t* printer, void* data) {
  wqapp::setInitialSupplies(printer);
  wqapp::printerCreated(printer, data);
}

// The state folder, made when missing; false with a message when it cannot be.
bool makeFolder(const std::string& path) {
  std::string partial;
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i != path.size() && path[i] != '/') continue;
    partial = path.substr(0, i);
    if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
      fprintf(stderr, "%s: cannot make \"%s\": %s\n", kAppName, partial.c_str(), strerror(errno));
      return false;
    }
  }
  return true;
}

pappl_loglevel_t logLevelOf(const char* name) {
  if (name == nullptr) return PAPPL_LOGLEVEL_INFO;
  const struct {
    const char* name;
    pappl_loglevel_t level;
  } levels[] = {{"debug", PAPPL_LOGLEVEL_DEBUG},
                {"info", PAPPL_LOGLEVEL_INFO},
                {"warn", PAPPL_LOGLEVEL_WARN},
                {"error", PAPPL_LOGLEVEL_ERROR},
                {"fatal", PAPPL_LOGLEVEL_FATAL}};
  for (const auto& level : levels)
    if (strcmp(name, level.name) == 0) return level.level;
  return PAPPL_LOGLEVEL_INFO;
}

pappl_system_t* systemCallback(int num_options, cups_option_t* options, void* /*data*/) {
  const char* stateOption = optionValue(num_options, options, "state-directory");
  const std::string state =
      stateOption != nullptr
          ? stateOption
          : wqapp::stateDirectory(getuid(), getenv("XDG_STATE_HOME"), getenv("HOME"));
  if (state.empty()) {
    fprintf(stderr, "%s: no state folder: set HOME or XDG_STATE_HOME, or -o state-directory=DIR\n",
            kAppName);
    return nullptr;
  }
  // The system's service keeps its spool apart (-o spool-directory=/var/spool/...).
  const char* spoolOption = optionValue(num_options, options, "spool-directory");
  app->spool = spoolOption != nullptr ? spoolOption : state + "/spool";
  const std::string& spool = app->spool;
  if (!makeFolder(state) || !makeFolder(spool)) return nullptr;
  app->keeper = std::make_unique<wqapp::StateKeeper>(state + "/" + kAppName + ".state");
  app->context.keeper = app->keeper.get();
  app->extras = std::make_unique<wqapp::ExtrasStore>(state + "/" + kAppName + ".extras");
  app->web = {app->checker.get(), app->extras.get()};
  const char* logFile = optionValue(num_options, options, "log-file");
  const std::string log = logFile != nullptr ? logFile : state + "/" + kAppName + ".log";
  const char* portOption = optionValue(num_options, options, "server-port");
  const int port =
      portOption != nullptr ? atoi(portOption) : kBasePort + static_cast<int>(getuid() % 1000);

  pappl_system_t* system = papplSystemCreate(
      PAPPL_SOPTIONS_MULTI_QUEUE | PAPPL_SOPTIONS_WEB_INTERFACE | PAPPL_SOPTIONS_NO_TLS,
      kSystemName, port, "_print,_universal", spool.c_str(), log.c_str(),
      logLevelOf(optionValue(num_options, options, "log-level")), nullptr, false);
  if (system == nullptr) return nullptr;
  // Loopback only: PAPPL would otherwise bind every address; its main loop adds the domain
  // socket the sub-commands reach the server on. The printers' URIs name the same host.
  papplSystemSetHostName(system, "localhost");
  if (!papplSystemAddListeners(system, "localhost")) {
    fprintf(stderr, "%s: cannot listen on localhost port %d\n", kAppName, port);
    papplSystemDelete(system);
    return nullptr;
  }
  wqapp::noteDNSSD(system);

  for (const std::string& warning : app->extras->load())
    papplLog(system, PAPPL_LOGLEVEL_WARN, "%s", warning.c_str());
  papplSystemSetPrinterDrivers(system, static_cast<int>(app->drivers.size()), app->drivers.data(),
                               nullptr, printerCreated, driverCallback, &app->web);
  for (size_t i = 0; i < wqapp::kInputFormatCount; ++i)
    papplSystemAddMIMEFilter(system, wqapp::kInputFormats[i], wqapp::kDriverFormat,
                             wqapp::printDocument, &app->context);
  papplSystemSetFooterHTML(system, kFooter);
  wqapp::addPrinterStrings(system, app->ppdPaths);
  wqapp::addPrinterPPDs(system, app->ppdPaths);
  // The jobs a killed server left half way end before PAPPL sees them (spool_recovery.h).
  const std::vector<wqapp::InterruptedJob> interrupted =
      wqapp::endInterruptedJobsInStateFile(app->keeper->path());
  papplSystemLoadState(system, app->keeper->path().c_str());
  wqapp::reportInterruptedJobs(system, interrupted);
  wqapp::removeEndedJobsFiles(system, spool);
  wqapp::restorePrinters(system, &app->web);
  app->keeper->attach(system);
  app->watch.attach(system, app->keeper.get());
  wqapp::keepSpoolClean(system, spool);
  wqapp::startWaitingJobs(system);
  return system;
}

}  // namespace

int main(int argc, char* argv[]) {
  App application;
  app = &application;
  application.context.paths = wqapp::findAppPaths(wqclient::executableDirectory());
  application.checker = std::make_unique<wqapp::ConflictChecker>(application.context.paths.bundles);
  application.context.checker = application.checker.get();
  application.context.runs = &application.runs;
  application.context.watch = &application.watch;
  wqapp::setRasterContext(&application.context);
  // A filter that ends early closes its pipe: the write fails, and the job with it.
  signal(SIGPIPE, SIG_IGN);
  for (const std::string& path : application.context.paths.ppds) {
    ppd_file_t* ppd = ppdOpenFile(path.c_str());
    if (ppd == nullptr) continue;
    application.ppdPaths.push_back(path);
    application.driverNames.push_back(driverNameOf(path));
    application.descriptions.push_back(ppd->nickname != nullptr ? ppd->nickname
                                                                : driverNameOf(path));
    ppdClose(ppd);
  }
  for (size_t i = 0; i < application.ppdPaths.size(); ++i)
    application.drivers.push_back({application.driverNames[i].c_str(),
                                   application.descriptions[i].c_str(), nullptr, nullptr});
  wqapp::addDeviceSchemes();
  return papplMainloop(argc, argv, WQ_VERSION, kFooter,
                       static_cast<int>(application.drivers.size()), application.drivers.data(),
                       nullptr, driverCallback, nullptr, nullptr, systemCallback, nullptr, nullptr);
}
