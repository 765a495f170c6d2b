// The CUPS scheduler as the print dialog uses it: which server, the default destination, a
// queue's PPD, and submitting a job. Every call goes through libcups to the server that
// cupsServer() names (or -h HOST[:PORT]).
#pragma once

#include <string>
#include <vector>

#include "job_options.h"

namespace wqclient {

// Points libcups at `server` ("HOST[:PORT]"); an empty string keeps cupsServer()'s choice.
void selectServer(const std::string& server);
// The server as libcups will reach it ("HOST:PORT" or a socket path), for messages.
std::string serverName();

// The user's default destination (lpoptions, LPDEST/PRINTER, then the server's default). False
// with *error when there is none or the server cannot be reached.
bool defaultDestination(std::string* queue, std::string* error);

// The scheduler's destinations (queues and classes, sorted by name) and the user's default among
// them (*defaultQueue, empty when none). False with *error when the server cannot be reached.
bool listDestinations(std::vector<std::string>* queues, std::string* defaultQueue,
                      std::string* error);
// A destination as lp sees it: a queue of the scheduler, or an instance of one (QUEUE/INSTANCE),
// with the options cupsGetNamedDest gives it: the user's lpoptions over the server's defaults.
struct Destination {
  std::string name;      // the queue, as the scheduler names it
  std::string instance;  // empty for the queue itself
  std::vector<JobOption> options;
  // The IPP printer the job goes to directly, when the destination is a printer of the family's
  // Printer Application (its URI, or a queue whose device it is): empty for a scheduler queue.
  std::string printerURI;
  std::vector<std::string> printerJobAttributes;  // the job attributes that printer takes
  // The print queue identifier the panes remember choices under: QUEUE or QUEUE/INSTANCE.
  std::string identifier() const { return instance.empty() ? name : name + "/" + instance; }
};

// Splits "QUEUE/INSTANCE" as lp does.
void splitDestination(const std::string& text, std::string* queue, std::string* instance);

// Looks the destination up. False with *error when the server does not know it (or cannot be
// reached).
bool lookUpDestination(const std::string& queue, const std::string& instance, Destination* dest,
                       std::string* error);

// The destination's options that are job defaults (copies, number-up, finishings, a PPD
// option...), leaving out what describes the printer (printer-*, marker-*, device-uri...).
std::vector<JobOption> jobDefaults(const Destination& dest);

// The job attributes the destination's scheduler takes (its job-creation-attributes-supported),
// or for a printer of the Printer Application (dest.printerURI) the printer's; empty when it
// does not say.
std::vector<std::string> jobCreationAttributes(const Destination& dest);

// Stores `options` as the user's lpoptions defaults of the destination (cupsSetDests), over the
// ones it has, and drops the entries named in `removed`; every other destination's stay as they
// are. False with *error.
bool storeUserDefaults(const Destination& dest, const std::vector<JobOption>& options,
                       std::string* error, const std::vector<std::string>& removed = {});

// Fetches the queue's PPD into a temporary file (*path, which the caller removes). False with
// *error saying why: a queue without PPD (raw or driverless), an unreachable server.
// REQUIRES: the queue exists (lookUpDestination), so that "not found" means "no PPD".
bool fetchQueuePPD(const std::string& queue, std::string* path, std::string* error);

// Submits `files` to `queue` as one job with `options`. Returns the job id, or 0 with *error
// (cupsLastErrorString) when the server refused or could not be reached.
int submitJob(const std::string& queue, const std::vector<std::string>& files,
              const std::string& title, const std::vector<JobOption>& options, std::string* error);

}  // namespace wqclient
