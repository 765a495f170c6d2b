// The application's printer over IPP: its PPD and defaults, a job's attributes, and submission.
#include "application_printer.h"

#include <cups/cups.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "scheduler_connection.h"
#include "server_check.h"

namespace wqclient {

namespace {

// Talks IPP to a printer named by its URI, in two separate conversations. The first reads the
// printer's attributes into job attribute names and defaults, then downloads the PPD it names to a
// temporary file. The second creates a job and sends its documents one by one. Between them, the
// choices made on that PPD's options are translated into IPP attributes. Network steps share one
// pattern: split the URI, connect within the timeout, build the request, and run it under a
// deadline, with failures returned as text.
struct URIParts {
  std::string scheme, host, resource;
  int port = 0;
};

// Statuses below OK are errors; those above it, such as a missing resource, still give usable
// parts and are accepted. The user name is parsed but dropped, and *parts is left alone on
// failure.
bool splitURI(const std::string& uri, URIParts* parts) {
  char scheme[32], user[256], host[256], resource[1024];
  int port = 0;
  if (httpSeparateURI(HTTP_URI_CODING_ALL, uri.c_str(), scheme, sizeof scheme, user, sizeof user,
                      host, sizeof host, &port, resource, sizeof resource) < HTTP_URI_STATUS_OK)
    return false;
  *parts = {scheme, host, resource, port};
  return true;
}

struct HttpCloser {
  void operator()(http_t* http) const { httpClose(http); }
};
using OwnedHttp = std::unique_ptr<http_t, HttpCloser>;
struct IppDeleter {
  void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using OwnedIpp = std::unique_ptr<ipp_t, IppDeleter>;

// A connection to the printer's server, its connect bounded by the timeout.
OwnedHttp connectTo(const URIParts& parts, std::string* error) {
  // An ipps URI encrypts from the first byte; a plain ipp one does so only if the server asks.
  const http_encryption_t encryption =
      parts.scheme == "ipps" ? HTTP_ENCRYPTION_ALWAYS : HTTP_ENCRYPTION_IF_REQUESTED;
  // httpConnect2 counts in milliseconds, the setting in seconds.
  const int timeoutMs = 1000 * serverTimeoutSeconds();
  OwnedHttp http(httpConnect2(parts.host.c_str(), parts.port, nullptr, AF_UNSPEC, encryption, 1,
                              timeoutMs, nullptr));
  if (!http)
    *error = "cannot connect to " + parts.host + ":" + std::to_string(parts.port) + ": " +
             cupsLastErrorString();
  return http;
}

// The value as text, several values joined by commas; anything past 1023 bytes is cut off.
std::string valueText(ipp_attribute_t* attr) {
  char text[1024];
  ippAttributeString(attr, text, sizeof text);
  return text;
}

// Starts each request with the attributes IPP wants first and in this order: ippNewRequest puts in
// charset and language, then come the target URI and the user. Callers add their own operation
// attributes after these.
OwnedIpp newRequest(ipp_op_t op, const std::string& uri) {
  OwnedIpp request(ippNewRequest(op));
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  return request;
}

// Sends `request` and reads the answer, bounded; null with *error on a failure status.
OwnedIpp exchange(http_t* http, OwnedIpp request, const std::string& resource, const char* what,
                  std::string* error) {
  // Must exist before the request goes out, so that sending and reading both count against the
  // limit.
  RequestDeadline deadline(http);
  // cupsDoRequest frees the request itself, hence release(): keeping ownership here would free it
  // twice.
  OwnedIpp response(cupsDoRequest(http, request.release(), resource.c_str()));
  // Tested before the response, so that a timeout is reported as one and not as whatever error the
  // broken connection left behind.
  if (deadline.expired()) {
    *error = std::string(what) + ": " + notAnsweredInTime();
    return nullptr;
  }
  // The successful-ok codes run up to this one, so an answer that merely ignored or substituted
  // some attributes still counts as success.
  if (!response || ippGetStatusCode(response.get()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
    *error = std::string(what) + ": " + cupsLastErrorString();
    return nullptr;
  }
  return response;
}

}  // namespace

bool isPrinterURI(const std::string& uri) {
  return uri.rfind("ipp://", 0) == 0 || uri.rfind("ipps://", 0) == 0;
}

// Fills *printer from scratch. A printer that names no PPD is a success with ppdPath as reset. If
// fetching the PPD fails, the result is false although the attributes and defaults read so far
// stay in *printer.
bool askApplicationPrinter(const std::string& uri, ApplicationPrinter* printer,
                           std::string* error) {
  *printer = ApplicationPrinter();
  URIParts parts;
  if (!isPrinterURI(uri) || !splitURI(uri, &parts)) {
    *error = "\"" + uri + "\" is not an IPP printer URI (ipp://HOST[:PORT]/PATH)";
    return false;
  }
  OwnedHttp http = connectTo(parts, error);
  if (!http) return false;
  OwnedIpp request = newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, uri);
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "all");
  OwnedIpp response = exchange(http.get(), std::move(request), parts.resource,
                               ("cannot ask the printer " + uri).c_str(), error);
  if (!response) return false;
  std::string ppdURI;
  for (ipp_attribute_t* attr = ippFirstAttribute(response.get()); attr != nullptr;
       attr = ippNextAttribute(response.get())) {
    const char* name = ippGetName(attr);
    // Separators between groups have no name, and the operation group holds only the answer's
    // charset, language and status text.
    if (name == nullptr || ippGetGroupTag(attr) != IPP_TAG_PRINTER) continue;
    const std::string text = name;
    if (text == kPPDURIAttribute) ppdURI = ippGetString(attr, 0, nullptr);
    // The name test sits in the loop condition, so for other attributes the body never runs.
    for (int i = 0; text == "job-creation-attributes-supported" && i < ippGetCount(attr); ++i)
      if (const char* value = ippGetString(attr, i, nullptr))
        printer->jobAttributes.push_back(value);
    // The key loses its suffix: "media-default" is stored under "media". A name that is nothing
    // but the suffix is passed over, as its key would be empty.
    const std::string suffix = "-default";
    if (text.size() > suffix.size() && text.ends_with(suffix))
      printer->defaults[text.substr(0, text.size() - suffix.size())] = valueText(attr);
  }
  if (ppdURI.empty()) return true;
  // Only the resource path is used from here on: the download goes over the connection already
  // open to the printer, which is why the error message below names parts.host.
  URIParts ppdParts;
  if (!splitURI(ppdURI, &ppdParts)) {
    *error = "the printer " + uri + " names a PPD at \"" + ppdURI + "\", which is no URI";
    return false;
  }
  char path[1024] = "";
  const int fd = cupsTempFd(path, sizeof path);
  if (fd < 0) {
    *error =
        std::string("cannot make a temporary file for the printer's PPD: ") + std::strerror(errno);
    return false;
  }
  http_status_t status;
  {
    RequestDeadline deadline(http.get());
    status = cupsGetFd(http.get(), ppdParts.resource.c_str(), fd);
    // A transfer that ran out of time must not pass for a complete PPD, whatever status came back.
    if (deadline.expired()) status = HTTP_STATUS_ERROR;
  }
  // Closed before the status is looked at, so both outcomes release the descriptor.
  close(fd);
  if (status != HTTP_STATUS_OK) {
    unlink(path);
    *error = "cannot fetch the PPD of the printer " + uri + " from " + parts.host + ":" +
             std::to_string(parts.port) + ppdParts.resource + ": " + httpStatus(status);
    return false;
  }
  // Set together with the path, once the whole PPD is on disk. The file is not removed here: from
  // now on it belongs to whoever holds *printer.
  printer->named = true;
  printer->ppdPath = path;
  return true;
}

std::vector<JobOption> installedChoices(const PrinterModel& model,
                                        const std::map<std::string, std::string>& defaults) {
  std::vector<JobOption> choices;
  for (const Mark& mark : installedMarks(model, defaults)) choices.push_back(mark);
  return choices;
}

// Sorts the options into those the PPD model knows and those it does not. Known ones become IPP
// attributes in `out`, at once or, where several marks decide one value, after the loop; the
// others wait in `passed` and are merged in at the end. The result is sorted by name, then value.
std::vector<JobOption> applicationJobOptions(const PrinterModel& model,
                                             const std::vector<JobOption>& options) {
  std::vector<JobOption> out, passed;
  std::vector<Mark> finishingMarks, binMarks;
  const std::vector<std::string> finishingKeys = finishingOptions(model.finishings);
  std::map<std::string, std::string> coverTypes, coverSources;  // cover attribute -> keyword
  auto isModelOption = [&model](const std::string& key) {
    return std::find(model.optionOrder.begin(), model.optionOrder.end(), key) !=
           model.optionOrder.end();
  };
  for (const JobOption& option : options) {
    const std::string& key = option.first;
    // The scheduler's banner pages, which a queue's defaults carry, are the scheduler's own.
    if (key == "job-sheets") continue;
    if (!isModelOption(key)) {
      passed.push_back(option);
      continue;
    }
    // Held back because one finishing can need marks on several options.
    if (std::find(finishingKeys.begin(), finishingKeys.end(), key) != finishingKeys.end()) {
      finishingMarks.push_back(option);
      continue;
    }
    // The search runs through all mappings, since one option may serve more than one cover. A
    // choice without a keyword records nothing, but its option is still used up here and not
    // translated again below.
    bool cover = false;
    for (const CoverMapping& mapping : model.covers) {
      for (const KeywordChoice& type : mapping.types)
        if (key == mapping.typeKey && type.choice == option.second)
          coverTypes[mapping.attribute] = type.keyword;
      for (const KeywordChoice& source : mapping.sources)
        if (key == mapping.sourceKey && source.choice == option.second)
          coverSources[mapping.attribute] = source.keyword;
      cover = cover || key == mapping.typeKey || key == mapping.sourceKey;
    }
    if (cover) continue;
    // The tray and the side are two options but give one output-bin value, chosen after the loop.
    if (key == "OutputBin" || key == "OutputFaceup") {
      binMarks.push_back(option);
      continue;
    }
    // A choice with x 600 and y 300 gives "600x300dpi"; one the model does not list gives nothing.
    if (key == "Resolution") {
      for (const Resolution& resolution : model.resolutions)
        if (resolution.choice == option.second)
          out.emplace_back("printer-resolution", std::to_string(resolution.x) + "x" +
                                                     std::to_string(resolution.y) + "dpi");
      continue;
    }
    const IppValues values = ippValuesOf(model, option);
    // An installable option (a printer setting) or PageRegion (PageSize says it) has none.
    if (values.attribute.empty() || values.keywords.empty() || key == "PageRegion") continue;
    // The first of several keywords is the mark's own (an output bin's face-up side aside).
    out.emplace_back(values.attribute, values.keywords.front());
  }
  // The output bin whose marks (the tray and the side) the job makes all of, else the tray's.
  auto marked = [](const std::vector<Mark>& marks, const std::vector<Mark>& made) {
    return std::all_of(marks.begin(), marks.end(), [&made](const Mark& m) {
      return std::find(made.begin(), made.end(), m) != made.end();
    });
  };
  const OutputBinValue* bin = nullptr;
  // The bin with the most marks wins, the first one on a tie. If the job marks both tray and side,
  // a bin asking for both (2 marks) beats one asking for the tray alone (1 mark).
  for (const OutputBinValue& value : model.bins)
    if (marked(value.marks, binMarks) && (bin == nullptr || value.marks.size() > bin->marks.size()))
      bin = &value;
  // Used only when no bin matched in full; the null test makes the first bin with the chosen tray
  // stick.
  for (const OutputBinValue& value : model.bins)
    for (const Mark& mark : value.marks)
      if (bin == nullptr && mark.first == "OutputBin" &&
          std::find(binMarks.begin(), binMarks.end(), mark) != binMarks.end())
        bin = &value;
  if (bin != nullptr) out.emplace_back("output-bin", bin->keyword);
  // The finishings whose marks the job makes, less any whose marks another one's include.
  std::vector<const Finishing*> made;
  for (const Finishing& finishing : model.finishings) {
    // An empty mark list would count as fully made, so it has to be skipped before the test.
    if (finishing.value == IPP_FINISHINGS_NONE || finishing.marks.empty()) continue;
    if (marked(finishing.marks, finishingMarks)) made.push_back(&finishing);
  }
  std::string finishings;
  for (const Finishing* finishing : made) {
    // If one finishing needs mark A and another A and B, a job with both marks gets only the
    // second. The larger size is required, so two finishings with identical marks do not cancel
    // each other out.
    const bool within = std::any_of(made.begin(), made.end(), [finishing](const Finishing* other) {
      return other != finishing && other->marks.size() > finishing->marks.size() &&
             std::all_of(finishing->marks.begin(), finishing->marks.end(), [other](const Mark& m) {
               return std::find(other->marks.begin(), other->marks.end(), m) != other->marks.end();
             });
    });
    if (!within) finishings += (finishings.empty() ? "" : ",") + std::to_string(finishing->value);
  }
  if (!finishings.empty()) out.emplace_back("finishings", finishings);
  // Driven by the types: a source chosen for a cover without a type is not sent. With type T and
  // source S the value reads "{cover-type=T media-col={media-source=S}}".
  for (const auto& [attribute, type] : coverTypes) {
    std::string value = "{cover-type=" + type;
    if (auto source = coverSources.find(attribute); source != coverSources.end())
      value += " media-col={media-source=" + source->second + "}";
    out.emplace_back(attribute, value + "}");
  }
  // What the PPD's choices stand for replaces the same attribute given as it is (a queue's
  // default among the destination's), but finishings add up: an -o finishings the user gave
  // is kept beside the panes' own, a "none" dropped.
  std::vector<JobOption> result;
  for (const JobOption& option : passed) {
    // The iterator stays valid because this loop changes strings in `out` but never its length.
    auto same = std::find_if(out.begin(), out.end(),
                             [&option](const JobOption& o) { return o.first == option.first; });
    if (same == out.end()) {
      result.push_back(option);
    } else if (option.first == "finishings") {
      size_t start = 0;
      while (start <= option.second.size()) {
        // Without a further comma the value runs to the end, and start then passes the size and
        // stops the loop. Merging "4,none,5" into "4" skips the 4 already there, drops "none" and
        // gives "4,5".
        const size_t comma = std::min(option.second.find(',', start), option.second.size());
        const std::string value = option.second.substr(start, comma - start);
        // The commas around both sides make whole values match, so that "5" is not found inside
        // "50".
        if (!value.empty() && value != "none" && value != std::to_string(IPP_FINISHINGS_NONE) &&
            ("," + same->second + ",").find("," + value + ",") == std::string::npos)
          same->second += "," + value;
        start = comma + 1;
      }
    }
  }
  result.insert(result.end(), out.begin(), out.end());
  std::sort(result.begin(), result.end());
  return result;
}

// Create-Job, then one Send-Document per file, all on one connection. Returns the job's number, or
// 0 with *error set; 0 also serves inside as the mark of failure.
int submitToPrinter(const std::string& uri, const std::vector<std::string>& files,
                    const std::string& title, const std::vector<JobOption>& options,
                    std::string* error) {
  URIParts parts;
  if (!splitURI(uri, &parts)) {
    *error = "\"" + uri + "\" is not an IPP printer URI";
    return 0;
  }
  std::string why;
  OwnedHttp http = connectTo(parts, &why);
  int job = 0;
  cups_option_t* cupsOptions = nullptr;
  int count = 0;
  // cupsAddOption replaces an earlier value of the same name, so the last one in the list counts.
  for (const JobOption& option : options)
    count = cupsAddOption(option.first.c_str(), option.second.c_str(), count, &cupsOptions);
  // Without a connection job stays 0, the file loop is skipped, and the end still frees the
  // options and reports the reason.
  if (http) {
    OwnedIpp request = newRequest(IPP_OP_CREATE_JOB, uri);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                 title.c_str());
    // Each call writes just the options belonging to its group, and the operation group must come
    // before the job group in the message.
    cupsEncodeOptions2(request.get(), count, cupsOptions, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request.get(), count, cupsOptions, IPP_TAG_JOB);
    if (OwnedIpp response =
            exchange(http.get(), std::move(request), parts.resource, "Create-Job", &why))
      job = ippGetInteger(ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER), 0);
  }
  // Points into cupsOptions, so the options can be freed only after the last document is sent.
  const char* format = cupsGetOption("document-format", count, cupsOptions);
  for (size_t i = 0; job != 0 && i < files.size(); ++i) {
    OwnedIpp request = newRequest(IPP_OP_SEND_DOCUMENT, uri);
    ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    const std::string& file = files[i];
    // Just the file's own name: "/tmp/a.pdf" gives "a.pdf". Without a slash rfind gives npos, and
    // adding 1 wraps to 0, which keeps the whole name.
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr,
                 file.substr(file.rfind('/') + 1).c_str());
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                 format != nullptr ? format : "application/octet-stream");
    // Tells the printer that the job is complete; of three files only the third (i = 2) says so.
    ippAddBoolean(request.get(), IPP_TAG_OPERATION, "last-document", i + 1 == files.size());
    // A new deadline for each file, so a long list does not share one limit.
    RequestDeadline deadline(http.get());
    OwnedIpp response(
        cupsDoFileRequest(http.get(), request.release(), parts.resource.c_str(), file.c_str()));
    if (!deadline.expired() && response &&
        ippGetStatusCode(response.get()) <= IPP_STATUS_OK_EVENTS_COMPLETE)
      continue;
    // Taken before the cancel request, which would overwrite the CUPS library's last error.
    why = deadline.expired() ? notAnsweredInTime() : cupsLastErrorString();
    // Keeps a half-sent job from staying on the printer. Whether the cancel works is ignored, as
    // the reason to report is the document's failure.
    OwnedIpp cancel = newRequest(IPP_OP_CANCEL_JOB, uri);
    ippAddInteger(cancel.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    std::string ignored;
    exchange(http.get(), std::move(cancel), parts.resource, "Cancel-Job", &ignored);
    // Ends the loop and makes the function report failure.
    job = 0;
  }
  cupsFreeOptions(count, cupsOptions);
  if (job == 0) *error = "cannot print on " + uri + ": " + why;
  return job;
}

}  // namespace wqclient
