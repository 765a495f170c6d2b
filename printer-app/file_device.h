// The file: device, for tests and for users who print to a file: file:///path/out.ps writes
// each job over that file, file:///path/folder/ writes each job to a new file in that folder.
// The file is made only when the job's first bytes arrive, so a job stopped before it prints
// leaves the device as it was.
#pragma once

#include <string>

namespace wqapp {

constexpr const char kFileScheme[] = "file";

// Registers the scheme with PAPPL. REQUIRES: before any printer is made.
void addFileScheme();

// The path a file: URI names, or empty when it is not an absolute file: URI (file:///path or
// file:/path; a host part other than localhost is refused).
std::string filePathOfURI(const std::string& uri);

}  // namespace wqapp
