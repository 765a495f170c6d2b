// The application's own words in the user's language: what its web pages say besides the panes'
// and the PPD's texts, and the fixed words of the reasons it gives for a job it stops. Every
// text is written in English in the code; its German and French are strings files
// (strings/*.strings, the panes' format and reader) that the build embeds in the program. A text
// a table lacks stays English.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "strings_table.h"

namespace wqapp {

// `english` in `language` ("de", "fr"; "en" or any other: English).
const char* appWord(const std::string& language, const char* english);

// `english` in `language` with "%1" and "%2" replaced by `first` and `second`.
std::string appSentence(const std::string& language, const char* english, const std::string& first,
                        const std::string& second = "");

// `texts` joined by the language's "and": "A and B".
std::string appJoined(const std::string& language, const std::vector<std::string>& texts);

// The embedded tables, one per language besides English (app_strings.cpp.in).
const std::vector<wqclient::StringTable>& appStringTables();

// The table of `language`, English text -> translation; empty for English. False with *error
// when its strings file does not parse.
bool appTable(const std::string& language, std::map<std::string, std::string>* table,
              std::string* error);

}  // namespace wqapp
