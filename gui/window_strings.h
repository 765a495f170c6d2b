// The window's translation tables as the build embeds them (window_strings.cpp.in).
#pragma once

#include <vector>

namespace wqgui {

struct WindowStringTable {
  const char* language;  // "de", "fr"
  const char* text;      // a strings file: "English" = "translation"; lines
};

// Every table the window has, one per language besides English.
const std::vector<WindowStringTable>& windowStringTables();

}  // namespace wqgui
