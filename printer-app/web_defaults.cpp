// The Defaults page: the Setup, Finishing and Image Layout panes as one web form, filled from
// the printer's defaults. Each change posts the form's choices to the answer resource, where
// the panes (through the dialog library) say what the choices rule out and why; the page's
// script only shows it. Save stores the printer's -default attributes.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "page_language.h"
#include "printer_defaults.h"
#include "web_common.h"

namespace wqapp {

namespace {

// Shows a printer's defaults as a form and stores the choices made in it. Both resources turn the
// posted fields into picks with postedPicks and have formFor run them through the panes. The
// answer resource returns the resulting state as JSON and stores nothing, while save stores it in
// the driver's defaults and the printer's extras. The script and the HTML rely on each other
// through the data-key, data-on and data-off attributes and the element ids, so a change to one
// needs the same change in the other.
constexpr const char kTitle[] = "Defaults";

// The page's script: posts the choices (the changed one last) and shows the answer.
constexpr const char kScript[] = R"JS(
<script>
(function () {
  const wrapper = document.getElementById('wq-defaults');
  if (!wrapper) return;
  const form = wrapper.closest('form');
  const answer = wrapper.dataset.answer;
  function fields() {
    const out = [];
    for (const el of form.querySelectorAll('[data-key]')) {
      out.push([el.dataset.key, el.type === 'checkbox'
        ? (el.checked ? el.dataset.on : el.dataset.off) : el.value]);
    }
    return out;
  }
  function show(state) {
    for (const el of form.querySelectorAll('[data-key]')) {
      const c = state.controls[el.dataset.key];
      if (!c) continue;
      el.disabled = !c.enabled;
      if (el.type === 'checkbox') el.checked = c.value === el.dataset.on;
      else {
        for (const opt of el.options) {
          const item = c.items[opt.value];
          opt.disabled = item ? !item.enabled : false;
          opt.title = item && !item.enabled ? item.cause : '';
        }
        el.value = c.value;
      }
      el.title = c.enabled ? '' : c.cause;
      const cause = document.getElementById('cause-' + el.dataset.key);
      if (cause) cause.textContent = c.enabled ? '' : c.cause;
    }
    const refused = document.getElementById('wq-refused');
    refused.textContent = state.refused.join(' ');
  }
  form.addEventListener('change', function (event) {
    const changed = event.target.dataset.key;
    const body = new URLSearchParams();
    body.append('session', form.querySelector('[name=session]').value);
    const list = fields().filter(f => f[0] !== changed);
    list.push(fields().find(f => f[0] === changed));
    for (const [key, value] of list) body.append(key, value);
    form.dataset.busy = '1';
    // PAPPL reads a form only of this exact type (no charset parameter).
    fetch(answer, {method: 'POST', body: body.toString(), credentials: 'same-origin',
                   headers: {'Content-Type': 'application/x-www-form-urlencoded'}})
      .then(r => r.json()).then(show).finally(() => { delete form.dataset.busy; });
  });
})();
</script>
)JS";

// The picks a posted form asks for, in its order: every field named for an option of the PPD
// but the installable ones (the Accessories page's, never a default's).
std::vector<Mark> postedPicks(const PrinterModel& model, const PostedForm& posted) {
  // Order is kept because the script posts the changed choice last, and the panes get the picks in
  // that same order.
  std::vector<Mark> picks;
  for (const auto& field : posted.fields) {
    const std::string& name = field.first;  // a structured binding cannot be captured in C++20
    // Fields that are no option of the PPD, such as the session token, are dropped here.
    const bool option = std::find(model.optionOrder.begin(), model.optionOrder.end(), name) !=
                        model.optionOrder.end();
    const bool installable =
        std::any_of(model.vendor.begin(), model.vendor.end(),
                    [&name](const VendorOption& v) { return v.installable && v.key == name; });
    if (option && !installable) picks.emplace_back(name, field.second);
  }
  return picks;
}

// Builds the panes afresh from the printer's installed options and current defaults, with the
// picks on top. With no picks the form shows the defaults as they are stored. The initializers
// follow the order of PaneRequest's fields.
PaneForm formFor(const Page& page, const std::vector<Mark>& picks) {
  PaneRequest request{page.model->ppdPath,   papplPrinterGetName(page.printer),
                      page.language,         currentInstalled(page),
                      currentDefaults(page), picks};
  return makePaneForm(*page.context->checker, request);
}

// Writes one table row: label, control and cause. The key serves as the element's id, its field
// name and its data-key, so label, form post and script all find the same control.
void writeControl(const Page& page, const FormControl& control) {
  pappl_client_t* client = page.client;
  const std::string key = htmlEscaped(control.key);
  const std::string disabled = control.enabled ? "" : " disabled";
  const std::string title = control.enabled ? "" : " title=\"" + htmlEscaped(control.cause) + "\"";
  htmlf(client, "<tr><th><label for=\"%s\">%s:</label></th><td>", key.c_str(),
        htmlEscaped(control.label).c_str());
  // Item 0 is the off choice and item 1 the on choice. Testing for exactly two items keeps both
  // indexes in range; a checkbox control with any other number is written as a list.
  if (control.checkbox && control.items.size() == 2) {
    // The hidden field stands for the box when it is off (an unchecked box posts nothing).
    htmlf(client, "<input type=\"hidden\" name=\"%s\" value=\"%s\">", key.c_str(),
          htmlEscaped(control.items[0].choice).c_str());
    // The script reads data-on and data-off instead of the hidden field, and sends one value for
    // each control.
    htmlf(client,
          "<input type=\"checkbox\" id=\"%s\" name=\"%s\" value=\"%s\" data-key=\"%s\" "
          "data-off=\"%s\" data-on=\"%s\"%s%s%s>",
          key.c_str(), key.c_str(), htmlEscaped(control.items[1].choice).c_str(), key.c_str(),
          htmlEscaped(control.items[0].choice).c_str(),
          htmlEscaped(control.items[1].choice).c_str(),
          control.value == control.items[1].choice ? " checked" : "", disabled.c_str(),
          title.c_str());
  } else {
    htmlf(client, "<select id=\"%s\" name=\"%s\" data-key=\"%s\"%s%s>", key.c_str(), key.c_str(),
          key.c_str(), disabled.c_str(), title.c_str());
    // The temporary strings behind the c_str() calls live until the whole call ends, so the
    // pointers hold while htmlf formats them.
    for (const FormItem& item : control.items)
      htmlf(client, "<option value=\"%s\"%s%s%s>%s</option>", htmlEscaped(item.choice).c_str(),
            item.choice == control.value ? " selected" : "", item.enabled ? "" : " disabled",
            item.enabled ? "" : (" title=\"" + htmlEscaped(item.cause) + "\"").c_str(),
            htmlEscaped(item.title).c_str());
    papplClientHTMLPuts(client, "</select>");
  }
  // Written even when there is no cause, because the script looks the element up by this id and
  // fills it when a later choice rules the control out.
  htmlf(client, "<span class=\"wq-cause\" id=\"cause-%s\">%s</span></td></tr>\n", key.c_str(),
        control.enabled ? "" : htmlEscaped(control.cause).c_str());
}

// The form is passed in, not built here, so that a refused save can show the posted choices and a
// plain visit the stored ones.
void writePage(const Page& page, const PaneForm& form, const Outcome& outcome) {
  pageHeader(page, kTitle, outcome.message, outcome.error,
             "What the printer prints with when a job does not say otherwise.");
  pappl_client_t* client = page.client;
  if (!paneError(page, form)) {
    char path[256], answer[256];
    papplPrinterGetPath(page.printer, "wqseries-defaults", path, sizeof path);
    papplPrinterGetPath(page.printer, "wqseries-defaults-answer", answer, sizeof answer);
    papplClientHTMLStartForm(client, path, false);
    // The script finds PAPPL's form (which carries the CSRF token) around this wrapper.
    htmlf(client, "<div id=\"wq-defaults\" data-answer=\"%s\">\n", answer);
    for (const FormPane& pane : form.panes) {
      htmlf(client, "<h2 class=\"title\">%s</h2>\n<table class=\"form\" data-pane=\"%s\">\n",
            htmlEscaped(pane.title).c_str(), htmlEscaped(pane.title).c_str());
      for (const FormControl& control : pane.controls) writeControl(page, control);
      papplClientHTMLPuts(client, "</table>\n");
    }
    // The paragraph starts empty and is filled by the script with the reasons of the last answer.
    // The closing tags end the wrapper first, then the form that PAPPL opened.
    htmlf(client,
          "<p id=\"wq-refused\" class=\"wq-cause\"></p>\n"
          "<input type=\"submit\" id=\"wq-save\" value=\"%s\">\n</div></form>\n",
          htmlEscaped(page.word("Save")).c_str());
  }
  // Sent even when the panes could not be shown: the script then finds no wrapper and stops at
  // once.
  papplClientHTMLPuts(client, kScript);
  pageFooter(page);
}

// Objects are keyed by option and then by choice, so the script can go straight to
// controls[key].items[value]. For a list with the choices A and B, items holds the members A and
// B, each with its enabled flag and cause.
nlohmann::ordered_json answerJson(const PaneForm& form) {
  nlohmann::ordered_json controls = nlohmann::ordered_json::object();
  for (const FormPane& pane : form.panes)
    for (const FormControl& control : pane.controls) {
      nlohmann::ordered_json items = nlohmann::ordered_json::object();
      for (const FormItem& item : control.items)
        items[item.choice] = {{"enabled", item.enabled}, {"cause", item.cause}};
      controls[control.key] = {{"value", control.value},
                               {"enabled", control.enabled},
                               {"cause", control.cause},
                               {"items", items}};
    }
  return {{"controls", controls}, {"refused", form.refused}, {"error", form.error}};
}

// Save: the posted choices, as the panes take them, stored as the printer's defaults.
void save(const Page& page, const PostedForm& posted) {
  // The panes judge the posted choices again here, so what is stored does not depend on the script
  // having run.
  PaneForm form = formFor(page, postedPicks(*page.model, posted));
  // One refusal stops the whole save: nothing is stored, not even the choices that were accepted.
  if (!form.error.empty() || !form.refused.empty()) {
    std::string why = form.error;
    // Joins the reasons with single spaces and none in front: no error and the reasons A and B
    // give "A B".
    for (const std::string& reason : form.refused) why += (why.empty() ? "" : " ") + reason;
    // The page shows the choices as the panes took them, the refused ones left out.
    writePage(page, form, notSaved(page, why));
    return;
  }
  pappl_pr_driver_data_t driver;
  // Starts from the driver's present data, because the struct is handed back whole below; fields
  // that storeDefaults does not touch keep their values.
  papplPrinterGetDriverData(page.printer, &driver);
  // The choices end up in three places: fields of the driver struct changed through the pointer,
  // vendor options passed to PAPPL as name and value, and collections kept in the printer's
  // extras.
  const StoredDefaults stored = storeDefaults(*page.model, form.choices(), &driver);
  cups_option_t* vendor = nullptr;
  int count = 0;
  for (const auto& [name, value] : stored.vendor)
    count = cupsAddOption(name.c_str(), value.c_str(), count, &vendor);
  const bool set = papplPrinterSetDriverDefaults(page.printer, &driver, count, vendor);
  cupsFreeOptions(count, vendor);
  // The extras are read first and only their defaults replaced, since saveExtras writes the whole
  // record: the installed accessories must come through unchanged.
  PrinterExtras extras = page.context->store->get(papplPrinterGetID(page.printer));
  extras.defaults = stored.collections;
  // When PAPPL refuses the defaults, saveExtras is not called, so the new collections are not
  // stored either.
  writePage(page, formFor(page, {}),
            set ? saveExtras(page, extras) : notSaved(page, "PAPPL refused the defaults"));
}

}  // namespace

