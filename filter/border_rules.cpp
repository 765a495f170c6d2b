// Scale and rectangle line rules of the border pass.
#include "border_rules.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "c_numeric_locale.h"
#include "two_decimals.h"

namespace {

// Whether word occurs in the piece. The words are short and the pieces are single lines, where a
// scan for the first letter beats memmem's set-up.
template <size_t N>
bool Contains(const char* piece, size_t size, const char (&word)[N]) {
  constexpr size_t length = N - 1;
  if (size < length) return false;
  const char* p = piece;
  const char* last = piece + (size - length);
  while (p <= last) {
    p = static_cast<const char*>(memchr(p, word[0], static_cast<size_t>(last - p) + 1));
    if (p == nullptr) return false;
    if (memcmp(p + 1, word + 1, length - 1) == 0) return true;
    ++p;
  }
  return false;
}

// "%.2f %.2f %.2f %.2f ESPrs\r\n" of the four numbers; the length, or 0 when it does not fit.
size_t FormatRectangle(const float (&v)[4], char* out) {
  char* p = out;
  for (const float n : v) {
    const size_t length = FormatTwoDecimals(n, p);
    if (length == 0) {
      ScopedCLocale c_locale;
      const int written =
          snprintf(out, kRewriteCapacity, "%.2f %.2f %.2f %.2f ESPrs\r\n", v[0], v[1], v[2], v[3]);
      return written > 0 && static_cast<size_t>(written) < kRewriteCapacity
                 ? static_cast<size_t>(written)
                 : 0;
    }
    p += length;
    *p++ = ' ';
  }
  memcpy(p, "ESPrs\r\n", 7);
  return static_cast<size_t>(p + 7 - out);
}

// Copies a piece into a zero-terminated buffer for the formatted-input patterns. Zero bytes
// inside the piece end the text the patterns see, as they would in the line buffer.
void Terminate(const char* piece, size_t size, char (&text)[kMaxPiece + 1]) {
  if (size > kMaxPiece) size = kMaxPiece;
  memcpy(text, piece, size);
  text[size] = '\0';
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Reads a plain decimal number ("-12.5") of at most seven digits at p, followed by a blank.
// Such a number is exact as a float quotient of two exactly representable values, so the result
// is the correctly rounded value that the formatted-input "%f" gives too. Returns false (and
// the caller falls back to the formatted-input pattern) for anything else.
bool ReadPlainNumber(const char*& p, const char* end, float* value) {
  const char* q = p;
  bool negative = false;
  if (q < end && *q == '-') {
    negative = true;
    ++q;
  }
  uint32_t mantissa = 0;
  int digits = 0, fraction = 0;
  bool point = false;
  for (; q < end; ++q) {
    if (*q >= '0' && *q <= '9') {
      mantissa = mantissa * 10 + static_cast<uint32_t>(*q - '0');
      if (++digits > 7) return false;
      if (point) ++fraction;
    } else if (*q == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0 || q == end || !IsBlank(*q)) return false;
  static const float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f};
  const float magnitude = static_cast<float>(mantissa) / kPowers[fraction];
  *value = negative ? -magnitude : magnitude;
  p = q;
  return true;
}

void SkipBlanks(const char*& p, const char* end) {
  while (p < end && IsBlank(*p)) ++p;
}

// "x y translate sx" in plain form; sets *scale to sx.
bool ReadPlainScale(const char* p, const char* end, float* scale) {
  float ignored;
  SkipBlanks(p, end);
  if (!ReadPlainNumber(p, end, &ignored)) return false;
  SkipBlanks(p, end);
  if (!ReadPlainNumber(p, end, &ignored)) return false;
  SkipBlanks(p, end);
  if (end - p < 10 || memcmp(p, "translate", 9) != 0 || !IsBlank(p[9])) return false;
  p += 9;
  SkipBlanks(p, end);
  return ReadPlainNumber(p, end, scale);
}

// "x y w h" in plain form.
bool ReadPlainRectangle(const char* p, const char* end, float (&v)[4]) {
  for (float& n : v) {
    SkipBlanks(p, end);
    if (!ReadPlainNumber(p, end, &n)) return false;
  }
  return true;
}

}  // namespace

bool MayBeBorderLine(const char* piece, size_t size) {
  return Contains(piece, size, "ESPrs") || Contains(piece, size, "translate");
}

bool ApplyScaleLine(const char* piece, size_t size, BorderScale* state) {
  if (!Contains(piece, size, "translate") || !Contains(piece, size, "scale")) return false;
  float sx = 0;
  if (!ReadPlainScale(piece, piece + size, &sx)) {
    char text[kMaxPiece + 1];
    Terminate(piece, size, text);
    float tx = 0, ty = 0, sy = 0;
    ScopedCLocale c_locale;
    if (sscanf(text, "%f %f translate %f %f scale", &tx, &ty, &sx, &sy) < 3) return false;
  }
  state->scale = sx;
  return true;
}

size_t RewriteBorderLine(const char* piece, size_t size, const BorderScale& state, char* out) {
  if (!Contains(piece, size, "ESPrs") || Contains(piece, size, "Stroke") ||
      Contains(piece, size, "rectstroke")) {
    return 0;
  }
  if (!std::isfinite(state.scale) || state.scale == 0.0f) return 0;
  float v[4] = {0, 0, 0, 0};
  if (!ReadPlainRectangle(piece, piece + size, v)) {
    char text[kMaxPiece + 1];
    Terminate(piece, size, text);
    ScopedCLocale c_locale;
    if (sscanf(text, "%f %f %f %f ESPrs", &v[0], &v[1], &v[2], &v[3]) != 4) return 0;
  }
  const float x = v[0], y = v[1], w = v[2], h = v[3];
  if (w == 0.0f || h == 0.0f) return 0;
  const float d = 1.0f / state.scale;
  const float nx = x + d, ny = y + d, nw = w - 2 * d, nh = h - 2 * d;
  // "nan" or "inf" would not be PostScript; such a line is left as the job had it.
  if (!std::isfinite(nx) || !std::isfinite(ny) || !std::isfinite(nw) || !std::isfinite(nh)) {
    return 0;
  }
  return FormatRectangle({nx, ny, nw, nh}, out);
}

size_t ApplyBorderRules(const char* piece, size_t size, BorderScale* state, char* out) {
  ApplyScaleLine(piece, size, state);
  return RewriteBorderLine(piece, size, *state, out);
}
