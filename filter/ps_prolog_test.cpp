// Tests of the rectangle procedures, the label prolog and the label call.
#include "ps_prolog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "page_setup.h"

namespace {

// Checks the exact PostScript text of each writer by capturing it in memory. Label cases go
// through Prolog, which sets the classification in the environment around a captured call, and
// FirstLine narrows the result where only the label string matters. The environment and the page
// variables are shared by the whole process, so the helpers and tests put them back after use.
template <typename Write>
std::string Capture(Write write) {
  char* text = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&text, &size);
  write(out);
  // Closing flushes the stream and brings text and size up to date, so it must come before the
  // copy; the buffer then belongs to the caller, who frees it.
  fclose(out);
  std::string result(text, size);
  free(text);
  return result;
}

std::string Prolog(const char* classification, const char* label) {
  if (classification) {
    setenv("CLASSIFICATION", classification, 1);
  } else {
    // A null classification means the variable is absent, even if the process was started with it
    // set.
    unsetenv("CLASSIFICATION");
  }
  const std::string text =
      Capture([&](FILE* out) { WriteLabelProlog(out, label, 36.0f, 756.0f, 612.0f); });
  // Keeps this case's classification from reaching a later test.
  unsetenv("CLASSIFICATION");
  return text;
}

std::string FirstLine(const std::string& text) {
  // Text without a line end comes back whole, since find then gives npos.
  return text.substr(0, text.find('\n'));
}

}  // namespace

TEST(PsProlog, WriteCommonDefinesTheThreeRectangleProcedures) {
  EXPECT_EQ(Capture([](FILE* out) { WriteCommon(out); }),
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
            "neg 0 rlineto closepath stroke grestore}bind}ifelse put\n");
}

TEST(PsProlog, NoClassificationAndNoLabelDefineAnEmptyProcedure) {
  // "none" counts as no classification, and the next check shows that an empty label counts the
  // same as a null one.
  EXPECT_EQ(Prolog("none", nullptr), "userdict/ESPwl{}bind put\n");
  EXPECT_EQ(Prolog(nullptr, ""), "userdict/ESPwl{}bind put\n");
}

TEST(PsProlog, TheLabelLineNamesTheClassificationAndEscapesText) {
  // The rows cover the fixed names, free text and the joining dash, which appears only when both
  // parts exist. The line end in the label turns into \012, so it cannot cut the first line short;
  // 0x7f is escaped while "~", the last printable byte, is not.
  const struct {
    const char* classification;
    const char* label;
    const char* first_line;
  } cases[] = {
      {"confidential", nullptr, "userdict/ESPpl(CONFIDENTIAL)put"},
      {"classified", nullptr, "userdict/ESPpl(CLASSIFIED)put"},
      {"secret", nullptr, "userdict/ESPpl(SECRET)put"},
      {"topsecret", "Proof", "userdict/ESPpl(TOP SECRET - Proof)put"},
      {"unclassified", nullptr, "userdict/ESPpl(UNCLASSIFIED)put"},
      {"Secret", nullptr, "userdict/ESPpl(Secret)put"},  // compared exactly
      {"a(b)", nullptr, "userdict/ESPpl(a\\(b\\))put"},
      {nullptr, "back\\slash", "userdict/ESPpl(back\\\\slash)put"},
      {"none", "caf\xe9\n", "userdict/ESPpl(caf\\351\\012)put"},
      {"x", "\x7f~", "userdict/ESPpl(x - \\177~)put"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FirstLine(Prolog(c.classification, c.label)), c.first_line) << c.first_line;
  }
}

TEST(PsProlog, TheLabelProcedurePlacesBothLabels) {
  // The numbers follow from the page values in Prolog: 612 / 2 = 306 for the centre, 36 - 2 = 34
  // and 756 - 18 = 738 for the boxes, 36 + 2 = 38 and 756 - 14 = 742 for the text lines.
  EXPECT_EQ(Prolog("secret", nullptr),
            "userdict/ESPpl(SECRET)put\n"
            "userdict/ESPpf /Helvetica-Bold findfont 14 scalefont put\n"
            "userdict/ESPwl{\n"
            "  ESPpf setfont\n"
            "  ESPpl stringwidth pop dup 12 add exch -0.5 mul 306 add\n"
            "  1 setgray\n"
            "  dup 6 sub 34 3 index 20 ESPrf\n"
            "  dup 6 sub 738 3 index 20 ESPrf\n"
            "  0 setgray\n"
            "  dup 6 sub 34 3 index 20 ESPrs\n"
            "  dup 6 sub 738 3 index 20 ESPrs\n"
            "  dup 38 moveto ESPpl show\n"
            "  742 moveto ESPpl show\n"
            "pop\n"
            "}bind put\n");
}

// Rows with the same orient but another page orientation show the swap of sides: orient 1 moves by
// 612 on page orientation 0, where the parities differ, and by 792 on page orientation 1, where
// they match.
TEST(PsProlog, WriteLabelsTurnsToThePageOrientation) {
  const struct {
    int page_orientation;
    int orient;
    const char* text;
  } cases[] = {
      {0, 0, "gsave\nESPwl\ngrestore\n"},
      {0, 1, "gsave\n612.0 0.0 translate 90 rotate\nESPwl\ngrestore\n"},
      {0, 2, "gsave\n612.0 792.0 translate 180 rotate\nESPwl\ngrestore\n"},
      {0, 3, "gsave\n0.0 792.0 translate -90 rotate\nESPwl\ngrestore\n"},
      {1, 1, "gsave\n792.0 0.0 translate 90 rotate\nESPwl\ngrestore\n"},
      {1, 2, "gsave\n792.0 612.0 translate 180 rotate\nESPwl\ngrestore\n"},
      {1, 3, "gsave\n0.0 612.0 translate -90 rotate\nESPwl\ngrestore\n"},
  };
  for (const auto& c : cases) {
    // The reset comes before the assignment, so each row starts from the same page size and its
    // own orientation is not overwritten.
    ResetPageVars();
    Orientation = c.page_orientation;
    EXPECT_EQ(Capture([&](FILE* out) { WriteLabels(out, c.orient); }), c.text)
        << c.page_orientation << "/" << c.orient;
  }
  // Later tests should not inherit the last row's orientation.
  ResetPageVars();
}
