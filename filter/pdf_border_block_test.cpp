// The border block of pdftopdf: which stream heads are borders, and how they are inset.
#include "pdf_border_block.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <regex>

#include "pdf_border_pass.h"

namespace {

// Tests the inset of a border block at the head of a content stream, and the header comments of a
// PDF. Blocks written by hand pin down the exact output; then the reader is compared with
// FirstInset, a second implementation built on regular expressions, over edge cases and randomly
// damaged blocks. This constant is the page content put after each head, so the comparisons also
// show that everything behind the block comes through unchanged.
const std::string kRest = "q 0.1 0 0 0.1 0 0 cm\n0 g\nBT /R7 48 Tf (Page 1)Tj ET\nQ\n";

// In the first case 4.5 + 2 gives 6.5 and 586 - 2 * 2 gives 582. The double space before the width
// becomes a single one because a rectangle is written anew from its first number to "re", while
// the white space around it is kept.
TEST(PdfBorderBlock, InsetsEveryRectangleAndKeepsEveryOtherByte) {
  struct Case {
    const char* name;
    std::string block;
    PdfInset inset;
    std::string want;
  };
  // The last case covers a tiny result: -0.99999 + 1 is 0.00001, which four decimals turn into
  // "0.0000" and trimming into "0".
  const Case cases[] = {
      {"four-up single",
       "q\n  0.48 w 0 G \n  4.5 4.5  586 833 re S \nQ\n",
       {2, 2},
       "q\n  0.48 w 0 G \n  6.5 6.5 582 829 re S \nQ\n"},
      {"one-up",
       "q\n  0.24 w 0 G \n  2.25 2.25  590.5 837.5 re S \nQ\n",
       {1, 1},
       "q\n  0.24 w 0 G \n  3.25 3.25 588.5 835.5 re S \nQ\n"},
      {"double, unequal axes",
       "q\n  0.33963 w 0 G \n  3.184033 3.184033  588.631933 835.631933 re S \n"
       "  6.014285 6.014285  582.971429 829.971429 re S \nQ\n",
       {1.5, 2},
       "q\n  0.33963 w 0 G \n  4.684 5.184 585.6319 831.6319 re S \n"
       "  7.5143 8.0143 579.9714 825.9714 re S \nQ\n"},
      {"no exponents",
       "q 0.24 w 0 G -0.99999 0 100 100 re S Q\n",
       {1, 1},
       "q 0.24 w 0 G 0 1 98 98 re S Q\n"},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> got = InsetPdfBorderBlock(c.block + kRest, c.inset);
    // Must be an ASSERT, since the next line reads the value.
    ASSERT_TRUE(got.has_value()) << c.name;
    EXPECT_EQ(*got, c.want + kRest) << c.name;
  }
}

// In the vanishing case the width 3 is not larger than twice the inset of 2, which refuses the
// whole block.
TEST(PdfBorderBlock, LeavesStreamsThatDoNotBeginWithABorder) {
  const std::string border = "q\n  0.48 w 0 G \n  4.5 4.5  586 833 re S \nQ\n";
  const std::string heads[] = {
      kRest,                                                   // a page without borders
      "0 g\n" + border,                                        // a border that is not the head
      "q\n  0.48 w 1 0 0 RG \n  4.5 4.5  586 833 re S \nQ\n",  // a coloured rectangle
      "q\n  0.48 w 0 G \n  4.5 4.5  586 833 re f \nQ\n",       // a filled one
      "q\n  0.48 w 0 G \n  4.5 4.5  586 re S \nQ\n",           // three numbers
      "q\n  0.48 w 0 G \n  4.5 4.5  3 833 re S \nQ\n",         // would vanish
      "",
  };
  for (const std::string& head : heads)
    EXPECT_FALSE(InsetPdfBorderBlock(head + kRest, {2, 2}).has_value()) << head;
}

// The block as it was first found, with regular expressions: the reference for the reader.
std::optional<std::string> FirstInset(const std::string& content, PdfInset inset) {
  // The lookahead demands white space after Q without taking it into the match, so that byte stays
  // with the rest of the stream. Static, since compiling the pattern for each of thousands of
  // calls would be slow.
  static const std::regex block_pattern(
      R"(^q\s+[-+.0-9]+\s+w\s+0\s+G\s+((?:[-+.0-9]+\s+){4}re\s+S\s+)+Q(?=\s))");
  static const std::regex rectangle_pattern(
      R"(([-+.0-9]+)\s+([-+.0-9]+)\s+([-+.0-9]+)\s+([-+.0-9]+)\s+re)");
  // Formats just as the reader does, so a difference between the two results comes from how the
  // block was read.
  auto number = [](double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", value);
    std::string n = text;
    n.erase(n.find_last_not_of('0') + 1);
    if (n.back() == '.') n.pop_back();
    return n;
  };
  // The same limit as kPdfBorderHeadSize, written out here; if that changes, this has to follow.
  const std::string head = content.substr(0, 1024);
  std::smatch block;
  if (!std::regex_search(head, block, block_pattern)) return std::nullopt;
  const std::string text = block.str(0);
  std::string rewritten;
  auto from = text.cbegin();
  for (std::sregex_iterator it(text.begin(), text.end(), rectangle_pattern), end; it != end; ++it) {
    const std::smatch& rect = *it;
    // strtod stops at the first byte that does not fit, so the odd number "-1.2.3" from the cases
    // below counts as -1.2, as it does in the reader.
    const double x = std::strtod(rect.str(1).c_str(), nullptr);
    const double y = std::strtod(rect.str(2).c_str(), nullptr);
    const double w = std::strtod(rect.str(3).c_str(), nullptr);
    const double h = std::strtod(rect.str(4).c_str(), nullptr);
    if (w <= 2 * inset.dx || h <= 2 * inset.dy) return std::nullopt;
    rewritten.append(from, rect[0].first);
    rewritten += number(x + inset.dx) + " " + number(y + inset.dy) + " " +
                 number(w - 2 * inset.dx) + " " + number(h - 2 * inset.dy) + " re";
    from = rect[0].second;
  }
  rewritten.append(from, text.cend());
  // Continues in the full content rather than in head, which may have been cut at the limit.
  return rewritten + content.substr(text.size());
}

TEST(PdfBorderBlock, ReadsBlocksAsTheFirstPatternsDid) {
  // Since kRest follows each head, one ending in a bare Q reads "Qq" and is refused. The two
  // padded heads lie on either side of the limit: with 1000 spaces the Q falls at byte 1028, with
  // 990 at byte 1016, inside the 1024.
  std::vector<std::string> heads = {
      "q\t0.5\vw\f0\rG\n1 2 30 40\tre\nS\nQ\n",
      "q 0.5 w 0 G +.5 -1.2.3 30 40 re S 1 1 9 9 re S Q ",
      "q 0.5 w 0 G 1 2 30 40 re S Q",      // nothing after Q
      "q 0.5 w 00 G 1 2 30 40 re S Q\n",   // not 0
      "q 0.5 w 0 G 1 2 30 40 re S 5 Q\n",  // half a rectangle
      "q 0.5 w 0 G 1 2 30 40 reS Q\n",
      "q 0.5 w 0 G 1 2 30 40 re SQ\n",
      "q 0.5w 0 G 1 2 30 40 re S Q\n",
      "q 0.5 w 0 G Q\n",                                               // no rectangle
      "q 0.5 w 0 G 1 2 30 40 re S Qx",                                 // no white space after Q
      " q 0.5 w 0 G 1 2 30 40 re S Q\n",                               // not at the start
      "q 0.5 w 0 G " + std::string(1000, ' ') + "1 2 30 40 re S Q\n",  // past the head
      "q 0.5 w 0 G " + std::string(990, ' ') + "1 2 3 4 re S Q\n",
  };
  // Random damage to a good block, with a fixed seed.
  const std::string good = "q\n  0.48 w 0 G \n  4.5 4.5  586 833 re S \n  6 6 580 820 re S \nQ\n";
  // The standard fixes this generator's sequence for a given seed, and plain remainders are used
  // instead of library distributions, so the same heads arise on every platform.
  std::mt19937 random(7);
  // Nearly all of these occur in real blocks, so many damaged heads stay close to valid, where the
  // two readings are most likely to differ.
  const std::string bytes = " \t\n.-+0123456789qwGreSQx";
  for (int i = 0; i < 3000; ++i) {
    std::string head = good;
    for (int edits = 1 + static_cast<int>(random() % 3); edits > 0; --edits) {
      // The head cannot be empty here: it starts far longer than the three bytes that the edits
      // can remove at most.
      const size_t at = random() % head.size();
      const char byte = bytes[random() % bytes.size()];
      switch (random() % 3) {
        case 0:
          head[at] = byte;
          break;
        case 1:
          head.insert(head.begin() + static_cast<long>(at), byte);
          break;
        default:
          head.erase(at, 1);
      }
    }
    heads.push_back(head);
  }
  for (const std::string& head : heads) {
    // The inset of 20 makes small rectangles vanish: a width of 30 is below 2 * 20, so both sides
    // must refuse it.
    for (const PdfInset inset : {PdfInset{1, 1}, PdfInset{2, 0.5}, PdfInset{20, 20}}) {
      // Two empty results count as equal, so agreeing on a refusal passes too.
      EXPECT_EQ(InsetPdfBorderBlock(head + kRest, inset), FirstInset(head + kRest, inset)) << head;
    }
  }
}

TEST(PdfHeaderComments, CarriesTheTextCommentsAfterTheHeaderOn) {
  const std::string marks =
      "% This file was generated by pdftopdf\n%%PDFTOPDFNumCopies : 1\n%%PDFTOPDFCollate : false\n";
  // The binary marker line is skipped for its non-ASCII bytes but does not end the walk; the first
  // line without a leading % does.
  EXPECT_EQ(PdfHeaderComments("%PDF-1.4\n%\xbf\xf7\xa2\xfe\n" + marks + "1 0 obj\n"), marks);
  EXPECT_EQ(PdfHeaderComments("%PDF-1.7\n1 0 obj\n"), "");
  // A comment without its line end may be incomplete and is left out.
  EXPECT_EQ(PdfHeaderComments("%PDF-1.4\n% cut off"), "");
  EXPECT_EQ(PdfHeaderComments(""), "");
}

}  // namespace
