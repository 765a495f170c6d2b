// The printer's state in words: the device's state reasons where it reports them, and the one
// log line saying that no DNS-SD daemon is there to advertise the printers.
#pragma once

#include <pappl/pappl.h>

namespace wqapp {

// PAPPL's status callback: asks the device (when one is open) for its state reasons.
bool updatePrinterStatus(pappl_printer_t* printer);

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
