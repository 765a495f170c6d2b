// The queues' states, from one CUPS-Get-Printers request.
#include "printer_state.h"

#include <cups/cups.h>

#include <memory>

namespace wqclient {

namespace {

// Both requests send this list, so an attribute that readStateAttribute is to read must be named
// here too.
constexpr const char* kRequested[] = {"printer-name",
                                      "printer-state",
                                      "printer-state-message",
                                      "printer-state-reasons",
                                      "printer-is-accepting-jobs",
                                      "printer-location",
                                      "queued-job-count"};
// The severity suffixes a reason may carry.
constexpr const char* kSeverities[] = {"-error", "-warning", "-report"};

struct Words {
  const char* reason;
  const char* words;
};
// Keyed by the reason without its severity suffix; reasonWords strips that before it looks here,
// so an entry with a suffix would not be found for a suffixed reason.
constexpr Words kReasonWords[] = {
    {"media-empty", "Out of paper"},
    {"media-needed", "Paper needed"},
    {"media-jam", "Paper jam"},
    {"media-low", "Paper low"},
    {"toner-low", "Toner low"},
    {"toner-empty", "Out of toner"},
    {"marker-supply-low", "Ink or toner low"},
    {"marker-supply-empty", "Out of ink or toner"},
    {"marker-waste-almost-full", "Waste container almost full"},
    {"marker-waste-full", "Waste container full"},
    {"cover-open", "Cover open"},
    {"door-open", "Door open"},
    {"input-tray-missing", "Paper tray missing"},
    {"output-tray-missing", "Output tray missing"},
    {"output-area-almost-full", "Output tray almost full"},
    {"output-area-full", "Output tray full"},
    {"paused", "Paused"},
    {"offline", "Offline"},
    {"shutdown", "Shut down"},
    {"connecting-to-device", "Connecting to the printer"},
    {"timed-out", "The printer does not answer"},
    {"stopping", "Stopping"},
    {"stopped-partly", "Partly stopped"},
    {"spool-area-full", "No room for more jobs"},
    {"moving-to-paused", "Pausing"},
    {"cups-missing-filter", "A filter the printer needs is missing"},
    {"cups-insecure-filter", "A filter the printer needs is not safe to run"},
    {"other", "Other problem"},
};

// Lets a unique_ptr own a libcups response, so that every return frees it.
struct IppDeleter {
  void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
struct HttpCloser {
  void operator()(http_t* http) const { httpClose(http); }
};

// Any value other than processing or stopped, the 0 of an unreadable attribute included, counts as
// idle.
std::string stateName(int state) {
  switch (state) {
    case IPP_PSTATE_PROCESSING:
      return "processing";
    case IPP_PSTATE_STOPPED:
      return "stopped";
    default:
      return "idle";
  }
}

// Takes one attribute of a printer's answer into *state, when it is one of kRequested.
void readStateAttribute(ipp_attribute_t* a, PrinterState* state) {
  // The name must not be null, since a std::string is made from it; both callers skip the nameless
  // separators first.
  const std::string key = ippGetName(a);
  if (key == "printer-state") {
    state->state = stateName(ippGetInteger(a, 0));
  } else if (key == "printer-state-message") {
    state->message = ippGetString(a, 0, nullptr);
  } else if (key == "printer-state-reasons") {
    // The attribute may hold several values. The keyword "none" means no reason, so it is left out
    // and an untroubled printer has an empty list.
    for (int i = 0; i < ippGetCount(a); ++i)
      if (const char* reason = ippGetString(a, i, nullptr);
          reason != nullptr && std::string(reason) != "none")
        state->reasons.push_back(reason);
  } else if (key == "printer-is-accepting-jobs") {
    state->accepting = ippGetBoolean(a, 0) != 0;
  } else if (key == "printer-location") {
    state->location = ippGetString(a, 0, nullptr);
  } else if (key == "queued-job-count") {
    state->jobsWaiting = ippGetInteger(a, 0);
  }
}

}  // namespace

// Entries are added to *states or replaced by name; the map is not cleared first, so a queue that
// is gone stays in it unless the caller passes an empty map.
bool readPrinterStates(const std::string& server, std::map<std::string, PrinterState>* states,
                       std::string* error) {
  // A connection of this call's own: libcups keeps its default server and connection per
  // thread, and the caller may be a worker thread.
  std::string host = server.empty() ? cupsServer() : server;
  // Stands when the server text names no port of its own.
  int port = ippPort();
  // A leading slash is a domain socket's path and has no port. A "]" after the last colon means
  // that the colon is inside an IPv6 address: "[::1]" stays whole, while "[::1]:8631" is split.
  if (const size_t colon = host.rfind(':');
      host[0] != '/' && colon != std::string::npos && host.find(']', colon) == std::string::npos) {
    // Read the port before the cut, which removes its text: "myhost:8631" has its colon at 6,
    // giving port 8631 and host "myhost".
    port = std::atoi(host.c_str() + colon + 1);
    host.resize(colon);
  }
  // Waits at most 5000 milliseconds for the connection, so an unreachable server does not hold the
  // caller for long.
  std::unique_ptr<http_t, HttpCloser> http(
      httpConnect2(host.c_str(), port, nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr));
  if (!http) {
    *error =
        "cannot reach the scheduler at " + (server.empty() ? std::string(cupsServer()) : server);
    return false;
  }
  ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(std::size(kRequested)), nullptr, kRequested);
  // cupsDoRequest frees the request whether it succeeds or not, so only the response needs an
  // owner here.
  std::unique_ptr<ipp_t, IppDeleter> response(cupsDoRequest(http.get(), request, "/"));
  // The IPP statuses up to this one are the successful ones; a missing response is a failure as
  // well.
  if (!response || ippGetStatusCode(response.get()) > IPP_STATUS_OK_CONFLICTING) {
    // No printer at all is an answer too.
    if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) return true;
    *error = std::string("the scheduler did not give the queues' states: ") + cupsLastErrorString();
    return false;
  }
  // The answer is one flat run of attributes, so a printer's values are gathered here until its
  // group ends.
  std::string name;
  PrinterState state;
  // Stores the gathered printer and starts afresh, so that a value one printer leaves out is not
  // inherited from the printer before it. A group without a printer-name, such as the operation
  // attributes at the front, is dropped.
  const auto finish = [&] {
    if (!name.empty()) (*states)[name] = state;
    name.clear();
    state = PrinterState();
  };
  for (ipp_attribute_t* a = ippFirstAttribute(response.get()); a != nullptr;
       a = ippNextAttribute(response.get())) {
    if (ippGetName(a) == nullptr) {  // the end of one printer's group
      finish();
      continue;
    }
    if (std::string(ippGetName(a)) == "printer-name") name = ippGetString(a, 0, nullptr);
    readStateAttribute(a, &state);
  }
  // No separator follows the last group, so without this call the last printer would be lost.
  finish();
  return true;
}

