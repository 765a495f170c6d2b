// Pane names taken from the pane kind.
#include "pane_names.h"

namespace wqhost {

std::string paneName(const wqdialog::LoadedPane& pane) {
  const std::string name = pane.kind.substr(pane.kind.find_last_of('.') + 1);
  return name.empty() ? pane.title : name;
}

}  // namespace wqhost
