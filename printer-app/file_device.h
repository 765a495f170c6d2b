// The file: device, for tests and for users who print to a file: file:///path/out.ps writes
// each job over that file, file:///path/folder/ writes each job to a new file in that folder.
// The file is made only when the job's first bytes arrive, so a job stopped before it prints
// leaves the device as it was.
#pragma once

#include <pappl/pappl.h>

#include <string>

namespace wqapp {

constexpr const char kFileScheme[] = "file";

// Registers the scheme with PAPPL, and PAPPL's own network and USB schemes beside it (socket://,
// usb://, dnssd://, snmp://). REQUIRES: before any printer is made.
void addDeviceSchemes();

// A file device of the job's own for a file: URI (else null; the caller closes it with
// papplDeviceClose). PAPPL 1.3.1 may start a printer's next job while a cancelled or released
// one is still being processed, both on the printer's one device, and close it under the other:
// a file device per job keeps each job's bytes and failures its own.
pappl_device_t* openJobFileDevice(const std::string& uri, const std::string& jobName);

// Whether a write to `device` failed. PAPPL buffers what the driver writes and says nothing of
// a failed write but a log line; the file device remembers it. False for other devices.
bool deviceWriteFailed(pappl_device_t* device, const std::string& uri);

// The path a file: URI names, or empty when it is not an absolute file: URI (file:///path or
// file:/path; a host part other than localhost is refused).
std::string filePathOfURI(const std::string& uri);

}  // namespace wqapp
