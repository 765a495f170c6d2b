// What rules out a control or one of its items, and where each cause is shown. The pane that
// shows the control answers through its causes question (kWQConstraintCausesSelector), with its
// own constraint rules over what it shows; the dialog adds the PPD's texts and the pane of each
// cause.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dialog_session.h"

namespace wqdialog {

// One current choice that rules something out.
struct Cause {
  std::string key;                  // the constraining option's PPD main keyword
  std::string choice;               // its current choice keyword
  std::string text;                 // as the user reads it (choiceText): "Staple: Top Left"
  std::optional<std::string> pane;  // title of the pane that shows the option; none: no pane
  bool operator==(const Cause&) const = default;
};

// What rules out the control of `key` as a whole (`choice` null) or its item `choice`, asked of
// the pane that shows the control. Empty when no pane shows it or nothing rules it out.
std::vector<Cause> causesOf(DialogSession& session, const std::string& key,
                            const std::string* choice);
// What keeps `choice` of `key` from being picked: the control's causes, then the item's, each
// once.
std::vector<Cause> causesAgainst(DialogSession& session, const std::string& key,
                                 const std::string& choice);

// The PPD's texts of a choice, "Option: Choice", keywords standing in for texts it lacks.
std::string choiceText(ppd_file_t* ppd, const std::string& key, const std::string& choice);
// A choice as the user reads it: the control's name as its pane labels it ("Media Type"), or
// for an option no pane shows the PPD's text, then the choice's title: "Media Type:
// Transparency". What every cause, move and explanation names a choice by.
std::string choiceText(const DialogSession& session, const std::string& key,
                       const std::string& choice);
// The PPD's text of a choice alone ("Plain Paper"), or the keyword.
std::string choiceTitle(ppd_file_t* ppd, const std::string& key, const std::string& choice);

// Where a cause is: its pane's title, or for a cause on no pane what it is ("duplex setting",
// "paper size", "installed option"), else "on no pane".
std::string causePlace(ppd_file_t* ppd, const Cause& cause);
// Whether `key` is an option of the PPD's "InstallableOptions" group.
bool isInstallableOption(ppd_file_t* ppd, const std::string& key);

// "Staple: Top Left (Finishing), 2-Sided Printing: Long-Edge Binding (duplex setting)"; with
// `places` false the texts alone.
std::string describeCauses(ppd_file_t* ppd, const std::vector<Cause>& causes, bool places = true);

}  // namespace wqdialog
