/* The yardstick of the filter benchmarks: the filter's border rewrite written as a plain C
 * program, standard input to standard output. It cuts the job into the same pieces (lines, and
 * lines longer than 1023 bytes every 1023 bytes), copies the first piece unexamined, takes the
 * scale from "x y translate sx sy scale" lines and insets "x y w h ESPrs" lines by 1/scale,
 * written "%.2f %.2f %.2f %.2f ESPrs\r\n", with the same rules for what is left alone. Numbers
 * are read and written by hand where they are plain; the formatted-input and -output functions
 * take the rest, as the filter's do. The benchmark checks that its output is the filter's, byte
 * for byte, before it times either. */
#define _GNU_SOURCE
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#define MAX_PIECE 1023
#define BLOCK (1 << 20)
#define OUT_SIZE (1 << 20)
#define REWRITE_SIZE 256

static char in_buf[BLOCK + MAX_PIECE + 1];
static size_t in_begin, in_end;
static int at_end;
static char out_buf[OUT_SIZE];
static size_t out_used;

static void flush_out(void) {
  size_t done = 0;
  while (done < out_used) {
    ssize_t n = write(1, out_buf + done, out_used - done);
    if (n <= 0) {
      perror("reference_pass: write");
      exit(1);
    }
    done += (size_t)n;
  }
  out_used = 0;
}

static void put(const char* p, size_t n) {
  if (out_used + n > OUT_SIZE) flush_out();
  if (n > OUT_SIZE) {
    for (size_t done = 0; done < n;) {
      ssize_t w = write(1, p + done, n - done);
      if (w <= 0) exit(1);
      done += (size_t)w;
    }
    return;
  }
  memcpy(out_buf + out_used, p, n);
  out_used += n;
}

static int refill(void) {
  size_t kept = in_end - in_begin;
  memmove(in_buf, in_buf + in_begin, kept);
  in_begin = 0;
  in_end = kept;
  for (;;) {
    ssize_t n = read(0, in_buf + in_end, sizeof in_buf - in_end);
    if (n > 0) {
      in_end += (size_t)n;
      return 1;
    }
    if (n == 0) {
      at_end = 1;
      return 1;
    }
    perror("reference_pass: read");
    exit(1);
  }
}

/* Length of the complete piece at in_begin, or 0 when more input is needed to know it. */
static size_t piece_size(void) {
  const char* p = in_buf + in_begin;
  size_t avail = in_end - in_begin;
  size_t window = avail < MAX_PIECE ? avail : MAX_PIECE;
  const char* lf = memchr(p, '\n', window);
  const char* cr = memchr(p, '\r', lf ? (size_t)(lf - p) : window);
  if (cr) {
    size_t at = (size_t)(cr - p);
    if (at + 1 == MAX_PIECE) return MAX_PIECE;
    if (at + 1 < avail) return at + (cr[1] == '\n' ? 2 : 1);
    return at_end ? at + 1 : 0;
  }
  if (lf) return (size_t)(lf - p) + 1;
  if (window == MAX_PIECE) return MAX_PIECE;
  return at_end ? avail : 0;
}

static int is_blank(char c) {
  return c == ' ' || c == '\t';
}

static const char* skip_blanks(const char* p, const char* end) {
  while (p < end && is_blank(*p)) ++p;
  return p;
}

/* A plain decimal of at most seven digits followed by a blank; NULL for anything else. */
static const char* plain_number(const char* p, const char* end, float* value) {
  static const float powers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f};
  int negative = 0, digits = 0, fraction = 0, point = 0;
  uint32_t mantissa = 0;
  if (p < end && *p == '-') {
    negative = 1;
    ++p;
  }
  for (; p < end; ++p) {
    if (*p >= '0' && *p <= '9') {
      mantissa = mantissa * 10 + (uint32_t)(*p - '0');
      if (++digits > 7) return NULL;
      if (point) ++fraction;
    } else if (*p == '.' && !point) {
      point = 1;
    } else {
      break;
    }
  }
  if (digits == 0 || p == end || !is_blank(*p)) return NULL;
  *value = (float)mantissa / powers[fraction];
  if (negative) *value = -*value;
  return p;
}

/* The first place word starts in p[0..n), or NULL: its first letter by memchr, the rest compared
 * (shorter set-up than memmem's, which these short words and lines do not repay). */
static const char* find(const char* p, size_t n, const char* word, size_t length) {
  const char* end = p + n;
  while ((size_t)(end - p) >= length) {
    p = memchr(p, word[0], (size_t)(end - p) - length + 1);
    if (p == NULL) return NULL;
    if (memcmp(p + 1, word + 1, length - 1) == 0) return p;
    ++p;
  }
  return NULL;
}

static int has(const char* p, size_t n, const char* word) {
  return find(p, n, word, strlen(word)) != NULL;
}

/* The piece as a zero-terminated text, for the formatted-input patterns. */
static void terminate(const char* p, size_t n, char* text) {
  memcpy(text, p, n);
  text[n] = '\0';
}

