// The Accessories page: the PPD's installable options (finisher, inserter, ...), kept in the
// application's own state and published at once (what the printer supports changes with them).
#include "web_common.h"

namespace wqapp {

namespace {

constexpr const char kTitle[] = "Accessories";

void writePage(const Page& page, const Outcome& outcome) {
  const PaneForm form = installedForm(page);
  pageHeader(page, kTitle, outcome.message, outcome.error,
             "The options installed on the printer: they change what it can do.");
  pappl_client_t* client = page.client;
  if (!paneError(page, form)) {
    char path[256];
    papplPrinterGetPath(page.printer, "wqseries-accessories", path, sizeof path);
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
  pageFooter(page);
}

void save(const Page& page, const PostedForm& posted) {
  std::vector<Mark> chosen;
  for (const auto& [name, value] : posted.fields) chosen.emplace_back(name, value);
  PrinterExtras extras = page.context->store->get(papplPrinterGetID(page.printer));
  // Only the installable options' valid choices are kept; the last field of a name wins (a
  // ticked box after its hidden field).
  extras.installed = installedOptions(*page.model, chosen);
  writePage(page, saveExtras(page, extras));
}

}  // namespace

bool serveAccessories(pappl_client_t* client, void* data) {
  return serveForm(
      client, data, kTitle, [](const Page& page) { writePage(page, {}); }, save);
}

}  // namespace wqapp
