// Private helpers of the binding module: keyword buffers, PPD text decoding and the hidden-row
// rule shared by the layout table and the settings store.
#pragma once

#include "binding/layout_table.h"

// A PPD keyword as bytes: 40 characters, the terminator and one spare, as libcups reads them.
inline constexpr int kLayoutKeywordBufferSize = 42;

namespace wq::binding {

// A new string (caller releases) for a PPD choice text. The texts are expected in UTF-8; bytes
// that are not valid UTF-8 are read as ISO Latin-1 so that every choice still gets an item.
CFStringRef createChoiceText(const char* text);

// A row whose control is hidden, or that has no control at all, counts as absent.
inline bool isRowHidden(const LayoutTableRow& row) {
  return row.control == nullptr || row.control->isHidden();
}

}  // namespace wq::binding
