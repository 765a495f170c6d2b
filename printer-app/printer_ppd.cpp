// The family PPDs as resources of the application's web server, and the URI each printer names.
#include "printer_ppd.h"

#include <list>

#include "resource_uri.h"

namespace wqapp {

std::string ppdResource(const std::string& ppdPath) {
  return "/" + ppdPath.substr(ppdPath.rfind('/') + 1);
}

void addPrinterPPDs(pappl_system_t* system, const std::vector<std::string>& ppdPaths) {
  // PAPPL keeps the paths it is given: they stay for the whole process.
  static std::list<std::string> kept;
  for (const std::string& path : ppdPaths) {
    kept.push_back(ppdResource(path));
    const char* resource = kept.back().c_str();
    kept.push_back(path);
    papplSystemAddResourceFile(system, resource, "application/vnd.cups-ppd", kept.back().c_str());
  }
}

void addPPDURI(ipp_t* attrs, pappl_system_t* system, const std::string& ppdPath) {
  ippAddString(attrs, IPP_TAG_PRINTER, IPP_TAG_URI, kPPDURIAttribute, nullptr,
               systemResourceURI(system, ppdResource(ppdPath)).c_str());
}

}  // namespace wqapp
