// The window's texts: the language chosen from the user's languages, its table read once.
#include "window_texts.h"

#include "platform/languages.h"
#include "strings_table.h"
#include "window_strings.h"

namespace wqgui {

namespace {

// Picks one language from the user's preferences, reads its embedded table into a map once and
// looks texts up there. tr() reaches the map through currentTable(), which asks
// windowLanguageFor() for the language and windowTable() for the contents. A language without a
// table leaves the map empty, and texts come back as written.
constexpr const char* kDevelopmentLanguage = "en";

const char* tableText(const std::string& language) {
  for (const WindowStringTable& table : windowStringTables())
    if (language == table.language) return table.text;
  return nullptr;
}

const std::map<std::string, std::string>& currentTable() {
  static const std::map<std::string, std::string> table = [] {
    std::map<std::string, std::string> read;
    std::string ignored;  // the tables are checked by the tests; a broken one shows English
    windowTable(windowLanguageFor(WQPreferredLanguages()), &read, &ignored);
    return read;
  }();
  return table;
}

}  // namespace

std::string windowLanguageFor(const std::vector<std::string>& preferred) {
  for (const std::string& language : preferred)
    for (const std::string& name : WQLanguageFolderNames(language)) {
      // English ends the search without needing a table: {"en", "de"} gives "en", not German.
      if (name == kDevelopmentLanguage) return kDevelopmentLanguage;
      if (tableText(name) != nullptr) return name;
    }
  return kDevelopmentLanguage;
}

bool windowTable(const std::string& language, std::map<std::string, std::string>* table,
                 std::string* error) {
  const char* text = tableText(language);
  return text == nullptr || wqclient::readStringsTable(text, table, error);
}

const char* tr(const char* english) {
  const std::map<std::string, std::string>& table = currentTable();
  const auto found = table.find(english);
  // The pointer stays valid because the map is static and never changes once filled.
  return found != table.end() ? found->second.c_str() : english;
}

}  // namespace wqgui
