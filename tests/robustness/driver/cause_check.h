// The check that every ruled-out control and item says why: each disabled shown pop-up or check
// box, and each disabled item of a shown pop-up, has at least one cause, and every cause is a
// current choice (its control shows it; on no pane, the stored value, else the duplex mode for
// "Duplex", else the PPD's mark). A pop-up with a single item is disabled by nature and has none.
#pragma once

#include <string>
#include <vector>

#include "dialog_session.h"

namespace wq::testing {

// Each failure is one line of text. Ask only of settled panes: a refresh that reads a value
// another pane's refresh then moves leaves a disablement the next refresh takes back.
std::vector<std::string> checkRuledOutCauses(wqdialog::DialogSession& dialog);

}  // namespace wq::testing
