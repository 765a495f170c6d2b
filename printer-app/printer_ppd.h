// The family PPD a printer is driven by, served by the application itself, so that a print
// dialog that knows the family (wqprint) shows its panes for the printer from the very file the
// application's rules come from, rather than from a PPD a scheduler generated out of the IPP
// attributes (which keeps neither the family's options nor its constraints).
//
// The file is served as it is shipped, at "/WQSeries.ppd" on the application's web server (the
// same place its strings files lie beside), and each printer names it in its attributes as
// wqseries-ppd-uri. What differs between printers of one PPD, the installed accessories, the
// printer publishes as IPP attributes already (finisher-installed-default, ...), which a client
// lays over the file as the printer's installable options.
#pragma once

#include <pappl/pappl.h>

#include <string>
#include <vector>

namespace wqapp {

// The printer attribute that names the PPD's URI.
constexpr const char kPPDURIAttribute[] = "wqseries-ppd-uri";

// The resource path of a PPD: "/WQSeries.ppd".
std::string ppdResource(const std::string& ppdPath);

// Serves every PPD file as a resource of the system (application/vnd.cups-ppd).
// REQUIRES: the application is still one thread (the system not yet running).
void addPrinterPPDs(pappl_system_t* system, const std::vector<std::string>& ppdPaths);

// Publishes wqseries-ppd-uri, the URI of `ppdPath`'s resource, in the driver's attributes.
void addPPDURI(ipp_t* attrs, pappl_system_t* system, const std::string& ppdPath);

}  // namespace wqapp