// Asks the printer itself, at the URI's own host, port and resource. *state is reset only after a
// good answer, so a failed call leaves the caller's earlier state in place.
bool readPrinterStateAt(const std::string& uri, PrinterState* state, std::string* error) {
  char scheme[32], user[256], host[256], resource[1024];
  int port = 0;
  // Negative results are errors; the positive ones are mere warnings about a URI that could still
  // be split, and are let through.
  if (httpSeparateURI(HTTP_URI_CODING_ALL, uri.c_str(), scheme, sizeof scheme, user, sizeof user,
                      host, sizeof host, &port, resource, sizeof resource) < HTTP_URI_STATUS_OK) {
    *error = "\"" + uri + "\" is not a printer URI";
    return false;
  }
  // An ipps URI demands encryption from the start; with other schemes it is used only if the
  // server asks for it.
  const http_encryption_t encryption =
      std::string(scheme) == "ipps" ? HTTP_ENCRYPTION_ALWAYS : HTTP_ENCRYPTION_IF_REQUESTED;
  std::unique_ptr<http_t, HttpCloser> http(
      httpConnect2(host, port, nullptr, AF_UNSPEC, encryption, 1, 5000, nullptr));
  if (!http) {
    *error = "cannot reach the printer at " + uri;
    return false;
  }
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  // Names the printer that is meant, which this IPP operation requires of its requests.
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(std::size(kRequested)), nullptr, kRequested);
  std::unique_ptr<ipp_t, IppDeleter> response(cupsDoRequest(http.get(), request, resource));
  if (!response || ippGetStatusCode(response.get()) > IPP_STATUS_OK_CONFLICTING) {
    *error = std::string("the printer did not give its state: ") + cupsLastErrorString();
    return false;
  }
  *state = PrinterState();
  // There is one printer to read, so the group separators are only skipped and everything goes
  // into the same state.
  for (ipp_attribute_t* a = ippFirstAttribute(response.get()); a != nullptr;
       a = ippNextAttribute(response.get()))
    if (ippGetName(a) != nullptr) readStateAttribute(a, state);
  return true;
}

// Strips at most one severity and then looks for an exact match: "media-low-report" becomes
// "media-low", which gives "Paper low".
std::string reasonWords(const std::string& reason) {
  std::string bare = reason;
  for (const char* severity : kSeverities) {
    const std::string suffix = severity;
    // Strictly longer, so that a reason that is nothing but a suffix, such as "-error", is not cut
    // down to an empty string.
    if (bare.size() > suffix.size() &&
        bare.compare(bare.size() - suffix.size(), suffix.size(), suffix) == 0) {
      bare.resize(bare.size() - suffix.size());
      break;
    }
  }
  for (const Words& entry : kReasonWords)
    if (bare == entry.reason) return entry.words;
  // Gives back the full reason, not the stripped one, so an unknown reason keeps its severity.
  return reason;
}

}  // namespace wqclient
