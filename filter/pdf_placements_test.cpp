// The plain content reader against qpdf's parser: the same placements for every text it takes,
// and no reading at all of texts it must leave to qpdf.
#include "pdf_placements.h"

#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <string>

namespace {

// Checks the plain text reader of PdfPlacements against qpdf's parser, which feeds the same class
// through its callbacks. One test runs both ways over texts the reader accepts and compares the
// resulting matrices bit by bit. The other passes texts the reader must refuse and checks that no
// placement was recorded.
std::map<std::string, PdfMatrix> ByQpdf(const std::string& text) {
  QPDF pdf;
  pdf.emptyPDF();
  PdfPlacements placements;
  QPDFObjectHandle::newStream(&pdf, text).parseAsContents(&placements);
  return placements.drawn;
}

// memcmp suits PdfMatrix because it is six doubles with no padding between them.
bool Same(const std::map<std::string, PdfMatrix>& a, const std::map<std::string, PdfMatrix>& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [name, m] : a) {
    const auto other = b.find(name);
    if (other == b.end()) return false;
    const PdfMatrix& n = other->second;
    if (memcmp(&m, &n, sizeof m) != 0) return false;  // to the bit, the sign of zero too
  }
  return true;
}

}  // namespace

TEST(PdfPlacements, ReadsPlainTextAsQpdfDoes) {
  // In the second text the inner cm is applied before the outer one, so /Fm-1.a_b is drawn at [1 0
  // 0 1 -20 40], /X2 at [2 0 0 2 0 0] and /X3 at the identity.
  const char* plain[] = {
      "q\nq\n  0.5 0 0 0.5 0 421 cm\n  /X1 Do\nQ\nq\n  0.5 0 0 0.5 297.5 421 cm\n  /X2 Do\nQ\nQ\n",
      "q 2 0 0 2 0 0 cm q .5 0 0 .5 -10 +20 cm /Fm-1.a_b Do Q /X2 Do Q /X3 Do",
      "Q Q q 1 0 0 1 0 -0 cm /X Do /X Do 3 0 0 3 0 0 cm /X Do",  // the last drawing counts
      "1 2 3 4 5 cm /X Do 1 2 3 4 5 6 7 cm /Y Do true 0 0 1 0 0 cm /Z Do",  // wrong operands
      "/X /Y Do 0.25 0 0 0.25 0 0 cm null /W Do 1 0 0 1 0 0 cm f* /V Do",
      "q\t1 0 0 1 5 5 cm\f/X Do\r\nQ\0 ",
      "123456789012345 0 0 1 0 0 cm /X Do",
      "",
  };
  for (const char* text : plain) {
    // A new object for each text, since matrix, saved states and operands carry over between
    // calls.
    PdfPlacements placements;
    ASSERT_TRUE(placements.ReadPlainText(text)) << text;
    EXPECT_TRUE(Same(placements.drawn, ByQpdf(text))) << text;
  }
}

TEST(PdfPlacements, LeavesEveryOtherTextToQpdf) {
  const char* others[] = {
      "q 1 0 0 1 0 0 cm /X Do Q (a string) Tj",
      "q [1 0 0 1 0 0] pop /X Do",
      "% a comment\n/X Do",
      "/X#20Y Do",
      "/X/Y Do",
      "1 0 0 1 0 0 cm/X Do",
      "5. 0 0 1 0 0 cm /X Do",
      "1e5 0 0 1 0 0 cm /X Do",
      "1234567890123456 0 0 1 0 0 cm /X Do",
      "BI /W 1 /H 1 ID \x01 EI /X Do",
      "<< /A 1 >> /X Do",
      "q 1 0 0 1 0 0 cm /X Do ' \" ",
      "1\v0 0 1 0 0 cm /X Do",
  };
  for (const char* text : others) {
    PdfPlacements placements;
    EXPECT_FALSE(placements.ReadPlainText(text)) << text;
    // Several texts draw /X before the word that is refused, so this fails if words were acted on
    // before all were checked.
    EXPECT_TRUE(placements.drawn.empty()) << text;
  }
}
