/*
 * Asks the system for its host name and port, and has CUPS assemble the URI around the resource
 * path.
 */
#include "resource_uri.h"

namespace wqapp {

std::string systemResourceURI(pappl_system_t* system, const std::string& resource) {
  char host[256];
  papplSystemGetHostName(system, host, sizeof(host));
  char uri[1024];
  httpAssembleURI(HTTP_URI_CODING_ALL, uri, sizeof(uri), "http", nullptr, host,
                  papplSystemGetHostPort(system), resource.c_str());
  return uri;
}

}  // namespace wqapp
