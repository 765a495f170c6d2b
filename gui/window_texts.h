// The window's own texts in the user's language. Every text the window shows is written in
// English in the code and passed through tr(); the translations are strings files (the panes'
// format and reader: "English" = "translation";), German and French, embedded in the module and
// chosen by the panes' language chain (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, read as they are: no
// installed locale is needed). A text a table lacks stays English.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace wqgui {

// The user's translation of `english`, or `english` itself. The language is chosen once, from
// the environment, on the first call.
const char* tr(const char* english);
inline std::string tr(const std::string& english) {
  return tr(english.c_str());
}

// The language the window speaks for the user's languages `preferred` (as
// WQPreferredLanguages gives them): the first that has a table or is English; "en" when none.
std::string windowLanguageFor(const std::vector<std::string>& preferred);

// The table of `language` ("de", "fr"), English text -> translation; empty for English or a
// language without one. False with *error when its strings file does not parse.
bool windowTable(const std::string& language, std::map<std::string, std::string>* table,
                 std::string* error);

}  // namespace wqgui
