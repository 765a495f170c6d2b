// The page-border block that CUPS's pdftopdf draws at the start of each page it places on an
// N-up sheet, and its inset.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// How far one point on the sheet is in the placed page's own units, along its x and y axes.
struct PdfInset {
  double dx = 1.0;
  double dy = 1.0;
};

// When `content` (a decoded content stream) begins with pdftopdf's border block,
//   q <width> w 0 G <x> <y> <w> <h> re S [<x> <y> <w> <h> re S ...] Q
// returns the stream with each rectangle's four numbers replaced by the rectangle moved in by
// the inset on every side, "x+dx y+dy w-2dx h-2dy re", and every other byte as it was. Returns
// nothing when the stream does not begin with such a block, or a rectangle would vanish (w or h not
// larger than the inset).
std::optional<std::string> InsetPdfBorderBlock(const std::string& content, PdfInset inset);

// The same inset, as the block alone: the length of the border block at the head of `content`
// and the text that replaces it. InsetPdfBorderBlock's result is the text followed by
// content[length...].
// How much of a stream's head the block is looked for in: the block is short, so the pattern
// never walks a whole page.
inline constexpr size_t kPdfBorderHeadSize = 1024;

struct PdfBorderHead {
  size_t length = 0;
  std::string text;
};
std::optional<PdfBorderHead> InsetPdfBorderHead(const char* content, size_t size, PdfInset inset);
