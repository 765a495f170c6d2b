// Shared pieces of the wqprint end-to-end tests: fixture PPDs written for the case and a runner
// that points the program at a plug-in folder and a private configuration folder.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "run_program.h"

namespace wqtest {

// A minimal valid PPD header followed by `options`.
std::string fixturePPD(const std::string& options);

// The fake pane's PPD: a MediaType option with Plain (default), Glossy and Transparency, and a
// PageSize option.
std::string fakePanePPD();

// Runs wqprint with HOME and XDG_CONFIG_HOME inside `config` (so no real configuration is
// touched) and WQ_PLUGIN_PATH, LPDEST and PRINTER unset.
ProgramResult runWqprint(const TempDir& config, const std::vector<std::string>& args,
                         const std::string& input = "");

// Parses the program's JSON output; a discarded value when it is not JSON.
nlohmann::json parseJson(const std::string& text);

}  // namespace wqtest
