// Telling a job option the scheduler or the PPD will use from a typing mistake: CUPS's
// documented standard job options (the nearest name is the dialog's, nearest_name.h).
#pragma once

#include <string>
#include <vector>

#include "nearest_name.h"

namespace wqhost {

// Whether `name` is one of the job options CUPS documents for lp (-o media, -o landscape,
// -o number-up, ...), which every CUPS scheduler and its filters take.
bool isStandardJobOption(const std::string& name);

using wqdialog::nearestName;

// For a key that no pane shows because the dialog sets it itself (Duplex, PageSize), where to
// set it instead: " (the duplex setting: use --duplex 1|2|3)", or in the terminal session
// " (the duplex setting: use duplex 1|2|3)". Empty for any other key.
std::string settingHint(const std::string& key, bool session);

}  // namespace wqhost
