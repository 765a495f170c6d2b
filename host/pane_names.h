// The name of a pane that stays the same in every language, for file names and commands.
#pragma once

#include <string>

#include "dialog_session.h"

namespace wqhost {

// The last part of the pane's kind ("com.wqseries.print.pde.WQSeries.Finishing" gives
// "Finishing"); its title when the kind is empty or ends in a dot.
std::string paneName(const wqdialog::LoadedPane& pane);

// Whether `typed` names pane number `index` (counted from 0): its number counted from 1, its
// title or its name, ignoring case and spaces ("image layout", "ImageLayout", "3").
bool paneNamed(const wqdialog::LoadedPane& pane, size_t index, const std::string& typed);

}  // namespace wqhost
