// libcups calls for destinations, PPDs and jobs, each on the run's scheduler connection and
// bounded in time (scheduler_connection.h).
#include "cups_access.h"

#include <cups/cups.h>
#include <cups/ppd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "scheduler_connection.h"

namespace wqclient {

// Wraps the libcups calls that find a queue, read and store its defaults, fetch its PPD and print
// on it. Functions that talk to the scheduler take the shared connection and put a RequestDeadline
// on it before the request, then ask that deadline first when something fails, so that a timeout
// is reported as such and not as libcups's last error. Results are copied into the program's own
// types before the libcups lists are freed. selectServer() leaves libcups's own choice of server
// alone when given an empty name.
void selectServer(const std::string& server) {
  if (!server.empty()) cupsSetServer(server.c_str());
}

// A server name that starts with a slash is a domain socket's path, which has no port; a host gets
// one, as in "localhost:631".
std::string serverName() {
  const std::string server = cupsServer();
  if (!server.empty() && server[0] == '/') return server;
  return server + ":" + std::to_string(ippPort());
}

bool defaultDestination(std::string* queue, std::string* error) {
  http_t* http = schedulerConnection();
  RequestDeadline deadline(http);
  cups_dest_t* dest = cupsGetNamedDest(http, nullptr, nullptr);
  if (dest == nullptr) {
    // Having no default is not a failed request: the status then is no error, and the message
    // gives no further reason.
    const ipp_status_t status = cupsLastError();
    *error = "no default destination on " + serverName();
    if (deadline.expired())
      *error += ": " + notAnsweredInTime();
    else if (status > IPP_STATUS_OK_EVENTS_COMPLETE)
      *error += std::string(": ") + cupsLastErrorString();
    *error += " (give -d QUEUE or --ppd FILE)";
    return false;
  }
  *queue = dest->name;
  cupsFreeDests(1, dest);
  return true;
}

// Both outputs are cleared only once the answer is known to be good, so a failure leaves them as
// the caller had them.
bool listDestinations(std::vector<std::string>* queues, std::string* defaultQueue,
                      std::string* error) {
  cups_dest_t* dests = nullptr;
  http_t* http = schedulerConnection();
  RequestDeadline deadline(http);
  const int count = cupsGetDests2(http, &dests);
  // Whatever arrived before the deadline may be a part of the list, so it is dropped, not shown as
  // the whole.
  if (deadline.expired()) {
    cupsFreeDests(count, dests);
    *error = "cannot list the destinations of " + serverName() + ": " + notAnsweredInTime();
    return false;
  }
  // An empty list is an error only when libcups reports one; "not found" means a server without
  // queues, which succeeds with an empty result.
  if (count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE &&
      cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) {
    *error = "cannot list the destinations of " + serverName() + ": " + cupsLastErrorString();
    return false;
  }
  queues->clear();
  defaultQueue->clear();
  // Instances (lpoptions' QUEUE/INSTANCE) are the same queue for the dialog.
  for (int i = 0; i < count; ++i) {
    // The default may be an instance: with "office/draft" as the default, the queue name "office"
    // is what is kept.
    if (dests[i].is_default) *defaultQueue = dests[i].name;
    if (dests[i].instance == nullptr) queues->push_back(dests[i].name);
  }
  cupsFreeDests(count, dests);
  return true;
}

// Splits at the first slash: "office/draft" gives "office" and "draft". Without a slash the whole
// text is the queue and the instance is empty, just as for "office/".
void splitDestination(const std::string& text, std::string* queue, std::string* instance) {
  const size_t slash = text.find('/');
  *queue = text.substr(0, slash);
  *instance = slash == std::string::npos ? "" : text.substr(slash + 1);
}

bool lookUpDestination(const std::string& queue, const std::string& instance, Destination* dest,
                       std::string* error) {
  http_t* http = schedulerConnection();
  RequestDeadline deadline(http);
  cups_dest_t* found =
      cupsGetNamedDest(http, queue.c_str(), instance.empty() ? nullptr : instance.c_str());
  if (found == nullptr) {
    // A missing queue is the scheduler's answer; a server that did not answer says nothing
    // about the queue.
    const std::string why = deadline.expired() ? notAnsweredInTime() : "the queue does not exist";
    *error = "cannot get the PPD of queue \"" + queue + (instance.empty() ? "" : "/" + instance) +
             "\" from " + serverName() + ": " + why;
    return false;
  }
  dest->name = found->name;  // as the scheduler spells it, whatever case was asked for
  dest->instance = found->instance != nullptr ? found->instance : "";
  dest->options.clear();
  for (int i = 0; i < found->num_options; ++i)
    dest->options.emplace_back(found->options[i].name, found->options[i].value);
  cupsFreeDests(1, found);
  return true;
}

// Keeps the options that can go with a job. The listed names are matched as prefixes, at the start
// only, so "printer-info" and "marker-levels" are dropped while "sides" stays.
std::vector<JobOption> jobDefaults(const Destination& dest) {
  static const char* const kPrinterDescriptions[] = {"printer-", "marker-", "device-uri",
                                                     "auth-info-required"};
  std::vector<JobOption> defaults;
  for (const JobOption& option : dest.options) {
    bool describesPrinter = false;
    for (const char* prefix : kPrinterDescriptions)
      describesPrinter = describesPrinter || option.first.rfind(prefix, 0) == 0;
    if (!describesPrinter) defaults.push_back(option);
  }
  return defaults;
}

// An empty result can mean that the queue was not found, that its details could not be had or that
// it lists nothing; the caller cannot tell these apart.
std::vector<std::string> jobCreationAttributes(const Destination& dest) {
  // A printer of the Printer Application gets its jobs itself: its own list.
  if (!dest.printerURI.empty()) return dest.printerJobAttributes;
  std::vector<std::string> names;
  http_t* http = schedulerConnection();
  RequestDeadline deadline(http);
  cups_dest_t* found = cupsGetNamedDest(http, dest.name.c_str(),
                                        dest.instance.empty() ? nullptr : dest.instance.c_str());
  if (found == nullptr) return names;
  if (cups_dinfo_t* info = cupsCopyDestInfo(http, found)) {
    ipp_attribute_t* supported =
        cupsFindDestSupported(http, found, info, "job-creation-attributes");
    // The attribute is null when the printer does not report it; ippGetCount then gives 0 and the
    // loop does nothing.
    for (int i = 0; i < ippGetCount(supported); ++i)
      if (const char* name = ippGetString(supported, i, nullptr)) names.push_back(name);
    cupsFreeDestInfo(info);
  }
  cupsFreeDests(1, found);
  return names;
}

// libcups stores the destinations as a whole list, so this reads them all, changes one entry and
// writes them all back.
bool storeUserDefaults(const Destination& dest, const std::vector<JobOption>& options,
                       std::string* error, const std::vector<std::string>& removed) {
  cups_dest_t* dests = nullptr;
  http_t* http = schedulerConnection();
  RequestDeadline deadline(http);
  int count = cupsGetDests2(http, &dests);
  // A list cut short by the deadline must not be written back, as the user's defaults for the
  // queues it lacks could be lost.
  if (deadline.expired()) {
    cupsFreeDests(count, dests);
    *error = "cannot store the lpoptions defaults of \"" + dest.identifier() +
             "\": " + notAnsweredInTime();
    return false;
  }
  const char* instance = dest.instance.empty() ? nullptr : dest.instance.c_str();
  if (cupsGetDest(dest.name.c_str(), instance, count, dests) == nullptr)
    count = cupsAddDest(dest.name.c_str(), instance, count, &dests);
  // Looked up again after the add, since cupsAddDest may move the array and pointers into the old
  // one would dangle.
  cups_dest_t* entry = cupsGetDest(dest.name.c_str(), instance, count, dests);
  for (const JobOption& option : options)
    entry->num_options = cupsAddOption(option.first.c_str(), option.second.c_str(),
                                       entry->num_options, &entry->options);
  // Removal comes after the additions, so a name given in both lists ends up removed.
  for (const std::string& name : removed)
    entry->num_options = cupsRemoveOption(name.c_str(), entry->num_options, &entry->options);
  // Cleared so that an errno left by an earlier call is not taken for the reason, and saved right
  // after the store, before freeing the list can change it.
  errno = 0;
  const int stored = cupsSetDests2(http, count, dests);
  const int why = errno;
  cupsFreeDests(count, dests);
  if (stored != 0) {
    // A file that cannot be written leaves libcups's last IPP status as it was ("successful-ok"):
    // the system's reason is errno's.
    const bool ippFailed = cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE;
    *error = "cannot store the lpoptions defaults of \"" + dest.identifier() + "\": " +
             (deadline.expired() ? notAnsweredInTime()
              : ippFailed        ? cupsLastErrorString()
              : why != 0         ? std::strerror(why)
                                 : "unknown error");
    return false;
  }
  return true;
}

// On success the caller gets the path of a temporary file and has to remove it; on failure no file
// is left behind.
bool fetchQueuePPD(const std::string& queue, std::string* path, std::string* error) {
  char buffer[1024] = "";
  time_t modified = 0;
  http_t* http = schedulerConnection();
  RequestDeadline deadline(http);
  // The empty buffer makes libcups create a temporary file and write its name there, and a zero
  // time asks for the PPD whatever its age.
  const http_status_t status = cupsGetPPD3(http, queue.c_str(), &modified, buffer, sizeof buffer);
  if (status != HTTP_STATUS_OK) {
    if (buffer[0] != '\0') unlink(buffer);
    std::string why = cupsLastErrorString();
    // Asked after the queue was found: a queue without a PPD prints raw or driverless.
    if (deadline.expired())
      why = notAnsweredInTime();
    else if (status == HTTP_STATUS_NOT_FOUND)
      why = "the queue has no PPD (a raw or driverless queue; give --ppd FILE to use one offline)";
    *error = "cannot get the PPD of queue \"" + queue + "\" from " + serverName() + ": " + why;
    return false;
  }
  *path = buffer;
  return true;
}

namespace {

// Sends one file as a document of the job: its data bounded by the time without progress, the
// server's answer by the timeout in all. False with *error.
bool sendDocument(http_t* http, const std::string& queue, int job, const std::string& file,
                  const char* format, bool last, std::string* error) {
  // Expects *error to be empty on entry: the upload's failure branch fills in libcups's reason
  // only if no text is there yet.
  cups_file_t* in = cupsFileOpen(file.c_str(), "rb");
  if (in == nullptr) {
    *error = "cannot read \"" + file + "\": " + std::strerror(errno);
    return false;
  }
  const size_t slash = file.rfind('/');
  const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  bool sent = false;
  {
    // This block ends the upload's deadline before the one for the server's answer starts.
    RequestDeadline deadline(http);
    http_status_t status =
        cupsStartDocument(http, queue.c_str(), job, name.c_str(), format, last ? 1 : 0);
    char buffer[65536];
    ssize_t bytes = 0;
    while (status == HTTP_STATUS_CONTINUE &&
           (bytes = cupsFileRead(in, buffer, sizeof buffer)) > 0) {
      status = cupsWriteRequestData(http, buffer, static_cast<size_t>(bytes));
      // Each block sent counts as progress, so a large file may take long as long as it keeps
      // moving.
      deadline.progress();
    }
    // The status can still be "continue" when time has run out, so the deadline is checked as
    // well.
    sent = status == HTTP_STATUS_CONTINUE && !deadline.expired();
    if (deadline.expired()) *error = uploadStalled();
  }
  cupsFileClose(in);
  if (!sent) {
    if (error->empty()) *error = cupsLastErrorString();
    return false;
  }
  RequestDeadline deadline(http);
  if (cupsFinishDocument(http, queue.c_str()) == IPP_STATUS_OK && !deadline.expired()) return true;
  *error = deadline.expired() ? notAnsweredInTime() : cupsLastErrorString();
  return false;
}

}  // namespace

// Creates the job, then sends the files in order, stopping at the first that fails. The result is
// either the id of a job that took every file or 0 with the reason.
int submitJob(const std::string& queue, const std::vector<std::string>& files,
              const std::string& title, const std::vector<JobOption>& options, std::string* error) {
  cups_option_t* cupsOptions = nullptr;
  int count = 0;
  for (const JobOption& option : options)
    count = cupsAddOption(option.first.c_str(), option.second.c_str(), count, &cupsOptions);
  // As cupsPrintFiles2 does it, in steps that can each be bounded: the job, then each file.
  http_t* http = schedulerConnection();
  std::string why;
  int job = 0;
  {
    RequestDeadline deadline(http);
    job = cupsCreateJob(http, queue.c_str(), title.c_str(), count, cupsOptions);
    if (job == 0) why = deadline.expired() ? notAnsweredInTime() : cupsLastErrorString();
  }
  // Points into cupsOptions, so the options are freed only after the last file is sent. It is null
  // when the option was not given.
  const char* format = cupsGetOption("document-format", count, cupsOptions);
  // Only the final file is flagged as last, which tells the scheduler that the job is complete:
  // three files pass 0, 0 and 1.
  for (size_t i = 0; job != 0 && i < files.size(); ++i) {
    if (sendDocument(http, queue, job, files[i], format, i + 1 == files.size(), &why)) continue;
    // A job that lacks a document is cancelled, so that it is not left waiting in the queue. The
    // cancel has a deadline of its own, and its outcome does not replace the reason already held
    // in `why`; setting the id to 0 ends the loop and selects the error below.
    RequestDeadline deadline(http);
    cupsCancelJob2(http, queue.c_str(), job, 0);
    job = 0;
  }
  cupsFreeOptions(count, cupsOptions);
  if (job == 0) *error = "cannot print on \"" + queue + "\" (" + serverName() + "): " + why;
  return job;
}

}  // namespace wqclient
