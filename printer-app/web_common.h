// What the family's pages share: finding the page's printer, its language, escaping, the form.
#pragma once

#include <pappl/pappl.h>

#include <functional>
#include <string>
#include <vector>

#include "pane_form.h"
#include "printer_publication.h"

namespace wqapp {

// One request to a page of one printer.
struct Page {
  pappl_client_t* client = nullptr;
  pappl_printer_t* printer = nullptr;
  WebContext* context = nullptr;
  const PrinterModel* model = nullptr;
  std::string language;
  const char* word(const char* english) const;
};

// What a page's resource callback is given.
struct PageData {
  WebContext* context;
  int printerID;
};

// Fills `page` for the request; false when the request was answered already (not authorized,
// the printer gone).
bool openPage(pappl_client_t* client, void* data, Page* page);

std::string htmlEscaped(const std::string& text);
// Writes formatted HTML as it stands (papplClientHTMLPrintf escapes its strings; the pages
// escape each text themselves with htmlEscaped, and build attributes in the format).
void htmlf(pappl_client_t* client, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The form as the page posted it; `valid` tells whether its CSRF token is right.
struct PostedForm {
  std::vector<std::pair<std::string, std::string>> fields;
  bool valid = false;
  std::string get(const std::string& name) const;
};
PostedForm readForm(pappl_client_t* client);

// The printer's current defaults as marks, and the installed options.
std::vector<Mark> currentDefaults(const Page& page);
std::vector<Mark> currentInstalled(const Page& page);

// The panes with the printer's installed options, its defaults and no picks.
PaneForm installedForm(const Page& page);

// The page's header (PAPPL's, with the printer), a message line and the page's opening
// paragraph `intro`; and its footer.
void pageHeader(const Page& page, const char* title, const std::string& message, bool error,
                const char* intro);
void pageFooter(const Page& page);

// Writes why the panes cannot be shown and returns true when `form` has no panes.
bool paneError(const Page& page, const PaneForm& form);

// A page's answer to a change: the message it shows, and whether it is an error.
struct Outcome {
  std::string message;
  bool error = false;
};
// "Not saved: `why`".
Outcome notSaved(const Page& page, const std::string& why);
// Keeps `extras` for the page's printer and publishes them: "Saved.", or why not.
Outcome saveExtras(const Page& page, const PrinterExtras& extras);

// Answers 400 with a page saying the form is not valid.
bool refuseForm(const Page& page, const char* title);

// Serves one of the family's pages: a GET is answered by `show`, a POST with the right CSRF
// token by `act`, one without it is refused (HTTP 400, nothing changed).
bool serveForm(pappl_client_t* client, void* data, const char* title,
               const std::function<void(const Page&)>& show,
               const std::function<void(const Page&, const PostedForm&)>& act);

}  // namespace wqapp
