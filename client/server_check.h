// The connection check that wqprint makes before it asks the CUPS scheduler anything: an
// unreachable server is reported with the system's reason, and one that accepts connections but
// never answers is reported as such after a bounded wait, instead of a later, unrelated failure.
#pragma once

#include <chrono>
#include <string>

namespace wqclient {

// How long the check waits for the server to accept and to answer, in seconds:
// WQPRINT_SERVER_TIMEOUT when it is a whole number from 1 to 3600, else 30.
int serverTimeoutSeconds();
// What to warn of when WQPRINT_SERVER_TIMEOUT is set to anything else ("WQPRINT_SERVER_TIMEOUT
// is \"0\", not a whole number of seconds from 1 to 3600: waiting 30 s"); empty when it is
// unset or valid.
std::string serverTimeoutWarning();

// Connects to the server that cupsServer() names ("HOST", "[IPv6 address]" or a socket path, at
// ippPort()) and sends one HTTP request, OPTIONS *, which every CUPS server answers. False with
// *error when it cannot connect (the system's reason, e.g. "Connection refused") or the server
// does not answer in time.
bool checkServer(std::string* error);

// Waits until `fd` is ready for poll's `events` or `deadline` passes; false on time-out or an
// error of poll's own (an interrupted wait goes on).
bool waitUntilReady(int fd, short events, std::chrono::steady_clock::time_point deadline);

}  // namespace wqclient
