// printer-strings-uri: the family's own words for the attributes and values the driver
// publishes, taken from the PPD's texts (in English, or any language the PPD translates, its
// *cupsLanguages), so that clients show the printer's option and choice names.
#pragma once

#include <pappl/pappl.h>

#include <string>
#include <vector>

#include "ipp_mapping.h"

namespace wqapp {

// The strings file of `language` ("de"; "en" for the PPD's own texts) for `model`, in the
// "key" = "text"; form of IPP's strings files. libcups keeps only the translations of the
// language it read the PPD for: any other language's texts are the PPD's own.
std::string printerStrings(ppd_file_t* ppd, const PrinterModel& model, const std::string& language);

// The languages the PPD translates (*cupsLanguages), English first.
std::vector<std::string> ppdLanguages(ppd_file_t* ppd);

// The resource path of a PPD's strings in `language`: "/WQSeries.ppd.de.strings".
std::string stringsResource(const std::string& ppdPath, const std::string& language);

// Serves the strings of every PPD, in every language it translates, as resources of the system.
// REQUIRES: the application is still one thread (the system not yet running).
//
// They are plain resources rather than PAPPL's own localisations: PAPPL 1.3.1 appends
// printer-strings-languages-supported to a printer's attributes on every Get-Printer-Attributes
// once any localisation is registered, which repeats the attribute and changes the printer's
// attributes under a reader's lock.
void addPrinterStrings(pappl_system_t* system, const std::vector<std::string>& ppdPaths);

// Publishes printer-strings-uri (the English file; the German and French ones lie beside it) and
// printer-strings-languages-supported in the driver's attributes.
void addStringsURI(ipp_t* attrs, pappl_system_t* system, const std::string& ppdPath);

}  // namespace wqapp
