// The print dialog's own choices around the panes. Six are job options as lp takes them, kept in
// the print settings as top-level string entries under the option's name (so that the job gets
// them as every other top-level entry): pages per sheet, their order, the border, the
// orientation, scaling to fit and the page set. Two belong to the printing system, the duplex
// mode and the destination paper (host_events.h changes them); what the PPD's constraints rule
// out of those is found here, since no pane shows them.
#pragma once

#include <string>
#include <vector>

#include "dialog_session.h"
#include "ruled_out.h"

namespace wqdialog {

struct SheetChoice {
  const char* value;  // the job option's value ("4", "lrtb")
  const char* title;  // in English ("Left to Right, Top to Bottom")
};

struct SheetOption {
  const char* key;                   // the job option ("number-up")
  const char* title;                 // in English ("Pages per Sheet")
  std::vector<SheetChoice> choices;  // the first is the default, which is never stored
};

// The job options, in the order a dialog shows them: number-up, number-up-layout, page-border
// (the layout on the sheet), orientation-requested, fit-to-page, page-set (the paper).
const std::vector<SheetOption>& sheetOptions();
// The option of that job option name, or null.
const SheetOption* findSheetOption(const std::string& key);

// The choice `settings` hold for `key` (a sheet option), its default when none or an unknown one
// is stored.
std::string sheetChoice(PMPrintSettings settings, const std::string& key);
// Stores `value` for `key`; the default removes the entry. False with *error when `key` is not
// a sheet option or `value` not one of its choices.
bool setSheetChoice(PMPrintSettings settings, const std::string& key, const std::string& value,
                    std::string* error);

// The duplex mode the settings hold (1 simplex, 2 long edge, 3 short edge); 1 when none is.
int duplexModeOf(PMPrintSettings settings);
// The PPD's Duplex choice for a duplex mode ("None", "DuplexNoTumble", "DuplexTumble").
std::string duplexChoiceFor(int mode);
// The destination paper: the print settings' paper name, else the PPD's marked or default
// PageSize; empty when the PPD has no sizes.
std::string destinationPaper(const DialogSession& session);

// What the PPD's UIConstraints rule out of `choice` of `key`, an option that no pane shows
// (Duplex, PageSize): each current choice that conflicts with it. The current choices are the
// PPD's marks, except the duplex mode and the destination paper, which the print settings hold.
std::vector<Cause> constraintCausesAgainst(DialogSession& session, const std::string& key,
                                           const std::string& choice);

}  // namespace wqdialog
