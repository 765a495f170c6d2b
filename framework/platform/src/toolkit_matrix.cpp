// Matrices of button cells (radio groups) and their cells.
#include "platform/toolkit.h"

// Keeps a fixed grid of owned cells, stored row by row, and one selected position. Selecting goes
// through cellAtRow, so a position outside the grid switches every cell off and sets both
// selection fields to -1.
NSCell::NSCell(CFStringRef title) : title_(title) {
  if (title_ != nullptr) CFRetain(title_);
}

NSCell::~NSCell() {
  if (title_ != nullptr) CFRelease(title_);
}

CFStringRef NSCell::title() const {
  return title_ != nullptr ? title_ : CFSTR("");
}

void NSCell::setTitle(CFStringRef title) {
  if (title == title_) return;
  if (title != nullptr) CFRetain(title);
  if (title_ != nullptr) CFRelease(title_);
  title_ = title;
}

// Negative counts become 0, which leaves a matrix without cells.
NSMatrix::NSMatrix(NSRect frame, NSInteger rows, NSInteger columns)
    : NSControl(frame), rows_(rows > 0 ? rows : 0), columns_(columns > 0 ? columns : 0) {
  cells_.reserve(static_cast<size_t>(rows_ * columns_));
  for (NSInteger i = 0; i < rows_ * columns_; ++i) cells_.push_back(new NSCell());
}

NSMatrix::~NSMatrix() {
  for (NSCell* cell : cells_) cell->release();
}

NSCell* NSMatrix::cellAtRow(NSInteger row, NSInteger column) const {
  // The column needs its own check: with 3 columns, row 0, column 3 would otherwise be index 3,
  // the first cell of row 1.
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return nullptr;
  return cells_[static_cast<size_t>(row * columns_ + column)];
}

void NSMatrix::selectCellAtRow(NSInteger row, NSInteger column) {
  NSCell* chosen = cellAtRow(row, column);
  // A radio group: the chosen cell is on, every other cell off.
  for (NSCell* cell : cells_) cell->setState(cell == chosen ? 1 : 0);
  selectedRow_ = chosen != nullptr ? row : -1;
  selectedColumn_ = chosen != nullptr ? column : -1;
}
