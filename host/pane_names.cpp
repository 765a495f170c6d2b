// Pane names taken from the pane kind.
#include "pane_names.h"

namespace wqhost {

std::string paneName(const wqdialog::LoadedPane& pane) {
  const std::string name = pane.kind.substr(pane.kind.find_last_of('.') + 1);
  return name.empty() ? pane.title : name;
}

namespace {

// Lower case without spaces, for comparing what a user types with a name (ASCII case only:
// titles in other scripts compare as typed).
std::string folded(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' || c == '\t') continue;
    out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

}  // namespace

bool paneNamed(const wqdialog::LoadedPane& pane, size_t index, const std::string& typed) {
  const std::string wanted = folded(typed);
  return wanted == std::to_string(index + 1) || wanted == folded(pane.title) ||
         wanted == folded(paneName(pane));
}

}  // namespace wqhost
