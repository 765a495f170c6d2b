// The print dialog's panes as a web form: a dialog session on the printer's PPD, with its
// installed options and defaults, the user's picks made on the panes as a click makes them, and
// then every shown pop-up and check box read back in the panes' layout order with its label,
// its choice, and what is disabled and why. Every answer about what rules out what is the
// panes' own, through the dialog library; the form only reports it.
#pragma once

#include <string>
#include <vector>

#include "conflict_check.h"
#include "finishings_table.h"

namespace wqapp {

struct PaneRequest {
  std::string ppdPath;
  std::string queue;            // the session's queue name (the printer's)
  std::string language;         // "en", "de", "fr" (page_language.h)
  std::vector<Mark> installed;  // the printer's installable options
  std::vector<Mark> defaults;   // laid over the PPD's defaults before the panes are made
  std::vector<Mark> picks;      // then picked as a user would, in this order
};

struct FormItem {
  std::string choice;  // PPD choice keyword
  std::string title;   // as the pane shows it
  bool enabled = true;
  std::string cause;         // why it is disabled, in the page's language
  bool byInstalled = false;  // disabled by the installed options alone
};

struct FormControl {
  std::string key;    // PPD main keyword
  std::string label;  // the pane's label ("Media Type"), the check box's title
  bool checkbox = false;
  bool enabled = true;
  std::string cause;         // why the control is disabled
  bool byInstalled = false;  // disabled by the installed options alone
  std::string value;         // the choice it shows
  std::vector<FormItem> items;
};

struct FormPane {
  std::string title;
  std::vector<FormControl> controls;  // top to bottom, left to right, as laid out
};

struct PaneForm {
  std::vector<FormPane> panes;
  // The PPD's installable options (not on any pane), in PPD order, their texts in the language.
  std::vector<FormControl> installable;
  std::vector<std::string> refused;  // picks the panes refused, each with its reason
  std::string error;                 // no form could be made (no panes, a bad PPD)

  const FormControl* find(const std::string& key) const;
  // Every control's key and shown choice, in layout order.
  std::vector<Mark> choices() const;
};

PaneForm makePaneForm(ConflictChecker& checker, const PaneRequest& request);

}  // namespace wqapp
