// The window's translation tables as the build embeds them (window_strings.cpp.in).
#pragma once

#include <vector>

#include "strings_table.h"

namespace wqgui {

using WindowStringTable = wqclient::StringTable;

// Every table the window has, one per language besides English.
const std::vector<WindowStringTable>& windowStringTables();

}  // namespace wqgui
