// The border pass over a PDF job: finds where each sheet draws its placed pages and insets
// their border blocks by one point on the sheet.
#include "pdf_border_pass.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <set>
#include <vector>

#include "pdf_border_block.h"

namespace {

// A PDF matrix [a b c d e f].
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

// first applied, then second (PDF's "first x second").
Matrix Times(const Matrix& m, const Matrix& n) {
  return {m.a * n.a + m.b * n.c, m.a * n.b + m.b * n.d,       m.c * n.a + m.d * n.c,
          m.c * n.b + m.d * n.d, m.e * n.a + m.f * n.c + n.e, m.e * n.b + m.f * n.d + n.f};
}

Matrix FromArray(QPDFObjectHandle array) {
  if (!array.isMatrix()) return {};
  const QPDFObjectHandle::Matrix m = array.getArrayAsMatrix();
  return {m.a, m.b, m.c, m.d, m.e, m.f};
}

// Follows the graphics state through a page's content and records, for each XObject name it
// draws, the matrix in force (the last one, when a name is drawn more than once).
class Placements : public QPDFObjectHandle::ParserCallbacks {
 public:
  std::map<std::string, Matrix> drawn;

  void handleObject(QPDFObjectHandle object) override {
    if (!object.isOperator()) {
      operands_.push_back(object);
      return;
    }
    const std::string op = object.getOperatorValue();
    if (op == "q") {
      saved_.push_back(ctm_);
    } else if (op == "Q") {
      if (!saved_.empty()) {
        ctm_ = saved_.back();
        saved_.pop_back();
      }
    } else if (op == "cm" && operands_.size() == 6) {
      double v[6];
      bool numbers = true;
      for (int i = 0; i < 6; ++i) {
        numbers = numbers && operands_[i].isNumber();
        if (numbers) v[i] = operands_[i].getNumericValue();
      }
      if (numbers) ctm_ = Times({v[0], v[1], v[2], v[3], v[4], v[5]}, ctm_);
    } else if (op == "Do" && operands_.size() == 1 && operands_[0].isName()) {
      drawn[operands_[0].getName()] = ctm_;
    }
    operands_.clear();
  }
  void handleEOF() override {}

 private:
  Matrix ctm_;
  std::vector<Matrix> saved_;
  std::vector<QPDFObjectHandle> operands_;
};

}  // namespace

int InsetPdfBorders(QPDF& pdf) {
  int inset = 0;
  std::set<QPDFObjGen> done;  // a form drawn by several sheets is inset once
  for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
    Placements placements;
    page.parseContents(&placements);
    const std::map<std::string, QPDFObjectHandle> forms = page.getFormXObjects();
    for (const auto& [name, matrix] : placements.drawn) {
      const auto form = forms.find(name);
      if (form == forms.end()) continue;
      QPDFObjectHandle stream = form->second;
      if (!done.insert(stream.getObjGen()).second) continue;
      const Matrix placed = Times(FromArray(stream.getDict().getKey("/Matrix")), matrix);
      const double x_scale = std::hypot(placed.a, placed.b);
      const double y_scale = std::hypot(placed.c, placed.d);
      if (!(x_scale > 0) || !(y_scale > 0) || !std::isfinite(x_scale) || !std::isfinite(y_scale))
        continue;
      const std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
      const std::string content(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
      const std::optional<std::string> rewritten =
          InsetPdfBorderBlock(content, {1.0 / x_scale, 1.0 / y_scale});
      if (!rewritten) continue;
      stream.replaceStreamData(*rewritten, QPDFObjectHandle::newNull(),
                               QPDFObjectHandle::newNull());
      ++inset;
    }
  }
  return inset;
}

std::string PdfHeaderComments(const std::string& head) {
  std::string comments;
  size_t line = head.find('\n');  // past the "%PDF-" line
  while (line != std::string::npos && line + 1 < head.size() && head[line + 1] == '%') {
    const size_t start = line + 1;
    line = head.find('\n', start);
    if (line == std::string::npos) break;  // cut off by the end of `head`
    const std::string text = head.substr(start, line - start);
    const bool printable = std::all_of(text.begin(), text.end(), [](char c) {
      return c == '\r' || c == '\t' || (c >= 0x20 && c < 0x7f);
    });
    if (printable) comments += text + "\n";
  }
  return comments;
}
