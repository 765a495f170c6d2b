// Where a sheet draws its XObjects: the matrix in force at each "Do", as "q", "Q" and "cm" change
// it, read from the sheet's content either by qpdf's parser or, for the plain text that
// pdftopdf writes, by a small reader of its own.
#pragma once

#include <map>
#include <qpdf/QPDFObjectHandle.hh>
#include <string>
#include <string_view>
#include <vector>

// A PDF matrix [a b c d e f].
struct PdfMatrix {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

// m applied first, then n (PDF's "m x n").
PdfMatrix Times(const PdfMatrix& m, const PdfMatrix& n);

// An array of six numbers as a matrix; the identity for anything else.
PdfMatrix MatrixFromArray(QPDFObjectHandle array);

class PdfPlacements : public QPDFObjectHandle::ParserCallbacks {
 public:
  // For each XObject name drawn, the matrix in force (the last, when drawn more than once).
  std::map<std::string, PdfMatrix> drawn;

  // Reads `text`, a content stream that holds nothing but numbers, names and operators other
  // than inline images, separated by white space. False, having read nothing, for any other
  // text: qpdf's parser (parseContents with this as callbacks) must read that.
  bool ReadPlainText(std::string_view text);

  // qpdf's parser callbacks.
  void handleObject(QPDFObjectHandle object) override;
  void handleEOF() override {}

 private:
  struct Operand {
    enum class Kind { kNumber, kName, kOther } kind = Kind::kOther;
    double number = 0;
    std::string name;
  };

  void Operator(std::string_view op);

  PdfMatrix ctm_;
  std::vector<PdfMatrix> saved_;
  std::vector<Operand> operands_;
};