bool serveDefaults(pappl_client_t* client, void* data) {
  return serveForm(
      client, data, kTitle, [](const Page& page) { writePage(page, formFor(page, {}), {}); }, save);
}

// Does not use serveForm, because it has no page to show: anything but a POST with a valid token
// gets a bare 400. The choices are only tried against the panes, so it can be called on every
// change in the form.
bool serveDefaultsAnswer(pappl_client_t* client, void* data) {
  Page page;
  if (!openPage(client, data, &page)) return true;
  const PostedForm posted = readForm(client);
  if (papplClientGetMethod(client) != HTTP_STATE_POST || !posted.valid) {
    papplClientRespond(client, HTTP_STATUS_BAD_REQUEST, nullptr, "text/plain", 0, 0);
    return true;
  }
  // Printed without indentation. With the replace handler, bytes that are not valid UTF-8 become
  // replacement characters; the default handler would throw an exception out of this callback.
  const std::string body = answerJson(formFor(page, postedPicks(*page.model, posted)))
                               .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // The length announced is that of the serialized text in bytes, so it must be complete before
  // the header goes out.
  papplClientRespond(client, HTTP_STATUS_OK, nullptr, "application/json", 0, body.size());
  httpWrite2(papplClientGetHTTP(client), body.c_str(), body.size());
  return true;
}

}  // namespace wqapp
