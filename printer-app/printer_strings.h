// printer-strings-uri: the family's own words for the attributes and values the driver
// publishes, in English and in each language the PPD translates (its *cupsLanguages), taken from
// the PPD's texts, so that clients show the printer's option and choice names.
#pragma once

#include <pappl/pappl.h>

#include <string>
#include <vector>

#include "ipp_mapping.h"

namespace wqapp {

// The strings file of `language` ("de"; "en" for the PPD's own texts) for `model`, in the
// "key" = "text"; form of IPP's strings files.
std::string printerStrings(ppd_file_t* ppd, const PrinterModel& model, const std::string& language);

// The languages the PPD translates (*cupsLanguages), English first.
std::vector<std::string> ppdLanguages(ppd_file_t* ppd);

// Registers the strings of every PPD in every language with the system.
void addPrinterStrings(pappl_system_t* system, const std::vector<std::string>& ppdPaths);

}  // namespace wqapp
