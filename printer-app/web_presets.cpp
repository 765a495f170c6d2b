// The Presets page: named sets of choices made from the printer's current defaults, renamed
// and deleted, published as job-presets-supported (printer_publication.h).
#include <algorithm>

#include "web_common.h"

namespace wqapp {

namespace {

// Lists a printer's presets and carries out one posted action on them. servePresets gives
// serveForm two handlers: one writes the page; the other, change, edits its own copy of the
// printer's extras, refuses the action or saves the copy, and then writes the page too. A preset
// has no id but its name, so names must stay unique; they are compared in full, case included.
// writePage reads the store anew, so it lists what is stored rather than what was asked for.
constexpr const char kTitle[] = "Presets";
// Enough for any office; keeps the printer's attributes small.
constexpr size_t kMaxPresets = 32;
constexpr size_t kMaxNameLength = 127;  // IPP's name limit, in bytes

// A preset's choices that differ from the PPD's defaults, as the panes name them ("Media Type:
// Transparency").
std::string choicesText(const PaneForm& form, const Preset& preset) {
  std::string text;
  for (const Mark& mark : preset.marks) {
    const FormControl* control = form.find(mark.first);
    // A mark is left out when the form has no control for it or when it equals the control's
    // value, here the PPD's default. If MediaType defaults to Plain, a mark for Plain adds
    // nothing, while one for Transparency adds the control's label and that item's title.
    if (control == nullptr || control->value == mark.second) continue;
    for (const FormItem& item : control->items)
      if (item.choice == mark.second)
        text += (text.empty() ? "" : "; ") + control->label + ": " + item.title;
  }
  return text;
}

void writePage(const Page& page, const Outcome& outcome) {
  const PrinterExtras extras = page.context->store->get(papplPrinterGetID(page.printer));
  // The panes with the PPD's defaults, for the names of the presets' choices.
  const PaneForm form = installedForm(page);
  pageHeader(page, kTitle, outcome.message, outcome.error,
             "Named sets of choices, made from the current defaults, that clients offer as "
             "presets.");
  pappl_client_t* client = page.client;
  char path[256];
  papplPrinterGetPath(page.printer, "wqseries-presets", path, sizeof path);
  papplClientHTMLStartForm(client, path, false);
  // maxlength counts characters but validName counts bytes: 127 letters of two bytes each fit the
  // field, yet make 254 bytes and are refused on the server.
  htmlf(client,
        "<input type=\"hidden\" name=\"action\" value=\"create\">"
        "<label for=\"wq-new-name\">%s:</label> "
        "<input type=\"text\" id=\"wq-new-name\" name=\"name\" maxlength=\"127\"> "
        "<input type=\"submit\" id=\"wq-create\" value=\"%s\"></form>\n",
        htmlEscaped(page.word("Name")).c_str(),
        htmlEscaped(page.word("Create from the current defaults")).c_str());
  if (extras.presets.empty())
    htmlf(client, "<p>%s</p>\n", htmlEscaped(page.word("No presets yet.")).c_str());
  papplClientHTMLPuts(client, "<table class=\"list\" id=\"wq-presets\">\n");
  for (const Preset& preset : extras.presets) {
    // Escaped once for the whole row, since the name goes into attributes as well as into text.
    const std::string name = htmlEscaped(preset.name);
    htmlf(client, "<tr data-preset=\"%s\"><td><b>%s</b><br><small>%s</small></td><td>",
          name.c_str(), name.c_str(), htmlEscaped(choicesText(form, preset)).c_str());
    papplClientHTMLStartForm(client, path, false);
    // The hidden field carries the present name, by which change finds the preset; new-name
    // carries the wanted one.
    htmlf(client,
          "<input type=\"hidden\" name=\"action\" value=\"rename\">"
          "<input type=\"hidden\" name=\"name\" value=\"%s\">"
          "<input type=\"text\" name=\"new-name\" maxlength=\"127\" "
          "aria-label=\"%s\" placeholder=\"%s\"> "
          "<input type=\"submit\" value=\"%s\"></form></td><td>",
          name.c_str(), htmlEscaped(page.word("New name")).c_str(),
          htmlEscaped(page.word("New name")).c_str(), htmlEscaped(page.word("Rename")).c_str());
    papplClientHTMLStartForm(client, path, false);
    htmlf(client,
          "<input type=\"hidden\" name=\"action\" value=\"delete\">"
          "<input type=\"hidden\" name=\"name\" value=\"%s\">"
          "<input type=\"submit\" value=\"%s\"></form></td></tr>\n",
          name.c_str(), htmlEscaped(page.word("Delete")).c_str());
  }
  papplClientHTMLPuts(client, "</table>\n");
  pageFooter(page);
}

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  // Text of white space alone ends here, because substr throws when its start is npos.
  if (first == std::string::npos) return "";
  // For " Draft " the first kept position is 1 and the last is 5, so 5 - 1 + 1 = 5 characters are
  // taken.
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A preset name: trimmed, not empty, not too long, no control characters.
bool validName(const std::string& name) {
  // The bytes are compared as unsigned char: where char is signed, the bytes of a UTF-8 letter
  // such as "é" would be negative, count as less than a space and be refused.
  return !name.empty() && name.size() <= kMaxNameLength &&
         std::none_of(name.begin(), name.end(),
                      [](unsigned char c) { return c < ' ' || c == 0x7f; });
}

void change(const Page& page, const PostedForm& posted) {
  PrinterExtras extras = page.context->store->get(papplPrinterGetID(page.printer));
  const std::string action = posted.get("action");
  const std::string name = trimmed(posted.get("name"));
  // This points into the vector of the copy, so push_back may invalidate it; each action makes at
  // most one change and doesn't use it afterwards.
  auto found = std::find_if(extras.presets.begin(), extras.presets.end(),
                            [&name](const Preset& p) { return p.name == name; });
  const char* refusal = nullptr;
  if (action == "create") {
    if (!validName(name))
      refusal = "A preset needs a name.";
    else if (found != extras.presets.end())
      refusal = "A preset of that name exists already.";
    else if (extras.presets.size() >= kMaxPresets)
      refusal = "The printer has as many presets as it can publish.";
    else
      extras.presets.push_back({name, currentDefaults(page)});
  } else if (action == "rename") {
    const std::string newName = trimmed(posted.get("new-name"));
    if (found == extras.presets.end())
      refusal = "No preset of that name.";
    else if (!validName(newName))
      refusal = "A preset needs a name.";
    else if (newName != name &&
             std::any_of(extras.presets.begin(), extras.presets.end(),
                         [&newName](const Preset& p) { return p.name == newName; }))
      refusal = "A preset of that name exists already.";
    else
      found->name = newName;
  } else if (action == "delete") {
    if (found == extras.presets.end())
      refusal = "No preset of that name.";
    else
      extras.presets.erase(found);
  } else {
    // An unknown action gets its answer here, and the return keeps writePage from adding a second
    // one.
    refuseForm(page, kTitle);
    return;
  }
  // The outcome is worked out before writePage starts, so a successful save is already in the
  // store when the page reads it. After a refusal the edited copy is simply dropped.
  writePage(page,
            refusal != nullptr ? notSaved(page, page.word(refusal)) : saveExtras(page, extras));
}

}  // namespace

bool servePresets(pappl_client_t* client, void* data) {
  return serveForm(
      client, data, kTitle, [](const Page& page) { writePage(page, {}); }, change);
}

}  // namespace wqapp
