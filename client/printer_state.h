// What the scheduler says of its queues now: state, state message and reasons, whether each
// accepts jobs, its location and the jobs waiting on it, all in one request, so that a print
// dialog can show them before the user prints and keep them fresh while it is open.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace wqclient {

struct PrinterState {
  std::string state = "idle";        // "idle", "processing" or "stopped"
  std::string message;               // printer-state-message, may be empty
  std::vector<std::string> reasons;  // printer-state-reasons without "none"
  bool accepting = true;             // printer-is-accepting-jobs
  std::string location;              // printer-location, may be empty
  int jobsWaiting = 0;               // queued-job-count
};

// Every queue's state, by queue name, from the server `server` ("HOST[:PORT]", empty: the one
// cupsServer() names). Safe to call from any thread: it uses a connection of its own. False with
// *error when the server cannot be reached or refuses.
bool readPrinterStates(const std::string& server, std::map<std::string, PrinterState>* states,
                       std::string* error);

// The state of the one IPP printer at `uri` (a printer of the family's Printer Application,
// which no scheduler stands before). Safe to call from any thread. False with *error.
bool readPrinterStateAt(const std::string& uri, PrinterState* state, std::string* error);

// A state reason in words ("media-empty-error" is "Out of paper"); a reason without words of
// its own is given as it is. The words are English; a front end may translate them.
std::string reasonWords(const std::string& reason);

}  // namespace wqclient
