// The Accessories page: the PPD's installable options (finisher, inserter, ...), kept in the
// application's own state and published at once (what the printer supports changes with them).
#include "web_common.h"

namespace wqapp {

namespace {

constexpr const char kTitle[] = "Accessories";

void writePage(const Page& page, const std::string& message, bool error) {
  PaneRequest request{page.model->ppdPath,
                      papplPrinterGetName(page.printer),
                      page.language,
                      currentInstalled(page),
                      {},
                      {}};
  const PaneForm form = makePaneForm(*page.context->checker, request);
  pageHeader(page, kTitle, message, error);
  pappl_client_t* client = page.client;
  char path[256];
  papplPrinterGetPath(page.printer, "wqseries-accessories", path, sizeof path);
  htmlf(client, "<div class=\"row\"><div class=\"col-12\">\n<p>%s</p>\n",
        htmlEscaped(page.word("The options installed on the printer: they change what it can do."))
            .c_str());
  if (!form.error.empty()) {
    htmlf(client, "<p id=\"wq-error\">%s %s</p>\n",
          htmlEscaped(page.word("The panes cannot be shown:")).c_str(),
          htmlEscaped(form.error).c_str());
  } else {
    papplClientHTMLStartForm(client, path, false);
    papplClientHTMLPuts(client, "<table class=\"form\" id=\"wq-accessories\">\n");
    for (const FormControl& control : form.installable) {
      const std::string key = htmlEscaped(control.key);
      htmlf(client, "<tr><th><label for=\"%s\">%s:</label></th><td>", key.c_str(),
            htmlEscaped(control.label).c_str());
      if (control.checkbox) {
        htmlf(client, "<input type=\"hidden\" name=\"%s\" value=\"%s\">", key.c_str(),
              htmlEscaped(control.items[0].choice).c_str());
        htmlf(client, "<input type=\"checkbox\" id=\"%s\" name=\"%s\" value=\"%s\"%s>", key.c_str(),
              key.c_str(), htmlEscaped(control.items[1].choice).c_str(),
              control.value == control.items[1].choice ? " checked" : "");
      } else {
        htmlf(client, "<select id=\"%s\" name=\"%s\">", key.c_str(), key.c_str());
        for (const FormItem& item : control.items)
          htmlf(client, "<option value=\"%s\"%s>%s</option>", htmlEscaped(item.choice).c_str(),
                item.choice == control.value ? " selected" : "", htmlEscaped(item.title).c_str());
        papplClientHTMLPuts(client, "</select>");
      }
      papplClientHTMLPuts(client, "</td></tr>\n");
    }
    htmlf(client,
          "<tr><th></th><td><input type=\"submit\" id=\"wq-save\" value=\"%s\">"
          "</td></tr>\n</table></form>\n",
          htmlEscaped(page.word("Save")).c_str());
  }
  papplClientHTMLPuts(client, "</div></div>\n");
  pageFooter(page);
}

}  // namespace

bool serveAccessories(pappl_client_t* client, void* data) {
  Page page;
  if (!openPage(client, data, &page)) return true;
  if (papplClientGetMethod(client) != HTTP_STATE_POST) {
    writePage(page, "", false);
    return true;
  }
  const PostedForm posted = readForm(client);
  if (!posted.valid) return refuseForm(page, kTitle);
  std::vector<Mark> chosen;
  for (const auto& [name, value] : posted.fields) chosen.emplace_back(name, value);
  const int id = papplPrinterGetID(page.printer);
  PrinterExtras extras = page.context->store->get(id);
  // Only the installable options' valid choices are kept; the last field of a name wins (a
  // ticked box after its hidden field).
  extras.installed = installedOptions(*page.model, chosen);
  std::string error;
  const bool done = page.context->store->put(id, extras, &error) &&
                    publishPrinter(page.printer, *page.context, &error);
  writePage(page, done ? page.word("Saved.") : std::string(page.word("Not saved:")) + " " + error,
            !done);
  return true;
}

}  // namespace wqapp