static size_t two_decimals(float value, char* out) {
  double hundredths = (double)value * 100.0;
  if (!isfinite(value) || fabs(hundredths) >= 1e15) return 0;
  uint64_t units = (uint64_t)fabs(nearbyint(hundredths));
  char digits[20];
  int count = 0;
  char* p = out;
  if (signbit(value)) *p++ = '-';
  unsigned cents = (unsigned)(units % 100);
  uint64_t whole = units / 100;
  do {
    digits[count++] = (char)('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  while (count > 0) *p++ = digits[--count];
  *p++ = '.';
  *p++ = (char)('0' + cents / 10);
  *p++ = (char)('0' + cents % 10);
  return (size_t)(p - out);
}

static size_t format_rectangle(const float v[4], char* out) {
  char* p = out;
  for (int i = 0; i < 4; ++i) {
    size_t n = two_decimals(v[i], p);
    if (n == 0) {
      int written =
          snprintf(out, REWRITE_SIZE, "%.2f %.2f %.2f %.2f ESPrs\r\n", v[0], v[1], v[2], v[3]);
      return written > 0 && written < REWRITE_SIZE ? (size_t)written : 0;
    }
    p += n;
    *p++ = ' ';
  }
  memcpy(p, "ESPrs\r\n", 7);
  return (size_t)(p + 7 - out);
}

/* The piece holds "translate". */
static void scale_rule(const char* p, size_t n, float* scale) {
  if (!has(p, n, "scale")) return;
  const char *end = p + n, *q = p;
  float ignored, sx;
  q = skip_blanks(q, end);
  if ((q = plain_number(q, end, &ignored)) != NULL && (q = skip_blanks(q, end)) != NULL &&
      (q = plain_number(q, end, &ignored)) != NULL) {
    q = skip_blanks(q, end);
    if (end - q >= 10 && memcmp(q, "translate", 9) == 0 && is_blank(q[9]) &&
        plain_number(skip_blanks(q + 9, end), end, &sx) != NULL) {
      *scale = sx;
      return;
    }
  }
  char text[MAX_PIECE + 1];
  float tx = 0, ty = 0, sy = 0;
  sx = 0;
  terminate(p, n, text);
  if (sscanf(text, "%f %f translate %f %f scale", &tx, &ty, &sx, &sy) >= 3) *scale = sx;
}

/* The piece holds "ESPrs". */
static size_t rectangle_rule(const char* p, size_t n, float scale, char* out) {
  if (has(p, n, "Stroke") || has(p, n, "rectstroke")) return 0;
  if (!isfinite(scale) || scale == 0.0f) return 0;
  float v[4] = {0, 0, 0, 0};
  const char *end = p + n, *q = p;
  int plain = 1;
  for (int i = 0; i < 4 && plain; ++i) {
    q = skip_blanks(q, end);
    plain = (q = plain_number(q, end, &v[i])) != NULL;
  }
  if (!plain) {
    char text[MAX_PIECE + 1];
    terminate(p, n, text);
    if (sscanf(text, "%f %f %f %f ESPrs", &v[0], &v[1], &v[2], &v[3]) != 4) return 0;
  }
  if (v[2] == 0.0f || v[3] == 0.0f) return 0;
  const float d = 1.0f / scale;
  const float r[4] = {v[0] + d, v[1] + d, v[2] - 2 * d, v[3] - 2 * d};
  for (int i = 0; i < 4; ++i)
    if (!isfinite(r[i])) return 0;
  return format_rectangle(r, out);
}

/* Where word next starts at or after from, wholly before in_end; in_end when nowhere. */
static size_t next_word(size_t from, const char* word, size_t length) {
  const char* at = find(in_buf + from, in_end - from, word, length);
  return at ? (size_t)(at - in_buf) : in_end;
}

int main(void) {
  float scale = 1.0f;
  int first = 1;
  char rewritten[REWRITE_SIZE];
  /* The next "translate" and "ESPrs" in the buffer, found once for many pieces; SIZE_MAX when
   * they must be looked for again (the buffer moved). */
  size_t next_t = SIZE_MAX, next_e = SIZE_MAX;
  for (;;) {
    size_t n;
    while (in_begin == in_end || (n = piece_size()) == 0) {
      if (in_begin == in_end && at_end) {
        flush_out();
        return 0;
      }
      refill();
      next_t = next_e = SIZE_MAX;
    }
    const size_t start = in_begin, end = in_begin + n;
    const char* piece = in_buf + start;
    in_begin = end;
    if (first) {
      first = 0;
      put(piece, n);
      continue;
    }
    if (next_t == SIZE_MAX || next_t < start) next_t = next_word(start, "translate", 9);
    if (next_e == SIZE_MAX || next_e < start) next_e = next_word(start, "ESPrs", 5);
    const int has_t = next_t + 9 <= end, has_e = next_e + 5 <= end;
    if (!has_t && !has_e) {
      put(piece, n);
      continue;
    }
    if (has_t) scale_rule(piece, n, &scale);
    size_t size = has_e ? rectangle_rule(piece, n, scale, rewritten) : 0;
    if (size)
      put(rewritten, size);
    else
      put(piece, n);
  }
}
