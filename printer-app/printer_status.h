// The printer's state beyond what PAPPL keeps itself (the device's state reasons, which PAPPL
// reads from the device while a job runs, and the job states): the supplies as far as they are
// known, Identify-Printer, and the one log line saying that no DNS-SD daemon is there to
// advertise the printers.
#pragma once

#include <pappl/pappl.h>

namespace wqapp {

// PAPPL's Identify-Printer callback: the message goes to the log, the printer's only display.
void identifyPrinter(pappl_printer_t* printer, pappl_identify_actions_t actions,
                     const char* message);

// Sets the printer's supplies as they are known before any device reports them: one black toner
// of unknown level.
void setInitialSupplies(pappl_printer_t* printer);

// Says once in the log when no DNS-SD daemon answers: the printers then serve on their URIs but
// are not advertised.
void noteDNSSD(pappl_system_t* system);

}  // namespace wqapp
