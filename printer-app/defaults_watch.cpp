// Every printer's published defaults compared on the main loop's timer.
#include "defaults_watch.h"

#include <ctime>

#include "printer_publication.h"

namespace wqapp {

namespace {

void bringInStep(pappl_printer_t* printer, void* /*data*/) {
  if (printerModel(printer) != nullptr && !refreshMediaTypeDefault(printer))
    papplLog(papplPrinterGetSystem(printer), PAPPL_LOGLEVEL_ERROR,
             "Printer \"%s\": PAPPL refused its media-type-default.", papplPrinterGetName(printer));
}

bool bringAllInStep(pappl_system_t* system, void* /*data*/) {
  papplSystemIteratePrinters(system, bringInStep, nullptr);
  return true;  // keep the timer
}

}  // namespace

void watchPrinterDefaults(pappl_system_t* system) {
  papplSystemAddTimerCallback(system, time(nullptr), 1, bringAllInStep, nullptr);
}

}  // namespace wqapp
