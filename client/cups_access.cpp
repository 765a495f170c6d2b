// libcups calls for destinations, PPDs and jobs.
#include "cups_access.h"

#include <cups/cups.h>
#include <cups/ppd.h>
#include <unistd.h>

namespace wqclient {

void selectServer(const std::string& server) {
  if (!server.empty()) cupsSetServer(server.c_str());
}

std::string serverName() {
  const std::string server = cupsServer();
  if (!server.empty() && server[0] == '/') return server;
  return server + ":" + std::to_string(ippPort());
}

bool defaultDestination(std::string* queue, std::string* error) {
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
  if (dest == nullptr) {
    const ipp_status_t status = cupsLastError();
    *error = "no default destination on " + serverName();
    if (status > IPP_STATUS_OK_EVENTS_COMPLETE) *error += std::string(": ") + cupsLastErrorString();
    *error += " (give -d QUEUE or --ppd FILE)";
    return false;
  }
  *queue = dest->name;
  cupsFreeDests(1, dest);
  return true;
}

bool listDestinations(std::vector<std::string>* queues, std::string* defaultQueue,
                      std::string* error) {
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  if (count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE &&
      cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) {
    *error = "cannot list the destinations of " + serverName() + ": " + cupsLastErrorString();
    return false;
  }
  queues->clear();
  defaultQueue->clear();
  // Instances (lpoptions' QUEUE/INSTANCE) are the same queue for the dialog.
  for (int i = 0; i < count; ++i) {
    if (dests[i].is_default) *defaultQueue = dests[i].name;
    if (dests[i].instance == nullptr) queues->push_back(dests[i].name);
  }
  cupsFreeDests(count, dests);
  return true;
}

void splitDestination(const std::string& text, std::string* queue, std::string* instance) {
  const size_t slash = text.find('/');
  *queue = text.substr(0, slash);
  *instance = slash == std::string::npos ? "" : text.substr(slash + 1);
}

bool lookUpDestination(const std::string& queue, const std::string& instance, Destination* dest,
                       std::string* error) {
  cups_dest_t* found = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(),
                                        instance.empty() ? nullptr : instance.c_str());
  if (found == nullptr) {
    *error = "cannot get the PPD of queue \"" + queue + (instance.empty() ? "" : "/" + instance) +
             "\" from " + serverName() + ": the queue does not exist";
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

std::vector<std::string> jobCreationAttributes(const Destination& dest) {
  std::vector<std::string> names;
  cups_dest_t* found = cupsGetNamedDest(CUPS_HTTP_DEFAULT, dest.name.c_str(),
                                        dest.instance.empty() ? nullptr : dest.instance.c_str());
  if (found == nullptr) return names;
  if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, found)) {
    ipp_attribute_t* supported =
        cupsFindDestSupported(CUPS_HTTP_DEFAULT, found, info, "job-creation-attributes");
    for (int i = 0; i < ippGetCount(supported); ++i)
      if (const char* name = ippGetString(supported, i, nullptr)) names.push_back(name);
    cupsFreeDestInfo(info);
  }
  cupsFreeDests(1, found);
  return names;
}

bool storeUserDefaults(const Destination& dest, const std::vector<JobOption>& options,
                       std::string* error) {
  cups_dest_t* dests = nullptr;
  int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  const char* instance = dest.instance.empty() ? nullptr : dest.instance.c_str();
  if (cupsGetDest(dest.name.c_str(), instance, count, dests) == nullptr)
    count = cupsAddDest(dest.name.c_str(), instance, count, &dests);
  cups_dest_t* entry = cupsGetDest(dest.name.c_str(), instance, count, dests);
  for (const JobOption& option : options)
    entry->num_options = cupsAddOption(option.first.c_str(), option.second.c_str(),
                                       entry->num_options, &entry->options);
  const int stored = cupsSetDests2(CUPS_HTTP_DEFAULT, count, dests);
  cupsFreeDests(count, dests);
  if (stored != 0) {
    *error = "cannot store the lpoptions defaults of \"" + dest.identifier() +
             "\": " + cupsLastErrorString();
    return false;
  }
  return true;
}

bool fetchQueuePPD(const std::string& queue, std::string* path, std::string* error) {
  char buffer[1024] = "";
  time_t modified = 0;
  const http_status_t status =
      cupsGetPPD3(CUPS_HTTP_DEFAULT, queue.c_str(), &modified, buffer, sizeof buffer);
  if (status != HTTP_STATUS_OK) {
    if (buffer[0] != '\0') unlink(buffer);
    std::string why = cupsLastErrorString();
    // Asked after the queue was found: a queue without a PPD prints raw or driverless.
    if (status == HTTP_STATUS_NOT_FOUND)
      why = "the queue has no PPD (a raw or driverless queue; give --ppd FILE to use one offline)";
    *error = "cannot get the PPD of queue \"" + queue + "\" from " + serverName() + ": " + why;
    return false;
  }
  *path = buffer;
  return true;
}

int submitJob(const std::string& queue, const std::vector<std::string>& files,
              const std::string& title, const std::vector<JobOption>& options, std::string* error) {
  cups_option_t* cupsOptions = nullptr;
  int count = 0;
  for (const JobOption& option : options)
    count = cupsAddOption(option.first.c_str(), option.second.c_str(), count, &cupsOptions);
  std::vector<const char*> names;
  for (const std::string& file : files) names.push_back(file.c_str());
  const int job = cupsPrintFiles2(CUPS_HTTP_DEFAULT, queue.c_str(), static_cast<int>(names.size()),
                                  names.data(), title.c_str(), count, cupsOptions);
  cupsFreeOptions(count, cupsOptions);
  if (job == 0)
    *error = "cannot print on \"" + queue + "\" (" + serverName() + "): " + cupsLastErrorString();
  return job;
}

}  // namespace wqclient
