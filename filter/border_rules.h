// The two line rules of the border pass: N-up scale lines and page-border rectangle lines.
#pragma once

#include <cstddef>

// Longest line piece the pass looks at (the line reader's capacity less the terminator).
inline constexpr size_t kMaxPiece = 1023;

// Room for the longest rewritten rectangle line: four floats printed with "%.2f".
inline constexpr size_t kRewriteCapacity = 256;

// The scale in force, as the last scale line set it.
struct BorderScale {
  float scale = 1.0f;
};

// True when the piece can be a scale or rectangle line at all; cheap, used to skip the rest.
bool MayBeBorderLine(const char* piece, size_t size);

// A piece holding both "translate" and "scale" whose numbers read as
// "%f %f translate %f %f scale" (at least three numbers) sets the scale to its third number.
// Returns true when the scale was replaced.
bool ApplyScaleLine(const char* piece, size_t size, BorderScale* state);

// A piece holding "ESPrs" (but not "Stroke" or "rectstroke", the procedure's own prolog) that
// reads as "%f %f %f %f ESPrs" with non-zero w and h is replaced whole by the rectangle inset by
// 1/scale: "%.2f %.2f %.2f %.2f ESPrs\r\n". Returns the length written to out (at least
// kRewriteCapacity bytes), or 0 when the piece stays as it is. While the scale is not a finite,
// non-zero number, or the numbers would not print as finite numbers, the piece stays as it is.
size_t RewriteBorderLine(const char* piece, size_t size, const BorderScale& state, char* out);

// Applies both rules in order to one piece (scale first, so a line carrying both is inset with
// its own scale). Returns the rewritten length, or 0 when the piece passes unchanged.
size_t ApplyBorderRules(const char* piece, size_t size, BorderScale* state, char* out);
