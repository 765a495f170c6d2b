// A pane's summary (summaryInfo) as data, for every front end that shows it: the terminal's
// text and the window's Summary page.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "dialog_session.h"

namespace wqdialog {

// The pane's summary as title and text pairs, in its display order.
std::vector<std::pair<std::string, std::string>> summaryEntries(const LoadedPane& pane);

}  // namespace wqdialog
