// A program's own translations: strings files ("English" = "translation"; the panes' format and
// reader) that the build embeds in the program (cmake/StringTables.cmake), read into tables.
#pragma once

#include <map>
#include <string>

namespace wqclient {

// One embedded strings file.
struct StringTable {
  const char* language;  // "de", "fr"
  const char* text;      // the file's text
};

// Reads `text` into `table` (English text -> translation). False with *error when it does not
// parse.
bool readStringsTable(const char* text, std::map<std::string, std::string>* table,
                      std::string* error);

}  // namespace wqclient
