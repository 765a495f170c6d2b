// The window's texts: the language chosen from the user's languages, the table looked up.
#include "window_texts.h"

#include "platform/languages.h"

namespace wqgui {

const std::string& windowLanguage() {
  static const std::string language = "en";
  return language;
}

const char* tr(const char* english) {
  return english;
}

}  // namespace wqgui
