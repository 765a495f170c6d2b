// The job options that printing sends: every top-level string entry of the print settings.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/printing.h"

namespace wqclient {

using JobOption = std::pair<std::string, std::string>;

// Top-level entries whose value is a string, sorted by key. Nested dictionaries (the panes'
// own store), numbers and booleans stay out: they are not job options.
std::vector<JobOption> topLevelStringEntries(PMPrintSettings settings);

// The longest value the scheduler takes for one option (IPP's limit for one value).
inline constexpr size_t kMaxJobOptionValue = 32767;

// Reads one -o text as lp does (cupsParseOptions: "KEY=VALUE KEY2=VALUE2", quoting, a bare KEY).
// False with *error when it names no option, an option with an empty name, or a value longer
// than the scheduler takes.
bool parseJobOptionText(const std::string& text, std::vector<JobOption>* parsed,
                        std::string* error);

// What a job gets, in key order: the top-level string entries; then what the printing system
// derives from the host's own settings when the entries do not already say it ("sides" from
// the duplex mode, "PageSize" from the destination paper); then the user's `-o` texts (each
// "KEY=VALUE ...", parsed as lp parses them), which override; then `userPairs` (lp's own flags:
// copies, page ranges), which override those. A pair's value is taken as it is, never parsed
// or joined into another option's text.
std::vector<JobOption> jobOptionsFor(PMPrintSettings settings,
                                     const std::vector<std::string>& userOptions,
                                     const std::vector<JobOption>& userPairs = {});

// "KEY=VALUE\n" lines.
std::string formatJobOptions(const std::vector<JobOption>& options);

}  // namespace wqclient
