// Rectangle and page-label prolog pieces.
#include "ps_prolog.h"

#include <cstdlib>
#include <cstring>

#include "c_numeric_locale.h"
#include "page_setup.h"

// Writes PostScript text to a stdio stream; the overloads without a stream pass stdout on.
// WriteCommon defines the rectangle procedures, WriteLabelProlog builds on them to define ESPwl,
// and WriteLabels emits the call. ESPwl looks up ESPrf and ESPrs when it runs, so the text of
// WriteCommon and WriteLabelProlog has to come before that of WriteLabels in a job. The label text
// comes from the environment and the caller, while the call depends on the shared page variables.
const char PJL_ENTER_POSTSCRIPT[] = "@PJL ENTER LANGUAGE = POSTSCRIPT";
const char PJL_JOB_NAME[] = "@PJL JOB NAME";
const char PJL_JOB[] = "@PJL JOB";
// The escape sequence must touch "@PJL" with no space or line end between, so the joined forms are
// single strings.
const char UEL_PJL_EOJ[] = "\033%-12345X@PJL EOJ";
const char UEL_PJL_JOB[] = "\033%-12345X@PJL JOB";
const char UEL_PJL[] = "\033%-12345X@PJL";
const char UEL[] = "\033%-12345X";

void WriteCommon() {
  WriteCommon(stdout);
}

void WriteCommon(FILE* out) {
  // The printer makes the choice: where finds the built-in operator and leaves its dictionary,
  // which pop drops before load; otherwise the path-drawing body is stored under the same name.
  fputs(
      "% x y w h ESPrc - Clip to a rectangle.\n"
      "userdict/ESPrc/rectclip where{pop/rectclip load}\n"
      "{{newpath 4 2 roll moveto 1 index 0 rlineto 0 exch rlineto\n"
      "neg 0 rlineto closepath clip newpath}bind}ifelse put\n"
      "% x y w h ESPrf - Fill a rectangle.\n"
      "userdict/ESPrf/rectfill where{pop/rectfill load}\n"
      "{{gsave newpath 4 2 roll moveto 1 index 0 rlineto 0 exch rlineto\n"
      "neg 0 rlineto closepath fill grestore}bind}ifelse put\n"
      "% x y w h ESPrs - Stroke a rectangle.\n"
      "userdict/ESPrs/rectstroke where{pop/rectstroke load}\n"
      "{{gsave newpath 4 2 roll moveto 1 index 0 rlineto 0 exch rlineto\n"
      "neg 0 rlineto closepath stroke grestore}bind}ifelse put\n",
      out);
}

namespace {

// Writes text as the body of a PostScript string: printable ASCII as it is (with "(", ")" and
// backslash escaped), every other byte as a three-digit octal escape.
void WriteStringBody(FILE* out, const char* text) {
  // Unsigned bytes keep 0xE9 at 233, written as \351; a signed char could be negative and print
  // too many digits. Three digits also keep a following digit out of the escape.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (*p < 32 || *p > 126) {
      fprintf(out, "\\%03o", *p);
    } else {
      if (*p == '(' || *p == ')' || *p == '\\') putc('\\', out);
      putc(*p, out);
    }
  }
}

}  // namespace

void WriteLabelProlog(const char* label, float bottom, float top, float width) {
  WriteLabelProlog(stdout, label, bottom, top, width);
}

void WriteLabelProlog(FILE* out, const char* label, float bottom, float top, float width) {
  const char* classification = getenv("CLASSIFICATION");
  if (classification == nullptr || strcmp(classification, "none") == 0) classification = "";
  const bool has_label = label != nullptr && *label != '\0';
  // An empty ESPwl is still defined, so the call from WriteLabels works on a job without labels.
  if (*classification == '\0' && !has_label) {
    fputs("userdict/ESPwl{}bind put\n", out);
    return;
  }

  fputs("userdict", out);
  static const struct {
    const char* name;
    const char* text;
  } kKnown[] = {{"confidential", "CONFIDENTIAL"},
                {"classified", "CLASSIFIED"},
                {"secret", "SECRET"},
                {"topsecret", "TOP SECRET"},
                {"unclassified", "UNCLASSIFIED"}};
  const char* known = nullptr;
  for (const auto& k : kKnown) {
    if (strcmp(classification, k.name) == 0) known = k.text;
  }
  fputs("/ESPpl(", out);
  if (known != nullptr) {
    fputs(known, out);
  } else {
    WriteStringBody(out, classification);
  }
  if (has_label) {
    if (*classification != '\0') fputs(" - ", out);
    WriteStringBody(out, label);
  }
  fputs(")put\n", out);

  ScopedCLocale c_locale;
  fputs("userdict/ESPpf /Helvetica-Bold findfont 14 scalefont put\n", out);
  fputs("userdict/ESPwl{\n", out);
  fputs("  ESPpf setfont\n", out);
  // Leaves the box width and the text's left edge on the stack for the lines below. With text 100
  // wide on a 612 page these are 112 and 306 - 50 = 256; each box then starts at 250, 6 units of
  // margin on both sides.
  fprintf(out, "  ESPpl stringwidth pop dup 12 add exch -0.5 mul %.0f add\n", width * 0.5f);
  fputs("  1 setgray\n", out);
  fprintf(out, "  dup 6 sub %.0f 3 index 20 ESPrf\n", bottom - 2.0f);
  fprintf(out, "  dup 6 sub %.0f 3 index 20 ESPrf\n", top - 18.0f);
  fputs("  0 setgray\n", out);
  fprintf(out, "  dup 6 sub %.0f 3 index 20 ESPrs\n", bottom - 2.0f);
  fprintf(out, "  dup 6 sub %.0f 3 index 20 ESPrs\n", top - 18.0f);
  fprintf(out, "  dup %.0f moveto ESPpl show\n", bottom + 2.0f);
  // The last use of the left edge takes it without dup, so only the box width is left for the
  // closing pop.
  fprintf(out, "  %.0f moveto ESPpl show\n", top - 14.0f);
  fputs("pop\n", out);
  fputs("}bind put\n", out);
}

void WriteLabels(int32_t orient) {
  WriteLabels(stdout, orient);
}

void WriteLabels(FILE* out, int32_t orient) {
  fputs("gsave\n", out);
  float width = PageWidth, length = PageLength;
  // Sides swap only when the two orientations differ by an odd number of quarter turns: 0 against
  // 1 swaps, 1 against 3 does not.
  if ((orient ^ Orientation) & 1) {
    width = PageLength;
    length = PageWidth;
  }
  // A decimal comma, as in "612,0", would not be a PostScript number.
  ScopedCLocale c_locale;
  switch (orient & 3) {
    case 1:
      fprintf(out, "%.1f 0.0 translate 90 rotate\n", length);
      break;
    case 2:
      fprintf(out, "%.1f %.1f translate 180 rotate\n", width, length);
      break;
    case 3:
      fprintf(out, "0.0 %.1f translate -90 rotate\n", width);
      break;
    default:
      break;
  }
  fputs("ESPwl\n", out);
  fputs("grestore\n", out);
}
