// Keeps what the application publishes beside PAPPL's defaults in step with them, whichever
// way they changed: the family's Defaults page, PAPPL's own Media and Printing Defaults pages,
// or an IPP Set-Printer-Attributes. PAPPL 1.3.1 tells the application of none of its own
// changes in a way it can act on (its Printing Defaults page sends no event; its events come
// with its locks held), so a timer of the system's main loop, where no lock is held, compares
// every printer once a second.
#pragma once

#include <pappl/pappl.h>

namespace wqapp {

// Watches every printer of `system`. REQUIRES: the system is not yet running.
void watchPrinterDefaults(pappl_system_t* system);

}  // namespace wqapp
