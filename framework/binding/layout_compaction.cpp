// Layout compaction: moves the visible main controls of a pane up over the hidden ones, keeps
// each label beside its control, and shrinks the view by the space saved.
#include "binding/binding_internal.h"
#include "binding/layout_table.h"

namespace {

// Space a visible main control takes, in points.
constexpr float kRowPitch = 32;
// The first row's origin lies this far below the top of the view.
constexpr float kTopInset = 44;
// A check box sits higher in its slot than a pop-up...
constexpr float kCheckBoxRaise = 6;
// ...and the last check box of a run leaves this much more room below it.
constexpr float kCheckBoxRunGap = 4;
// A label's origin lies this far above its control's.
constexpr float kLabelRaise = 6;

// Main rows are the rows before the first label (or before the end marker).
bool isMainRow(const LayoutTableRow& row) {
  return row.kind != kLayoutRowStaticText && row.kind != kLayoutRowEnd;
}

void moveToY(NSView* view, float y) {
  NSRect frame = view->frame();
  frame.origin.y = y;
  view->setFrame(frame);
}

// The first label in the table whose key equals `key`, or null.
NSControl* findLabel(LayoutTableRow* table, CFStringRef key) {
  if (key == nullptr) return nullptr;
  for (LayoutTableRow* row = table; row->kind != kLayoutRowEnd; ++row)
    if (row->kind == kLayoutRowStaticText && CFEqual(row->key, key)) return row->control;
  return nullptr;
}

}  // namespace

// Compacts the layout over hidden main controls; with none hidden the nib's layout stays as
// designed and the view is not redisplayed.
//   table: the layout table; view: the pane's top-level view
void initializeControlRect(LayoutTableRow* table, NSView* view) {
  if (table == nullptr || view == nullptr) return;
  int hidden = 0;
  for (LayoutTableRow* row = table; isMainRow(*row); ++row)
    if (wq::binding::isRowHidden(*row)) ++hidden;
  if (hidden == 0) return;

  NSRect bounds = view->bounds();
  CGFloat height = bounds.size.height;
  const CGFloat saved = kRowPitch * hidden;
  if (height > saved) {
    height -= saved;
    view->setFrameSize(NSMakeSize(bounds.size.width, height));
  }

  float y = static_cast<float>(height) - kTopInset;
  for (LayoutTableRow* row = table; isMainRow(*row); ++row) {
    if (wq::binding::isRowHidden(*row)) continue;
    const bool checkBox = row->kind == kLayoutRowCheckBox;
    if (checkBox) y += kCheckBoxRaise;
    moveToY(row->control, y);
    if (NSControl* label = findLabel(table, row->key)) moveToY(label, y + kLabelRaise);
    y -= kRowPitch;
    if (checkBox && row[1].kind != kLayoutRowCheckBox) y -= kCheckBoxRunGap;
  }
  view->display();
}
