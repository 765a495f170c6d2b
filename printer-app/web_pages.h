// The family's own web pages beside PAPPL's, for each printer: Defaults, Accessories, Presets.
// Every page asks PAPPL's authorization (needed from anything but the local machine); every
// form carries PAPPL's CSRF token and is refused without it. The pages speak the browser's
// language; PAPPL's navigation links to them stay English, since PAPPL 1.3.1 takes link labels
// only from localisations added as strings resources, and each such resource repeats
// printer-strings-languages-supported in every printer's attributes.
#pragma once

#include <pappl/pappl.h>

#include "printer_publication.h"

namespace wqapp {

// Adds the printer's pages and links, once per printer (`context` is a WebContext).
void addPrinterPages(pappl_printer_t* printer, void* context);
// The printer-create callback: the printer's pages, and what the application keeps of it
// published.
void printerCreated(pappl_printer_t* printer, void* context);

// For every printer there is (at start, after PAPPL's state is loaded): its pages, and what
// the application keeps of it published, kept in step with PAPPL's defaults from then on
// (defaults_watch.h).
void restorePrinters(pappl_system_t* system, WebContext* context);

}  // namespace wqapp
