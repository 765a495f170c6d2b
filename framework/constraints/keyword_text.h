// Keyword texts measured and compared in place. Keywords are a few bytes long, where a byte
// loop costs less than a library call; the constraint run does both for every option it reads.
// Private to the constraint engine.
#pragma once

#include <cstddef>
#include <string_view>

namespace constraint_engine {

// The text of a NUL-terminated keyword.
inline std::string_view keywordText(const char* keyword) {
  size_t length = 0;
  while (keyword[length] != '\0') ++length;
  return {keyword, length};
}

// Whether two texts hold the same bytes.
inline bool sameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace constraint_engine
