// The window's own texts in the user's language. Every text the window shows is written in
// English in the code and passed through tr(); the translations are strings tables (English
// text = translation), German and French, chosen by the same language chain as the panes' (the
// environment's variables, no installed locale needed). A text a table lacks stays English.
#pragma once

#include <string>

namespace wqgui {

// The user's translation of `english`, or `english` itself. The language is chosen once, from
// the environment, on the first call.
const char* tr(const char* english);
inline std::string tr(const std::string& english) {
  return tr(english.c_str());
}

// The language the window speaks: "de", "fr", or "en" for its English texts.
const std::string& windowLanguage();

}  // namespace wqgui
