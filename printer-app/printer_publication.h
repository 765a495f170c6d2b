// What a printer publishes beyond its PPD's mapping: what it supports with its installed
// options (the panes' installable rules, through the dialog library, say which finishings and
// vendor values the accessories rule out), the installed options themselves, the finishing and
// cover defaults, and its presets as job-presets-supported.
#pragma once

#include <pappl/pappl.h>

#include <string>
#include <vector>

#include "conflict_check.h"
#include "ipp_mapping.h"
#include "pane_form.h"
#include "printer_extras.h"

namespace wqapp {

// What the web pages and the start-up share.
struct WebContext {
  ConflictChecker* checker = nullptr;
  ExtrasStore* store = nullptr;
};

// The model the driver built for `printer` (lent), or null for a printer of another driver.
const PrinterModel* printerModel(pappl_printer_t* printer);

// The installable options' marks: the PPD's defaults, with the valid ones of `chosen` over them.
std::vector<Mark> installedOptions(const PrinterModel& model, const std::vector<Mark>& chosen);
// The printer's installed options: those set on the Accessories page (kept in the store), else
// their -default values (as `modify -o finisher-installed=...` sets them), else the PPD's.
std::vector<Mark> printerInstalled(pappl_printer_t* printer, const PrinterModel& model,
                                   const PrinterExtras& extras);

// `model` less what `form` (made with the installed options and no picks) shows disabled by the
// installed options alone: finishings any of whose marks is, and such vendor values.
PrinterModel supportedModel(const PrinterModel& model, const PaneForm& form);

// Publishes it all for `printer` from the store. False with *error when it cannot.
bool publishPrinter(pappl_printer_t* printer, WebContext& context, std::string* error);

// Sets media-type-default to the type of the printer's default media when it is not that
// already: PAPPL's own pages (Media, Printing Defaults) and Set-Printer-Attributes change the
// default media without it. False when PAPPL refuses the attributes.
bool refreshMediaTypeDefault(pappl_printer_t* printer);

}  // namespace wqapp
