// What the family's pages share: finding the page's printer, its language, escaping, the form.
#pragma once

#include <pappl/pappl.h>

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

// The page's header (PAPPL's, with the printer) and a message line, and its footer.
void pageHeader(const Page& page, const char* title, const std::string& message, bool error);
void pageFooter(const Page& page);

// Answers 400 with a page saying the form is not valid.
bool refuseForm(const Page& page, const char* title);

}  // namespace wqapp
