// The border pass over a PDF job: finds where each sheet draws its placed pages and insets
// their border blocks by one point on the sheet.
#include "pdf_border_pass.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <qpdf/Buffer.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <set>
#include <utility>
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

// A plain Flate stream (no parameters) is decoded here with zlib, as qpdf would decode it.
bool IsPlainFlate(QPDFObjectHandle stream) {
  QPDFObjectHandle dict = stream.getDict();
  return dict.getKey("/Filter").isNameAndEquals("/FlateDecode") && !dict.hasKey("/DecodeParms");
}

// The first `limit` bytes (or fewer, when the stream is shorter) that inflating `raw` gives;
// nothing when zlib finds the data damaged before that.
std::optional<std::string> InflateHead(const Buffer& raw, size_t limit) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return std::nullopt;
  std::string head(limit, '\0');
  z.next_in = const_cast<unsigned char*>(raw.getBuffer());
  z.avail_in = static_cast<uInt>(raw.getSize());
  z.next_out = reinterpret_cast<unsigned char*>(head.data());
  z.avail_out = static_cast<uInt>(limit);
  int status = Z_OK;
  while (status == Z_OK && z.avail_out > 0) status = inflate(&z, Z_NO_FLUSH);
  const bool whole =
      status == Z_OK || status == Z_STREAM_END || (status == Z_BUF_ERROR && z.avail_out == 0);
  head.resize(limit - z.avail_out);
  inflateEnd(&z);
  if (!whole) return std::nullopt;
  return head;
}

// Hands each inset form its data when the writer asks for it: its border block replaced, the
// rest as the job had it. A plain Flate form is held as the job stored it, still compressed,
// and decoded again here; only other forms are held decoded. So memory grows with the job's
// own size, not with its pages' decoded content.
class InsetForms : public QPDFObjectHandle::StreamDataProvider {
 public:
  // A form whose data is `raw`, compressed with plain Flate.
  void AddCompressed(QPDFObjGen og, std::shared_ptr<Buffer> raw, PdfBorderHead head) {
    forms_.emplace(og, Form{std::move(head), std::move(raw), true});
  }
  // A form whose data, decoded, is `decoded`.
  void AddDecoded(QPDFObjGen og, const Buffer& decoded, PdfBorderHead head) {
    auto rest = std::make_shared<Buffer>(decoded.getSize() - head.length);
    memcpy(rest->getBuffer(), decoded.getBuffer() + head.length, rest->getSize());
    forms_.emplace(og, Form{std::move(head), std::move(rest), false});
  }

  void provideStreamData(QPDFObjGen const& og, Pipeline* pipeline) override {
    const Form& form = forms_.at(og);
    pipeline->writeString(form.head.text);
    if (!form.compressed) {
      pipeline->write(form.data->getBuffer(), form.data->getSize());
      pipeline->finish();
      return;
    }
    // The decoded stream less the bytes the old block took.
    SkipHead rest(pipeline, form.head.length);
    Pl_Flate inflate("inset form", &rest, Pl_Flate::a_inflate);
    inflate.write(form.data->getBuffer(), form.data->getSize());
    inflate.finish();
  }

 private:
  struct Form {
    PdfBorderHead head;
    std::shared_ptr<Buffer> data;  // raw when compressed, else the decoded rest
    bool compressed;
  };

  // Passes on what follows the first `skip` bytes written to it.
  class SkipHead : public Pipeline {
   public:
    SkipHead(Pipeline* next, size_t skip) : Pipeline("skip border block", next), skip_(skip) {}
    void write(unsigned char const* data, size_t size) override {
      const size_t skipped = std::min(skip_, size);
      skip_ -= skipped;
      if (size > skipped) getNext()->write(data + skipped, size - skipped);
    }
    void finish() override { getNext()->finish(); }

   private:
    size_t skip_;
  };

  std::map<QPDFObjGen, Form> forms_;
};

// The form XObject that a page's resources give `name`, or a null handle.
QPDFObjectHandle FormNamed(QPDFPageObjectHelper& page, const std::string& name) {
  QPDFObjectHandle resources = page.getAttribute("/Resources", false);
  if (!resources.isDictionary() || !resources.hasKey("/XObject")) return {};
  QPDFObjectHandle xobjects = resources.getKey("/XObject");
  if (!xobjects.isDictionary() || !xobjects.hasKey(name)) return {};
  QPDFObjectHandle form = xobjects.getKey(name);
  return form.isFormXObject() ? form : QPDFObjectHandle();
}

}  // namespace

int InsetPdfBorders(QPDF& pdf) {
  int inset = 0;
  std::set<QPDFObjGen> done;  // a form drawn by several sheets is inset once
  const auto forms = std::make_shared<InsetForms>();
  for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
    Placements placements;
    page.parseContents(&placements);
    for (const auto& [name, matrix] : placements.drawn) {
      QPDFObjectHandle stream = FormNamed(page, name);
      if (!stream.isInitialized()) continue;
      if (!done.insert(stream.getObjGen()).second) continue;
      const Matrix placed = Times(FromArray(stream.getDict().getKey("/Matrix")), matrix);
      const double x_scale = std::hypot(placed.a, placed.b);
      const double y_scale = std::hypot(placed.c, placed.d);
      if (!(x_scale > 0) || !(y_scale > 0) || !std::isfinite(x_scale) || !std::isfinite(y_scale))
        continue;
      const PdfInset by{1.0 / x_scale, 1.0 / y_scale};
      // Only the head decides; a plain Flate form is decoded whole only when it is written. Data
      // that zlib finds damaged in the head goes the way qpdf decodes it, whatever that says.
      std::shared_ptr<Buffer> raw;
      std::optional<std::string> decoded;
      if (IsPlainFlate(stream)) {
        raw = stream.getRawStreamData();
        decoded = InflateHead(*raw, kPdfBorderHeadSize);
      }
      if (decoded) {
        std::optional<PdfBorderHead> head =
            InsetPdfBorderHead(decoded->data(), decoded->size(), by);
        if (!head) continue;
        forms->AddCompressed(stream.getObjGen(), std::move(raw), std::move(*head));
      } else {
        const std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
        std::optional<PdfBorderHead> head = InsetPdfBorderHead(
            reinterpret_cast<const char*>(data->getBuffer()), data->getSize(), by);
        if (!head) continue;
        forms->AddDecoded(stream.getObjGen(), *data, std::move(*head));
      }
      stream.replaceStreamData(forms, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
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
