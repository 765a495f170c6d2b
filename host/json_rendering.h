// The JSON rendering of the dialog's state (format documented in host/README.md; scripts read
// it, so field names never change).
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "choice_moves.h"
#include "dialog_session.h"
#include "ruled_out.h"

namespace wqhost {

using wqdialog::DialogSession;
using wqdialog::LoadedPane;

// A property-list value as JSON: dictionaries as objects, arrays as arrays, strings, numbers
// and booleans as themselves, data as base64 text, anything else by its description.
nlohmann::ordered_json propertyListToJson(CFTypeRef value);

// One control's entry (class, frame, hidden, enabled and the class's own fields).
nlohmann::ordered_json controlToJson(NSView* view, NSRect viewFrame, bool shown);

// One pane: kind, title, view, supportedKeys, summary, controls keyed by outlet name.
nlohmann::ordered_json paneToJson(const LoadedPane& pane);

// The whole document: queue, panes, printSettings, log. Each disabled pop-up or check box bound
// to a PPD keyword, and each disabled item of such a pop-up, gets "ruledOutBy" (causesToJson).
nlohmann::ordered_json sessionToJson(DialogSession& session, const std::vector<std::string>& log);

// Causes as [{"key", "choice", "text", "pane"}], pane null when no pane shows the option.
nlohmann::ordered_json causesToJson(const std::vector<wqdialog::Cause>& causes);
// Moves as [{"key", "from", "to", "causes"}].
nlohmann::ordered_json movesToJson(const std::vector<wqdialog::Move>& moves);

// Serialises with two-space indentation; invalid UTF-8 is replaced, never thrown on.
std::string dumpJson(const nlohmann::ordered_json& document);

}  // namespace wqhost
