// The family's pages: what they share, and their registration.
#include "web_common.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <mutex>
#include <set>

#include "app_words.h"
#include "defaults_watch.h"
#include "page_language.h"
#include "printer_defaults.h"
#include "web_pages.h"

namespace wqapp {

// Registers a printer's web pages and gives them their common steps. addPrinterPages hands PAPPL
// each entry of kPages together with a PageData that names the printer by id; on a request PAPPL
// calls the entry's function, which goes through openPage to find the printer, check access and
// pick the language before anything is shown or changed. serveForm then sends the request to the
// page's own show or act function, and a change to the extras ends in saveExtras, which stores
// them and then publishes them. The set of registered printers and the list of callback data are
// shared by all calls and guarded by one mutex.
bool serveDefaults(pappl_client_t* client, void* data);
bool serveDefaultsAnswer(pappl_client_t* client, void* data);
bool serveAccessories(pappl_client_t* client, void* data);
bool servePresets(pappl_client_t* client, void* data);

namespace {

// The pages' resource names below the printer's path, and their link labels.
struct PageEntry {
  const char* subpath;
  const char* label;  // null: no link (the Defaults page's answers)
  const char* format;
  pappl_resource_cb_t serve;
};
constexpr PageEntry kPages[] = {
    {"wqseries-defaults", "Defaults", "text/html", serveDefaults},
    {"wqseries-defaults-answer", nullptr, "application/json", serveDefaultsAnswer},
    {"wqseries-accessories", "Accessories", "text/html", serveAccessories},
    {"wqseries-presets", "Presets", "text/html", servePresets},
};

}  // namespace

const char* Page::word(const char* english) const {
  return appWord(language, english);
}

// Fills the page in an order that matters: the printer first, then access, then the language.
// After false the response has been sent, so the caller must write nothing more.
bool openPage(pappl_client_t* client, void* data, Page* page) {
  const auto* pageData = static_cast<const PageData*>(data);
  page->client = client;
  page->context = pageData->context;
  // The printer is looked up by its id on each request, because it may have been deleted since its
  // pages were registered, and a kept pointer would then dangle.
  page->printer =
      papplSystemFindPrinter(papplClientGetSystem(client), nullptr, pageData->printerID, nullptr);
  // The model is assigned inside the condition, so it is asked for only when the printer was
  // found.
  if (page->printer == nullptr || (page->model = printerModel(page->printer)) == nullptr) {
    papplClientRespond(client, HTTP_STATUS_NOT_FOUND, nullptr, nullptr, 0, 0);
    return false;
  }
  if (!papplClientHTMLAuthorize(client)) return false;
  // A change from anything but the local machine needs the application's authentication.
  if (papplClientGetMethod(client) == HTTP_STATE_POST &&
      !httpAddrLocalhost(httpGetAddress(papplClientGetHTTP(client)))) {
    // PAPPL reports an authorized client as HTTP_STATUS_CONTINUE; any other status is sent back as
    // the answer.
    if (const http_status_t status = papplClientIsAuthorized(client);
        status != HTTP_STATUS_CONTINUE) {
      papplClientRespond(client, status, nullptr, nullptr, 0, 0);
      return false;
    }
  }
  page->language =
      pageLanguage(httpGetField(papplClientGetHTTP(client), HTTP_FIELD_ACCEPT_LANGUAGE));
  return true;
}

// Goes through the text once, one character at a time, so the ampersands it adds are not escaped
// again: a<"b" becomes a&lt;&quot;b&quot;. Both kinds of quote are replaced, so the result fits
// inside an attribute as well as between tags.
std::string htmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void htmlf(pappl_client_t* client, const char* format, ...) {
  va_list args;
  va_start(args, format);
  char* text = nullptr;
  const int length = vasprintf(&text, format, args);
  va_end(args);
  // After a failed vasprintf the pointer's value is undefined, so it is neither written nor freed.
  if (length < 0) return;
  papplClientHTMLPuts(client, text);
  free(text);
}

// Gives the first field of that name. A missing field and an empty one both come back as an empty
// string.
std::string PostedForm::get(const std::string& name) const {
  for (const auto& [key, value] : fields)
    if (key == name) return value;
  return "";
}

// The fields are copied even when the token is wrong, so a caller must look at valid before it
// acts on them.
PostedForm readForm(pappl_client_t* client) {
  PostedForm form;
  cups_option_t* options = nullptr;
  const int count = papplClientGetForm(client, &options);
  form.valid = papplClientIsValidForm(client, count, options);
  // Copied into strings here because cupsFreeOptions releases the names and values just below.
  for (int i = 0; i < count; ++i) form.fields.emplace_back(options[i].name, options[i].value);
  cupsFreeOptions(count, options);
  return form;
}

std::vector<Mark> currentDefaults(const Page& page) {
  pappl_pr_driver_data_t data;
  papplPrinterGetDriverData(page.printer, &data);
  // This attribute set belongs to the caller, hence the ippDelete once the marks are made.
  ipp_t* attrs = papplPrinterGetDriverAttributes(page.printer);
  const PrinterExtras extras = page.context->store->get(papplPrinterGetID(page.printer));
  std::vector<Mark> marks = defaultMarks(*page.model, data, attrs, extras.defaults);
  ippDelete(attrs);
  return marks;
}

std::vector<Mark> currentInstalled(const Page& page) {
  return printerInstalled(page.printer, *page.model,
                          page.context->store->get(papplPrinterGetID(page.printer)));
}

// The two empty lists stand where formFor passes the defaults and the picks: this form is built
// from the installed options alone.
PaneForm installedForm(const Page& page) {
  PaneRequest request{page.model->ppdPath,
                      papplPrinterGetName(page.printer),
                      page.language,
                      currentInstalled(page),
                      {},
                      {}};
  return makePaneForm(*page.context->checker, request);
}

// Opens two div elements that pageFooter closes, so the two must be called as a pair. The title
// and intro are translated here; the message is shown in the words it comes in, and escaped here,
// so callers must not escape it first.
void pageHeader(const Page& page, const char* title, const std::string& message, bool error,
                const char* intro) {
  // PAPPL's header sends the response's own header (200, HTML) first.
  papplClientHTMLPrinterHeader(page.client, page.printer, page.word(title), 0, nullptr, nullptr);
  htmlf(page.client,
        "<style>.wq-cause{color:#a33;font-size:smaller;margin-left:1em}"
        "select:disabled,input:disabled{opacity:.6}</style>\n");
  if (!message.empty())
    htmlf(page.client, "<div class=\"banner\" id=\"wq-message\"%s>%s</div>\n",
          error ? " data-error=\"1\"" : "", htmlEscaped(message).c_str());
  htmlf(page.client, "<div class=\"row\"><div class=\"col-12\">\n<p>%s</p>\n",
        htmlEscaped(page.word(intro)).c_str());
}

void pageFooter(const Page& page) {
  papplClientHTMLPuts(page.client, "</div></div>\n");
  papplClientHTMLPrinterFooter(page.client);
}

bool paneError(const Page& page, const PaneForm& form) {
  if (form.error.empty()) return false;
  htmlf(page.client, "<p id=\"wq-error\">%s %s</p>\n",
        htmlEscaped(page.word("The panes cannot be shown:")).c_str(),
        htmlEscaped(form.error).c_str());
  return true;
}

// Only the prefix is translated; the reason is appended as given.
Outcome notSaved(const Page& page, const std::string& why) {
  return {std::string(page.word("Not saved:")) + " " + why, true};
}

// Publishing is tried only after the store has taken the extras, and the error text comes from
// whichever of the two failed.
Outcome saveExtras(const Page& page, const PrinterExtras& extras) {
  std::string error;
  if (page.context->store->put(papplPrinterGetID(page.printer), extras, &error) &&
      publishPrinter(page.printer, *page.context, &error))
    return {page.word("Saved."), false};
  return notSaved(page, error);
}

bool refuseForm(const Page& page, const char* title) {
  // A 400 page of its own: PAPPL's header would answer 200.
  papplClientRespond(page.client, HTTP_STATUS_BAD_REQUEST, nullptr, "text/html", 0, 0);
  htmlf(page.client,
        "<!DOCTYPE html>\n<html lang=\"%s\"><head><meta charset=\"utf-8\"><title>%s</title>"
        "</head><body><p id=\"wq-message\" data-error=\"1\">%s</p></body></html>\n",
        page.language.c_str(), htmlEscaped(page.word(title)).c_str(),
        htmlEscaped(page.word("The form is not valid: reload the page and try again.")).c_str());
  // A length of 0 in the response header means a chunked body, and this empty write sends its last
  // chunk. Without it the browser would wait for more.
  httpWrite2(papplClientGetHTTP(page.client), "", 0);
  return true;
}

// Returns true on every path, because by then the request has been answered, be it by openPage,
// the refusal or the page itself.
bool serveForm(pappl_client_t* client, void* data, const char* title,
               const std::function<void(const Page&)>& show,
               const std::function<void(const Page&, const PostedForm&)>& act) {
  Page page;
  if (!openPage(client, data, &page)) return true;
  if (papplClientGetMethod(client) != HTTP_STATE_POST) {
    show(page);
    return true;
  }
  const PostedForm posted = readForm(client);
  // The token is checked before act runs, so a forged form changes nothing.
  if (!posted.valid) return refuseForm(page, title);
  act(page, posted);
  return true;
}

// May be called more than once for a printer: the first call registers its pages, later ones
// return early.
void addPrinterPages(pappl_printer_t* printer, void* context) {
  static std::mutex mutex;
  static std::set<int> registered;
  std::lock_guard<std::mutex> lock(mutex);
  // The model is tested first, so the id of a printer without one is never entered in the set. The
  // insert reports false for an id already there.
  if (printerModel(printer) == nullptr || !registered.insert(papplPrinterGetID(printer)).second)
    return;
  // The callbacks' data lives as long as the process: PAPPL keeps the resources.
  static std::list<PageData> kept;
  // A list keeps its elements in place as it grows, so the address given to PAPPL below stays
  // good; a vector could move them.
  kept.push_back({static_cast<WebContext*>(context), papplPrinterGetID(printer)});
  pappl_system_t* system = papplPrinterGetSystem(printer);
  for (const PageEntry& entry : kPages) {
    char path[256];
    papplPrinterGetPath(printer, entry.subpath, path, sizeof path);
    papplSystemAddResourceCallback(system, path, entry.format, entry.serve, &kept.back());
    if (entry.label != nullptr)
      papplPrinterAddLink(printer, entry.label, path,
                          PAPPL_LOPTIONS_NAVIGATION | PAPPL_LOPTIONS_PRINTER);
  }
}

// A failure to publish is only logged: the printer stays, with its pages already registered.
void printerCreated(pappl_printer_t* printer, void* context) {
  if (printerModel(printer) == nullptr) return;
  addPrinterPages(printer, context);
  std::string error;
  if (!publishPrinter(printer, *static_cast<WebContext*>(context), &error))
    papplLog(papplPrinterGetSystem(printer), PAPPL_LOGLEVEL_ERROR,
             "Printer \"%s\": cannot publish its accessories and presets: %s",
             papplPrinterGetName(printer), error.c_str());
}

void restorePrinters(pappl_system_t* system, WebContext* context) {
  papplSystemIteratePrinters(system, printerCreated, context);
  watchPrinterDefaults(system);
}

}  // namespace wqapp
