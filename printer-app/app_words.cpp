// The application's words: every table read once, on first use.
#include "app_words.h"

namespace wqapp {

namespace {

// Every language's table, read once (thread-safe: the pages are served on many threads).
const std::map<std::string, std::map<std::string, std::string>>& tables() {
  static const std::map<std::string, std::map<std::string, std::string>> read = [] {
    std::map<std::string, std::map<std::string, std::string>> all;
    for (const wqclient::StringTable& table : appStringTables()) {
      std::string ignored;  // the tables are checked by the tests; a broken one shows English
      wqclient::readStringsTable(table.text, &all[table.language], &ignored);
    }
    return all;
  }();
  return read;
}

}  // namespace

const char* appWord(const std::string& language, const char* english) {
  const auto table = tables().find(language);
  if (table == tables().end()) return english;
  const auto found = table->second.find(english);
  return found != table->second.end() ? found->second.c_str() : english;
}

std::string appSentence(const std::string& language, const char* english, const std::string& first,
                        const std::string& second) {
  const std::string text = appWord(language, english);
  // One pass, so that a "%2" within what replaces "%1" stays as it is.
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
      out += text[++i] == '1' ? first : second;
      continue;
    }
    out += text[i];
  }
  return out;
}

std::string appJoined(const std::string& language, const std::vector<std::string>& texts) {
  const std::string joint = std::string(" ") + appWord(language, "and") + " ";
  std::string out;
  for (const std::string& text : texts) out += (out.empty() ? "" : joint) + text;
  return out;
}

bool appTable(const std::string& language, std::map<std::string, std::string>* table,
              std::string* error) {
  for (const wqclient::StringTable& entry : appStringTables())
    if (language == entry.language) return wqclient::readStringsTable(entry.text, table, error);
  return true;
}

}  // namespace wqapp
