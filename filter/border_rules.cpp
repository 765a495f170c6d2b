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
  uint64_t units[4];
  bool plain = true;
  for (int i = 0; i < 4; ++i) plain = TwoDecimalsHundredths(v[i], &units[i]) && plain;
  if (!plain) {
    ScopedCLocale c_locale;
    const int written =
        snprintf(out, kRewriteCapacity, "%.2f %.2f %.2f %.2f ESPrs\r\n", v[0], v[1], v[2], v[3]);
    return written > 0 && static_cast<size_t>(written) < kRewriteCapacity
               ? static_cast<size_t>(written)
               : 0;
  }
  char* p = out;
  for (int i = 0; i < 4; ++i) {
    p += WriteHundredths(std::signbit(v[i]), units[i], p);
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

// mantissa / 10^fraction correctly rounded to float, for mantissa below 10^7 and fraction up to
// 7: the product with 10^-fraction in double is within two of its units of the quotient, so
// rounding it to float gives the quotient's own rounding unless it lies that close to a point
// halfway between two floats (its low 29 bits near 2^28). Then, and in no case among those
// numbers as it happens, the float division decides. A division would cost a third of reading
// a border line.
inline float PlainQuotient(uint32_t mantissa, size_t fraction) {
  static const double kInverse[] = {1e0, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7};
  static const float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f};
  const double product = static_cast<double>(mantissa) * kInverse[fraction];
  uint64_t bits;
  memcpy(&bits, &product, sizeof bits);
  const auto below_float = static_cast<uint32_t>(bits) & ((1u << 29) - 1);
  if (below_float - (1u << 28) + 8u > 16u) return static_cast<float>(product);
  return static_cast<float>(mantissa) / kPowers[fraction];
}

// Reads a plain decimal number ("-12.5") of at most seven digits at p, followed by a blank.
// Such a number is exact as a float quotient of two exactly representable values, so the result
// is the correctly rounded value that the formatted-input "%f" gives too. Returns false (and
// the caller falls back to the formatted-input pattern) for anything else.
// Inline: four a border line, where a call each would cost more than the reading.
inline __attribute__((always_inline)) bool ReadPlainNumber(const char*& p, const char* end,
                                                           float* value) {
  const char* q = p;
  const bool negative = q < end && *q == '-';
  if (negative) ++q;
  // Digits, a point and digits; the mantissa may wrap on long digit strings, which are refused.
  auto digits_from = [&q, end](uint32_t mantissa) {
    for (; q < end && static_cast<unsigned char>(*q - '0') < 10; ++q)
      mantissa = mantissa * 10 + static_cast<uint32_t>(*q - '0');
    return mantissa;
  };
  const char* whole = q;
  uint32_t mantissa = digits_from(0);
  size_t fraction = 0;
  const size_t whole_digits = static_cast<size_t>(q - whole);
  if (q < end && *q == '.') {
    const char* first = ++q;
    mantissa = digits_from(mantissa);
    fraction = static_cast<size_t>(q - first);
  }
  const size_t digits = whole_digits + fraction;
  if (digits == 0 || digits > 7 || q == end || !IsBlank(*q)) return false;
  const float magnitude = PlainQuotient(mantissa, fraction);
  *value = negative ? -magnitude : magnitude;
  p = q;
  return true;
}

// White space as the formatted-input functions skip it in the "C" locale.
bool IsSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// Whether "translate" starts within the first three words (runs of non-space bytes) of the
// piece's text, which ends at its first zero byte as the formatted-input pattern sees it. A scale
// line must have it there: each of the pattern's two numbers before the word is read from one
// word, so at most two words come before the one holding "translate". Most lines that merely
// mention the word fail here, without the pattern's cost.
bool TranslateInFirstWords(const char* p, const char* end) {
  int words = 0;
  bool in_word = false;
  for (; p < end && *p != '\0'; ++p) {
    if (IsSpace(*p)) {
      if (in_word && ++words == 3) return false;
      in_word = false;
      continue;
    }
    in_word = true;
    // The word has no space or zero byte, so a match cannot run past the text.
    if (*p == 't' && end - p >= 9 && memcmp(p, "translate", 9) == 0) return true;
  }
  return false;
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

// "x y w h" in plain form; where the numbers end (at a blank), or null.
const char* ReadPlainRectangle(const char* p, const char* end, float (&v)[4]) {
  for (float& n : v) {
    SkipBlanks(p, end);
    if (!ReadPlainNumber(p, end, &n)) return nullptr;
  }
  return p;
}

// Whether the piece from p on is blanks, "ESPrs", blanks and nothing but a line end.
bool IsBareRectangleEnd(const char* p, const char* end) {
  SkipBlanks(p, end);
  if (end - p < 5 || memcmp(p, "ESPrs", 5) != 0) return false;
  p += 5;
  SkipBlanks(p, end);
  if (p < end && *p == '\r') ++p;
  if (p < end && *p == '\n') ++p;
  return p == end;
}

// "x y w h ESPrs" in plain form and a line end alone, which cannot hold the words that keep a
// line as it is; its numbers go to v.
bool ReadBareRectangle(const char* p, const char* end, float (&v)[4]) {
  // Looked at from its end first: most other lines fail there at once.
  const char* tail = end;
  if (tail > p && tail[-1] == '\n') --tail;
  if (tail > p && tail[-1] == '\r') --tail;
  while (tail > p && IsBlank(tail[-1])) --tail;
  if (tail - p < 5 || memcmp(tail - 5, "ESPrs", 5) != 0) return false;
  const char* rest = ReadPlainRectangle(p, end, v);
  return rest != nullptr && IsBareRectangleEnd(rest, end);
}

// The rectangle v inset by 1/scale, written to out; 0 when it stays as it is.
size_t InsetRectangle(const float (&v)[4], const BorderScale& state, char* out) {
  if (!std::isfinite(state.scale) || state.scale == 0.0f) return 0;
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

}  // namespace

bool MayBeBorderLine(const char* piece, size_t size) {
  return Contains(piece, size, "ESPrs") || Contains(piece, size, "translate");
}

bool ApplyScaleLine(const char* piece, size_t size, BorderScale* state) {
  if (!Contains(piece, size, "translate") || !TranslateInFirstWords(piece, piece + size) ||
      !Contains(piece, size, "scale")) {
    return false;
  }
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
  const char* end = piece + size;
  float v[4] = {0, 0, 0, 0};
  if (!ReadBareRectangle(piece, end, v)) {
    if (!Contains(piece, size, "ESPrs") || Contains(piece, size, "Stroke") ||
        Contains(piece, size, "rectstroke")) {
      return 0;
    }
    if (ReadPlainRectangle(piece, end, v) == nullptr) {
      char text[kMaxPiece + 1];
      Terminate(piece, size, text);
      ScopedCLocale c_locale;
      if (sscanf(text, "%f %f %f %f ESPrs", &v[0], &v[1], &v[2], &v[3]) != 4) return 0;
    }
  }
  return InsetRectangle(v, state, out);
}

size_t ApplyBorderRules(const char* piece, size_t size, BorderScale* state, char* out) {
  // A bare rectangle line holds no "translate": the scale rule has nothing to look at.
  float v[4];
  if (ReadBareRectangle(piece, piece + size, v)) return InsetRectangle(v, *state, out);
  ApplyScaleLine(piece, size, state);
  return RewriteBorderLine(piece, size, *state, out);
}
