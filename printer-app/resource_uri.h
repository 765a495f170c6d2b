// The URI at which the application's web server serves one of its resources, as a printer
// attribute names it (its PPD, its strings files).
#pragma once

#include <pappl/pappl.h>

#include <string>

namespace wqapp {

// "http://HOST:PORT/RESOURCE", with the system's own host name and port.
std::string systemResourceURI(pappl_system_t* system, const std::string& resource);

}  // namespace wqapp
