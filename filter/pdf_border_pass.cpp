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
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFXRefEntry.hh>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "pdf_border_block.h"
#include "pdf_placements.h"

namespace {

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

// The whole of what inflating `raw` gives; nothing unless zlib reaches the end of the stream.
std::optional<std::string> InflateAll(const Buffer& raw) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return std::nullopt;
  std::string out;
  z.next_in = const_cast<unsigned char*>(raw.getBuffer());
  z.avail_in = static_cast<uInt>(raw.getSize());
  int status = Z_OK;
  while (status == Z_OK) {
    unsigned char chunk[4096];
    z.next_out = chunk;
    z.avail_out = sizeof chunk;
    status = inflate(&z, Z_NO_FLUSH);
    out.append(reinterpret_cast<char*>(chunk), sizeof chunk - z.avail_out);
  }
  inflateEnd(&z);
  if (status != Z_STREAM_END) return std::nullopt;
  return out;
}

// Reads where the page draws its XObjects from its content when that is one stream of plain
// text, stored plainly or with plain Flate; false, having read nothing, otherwise.
bool ReadPlainContent(QPDFPageObjectHelper& page, PdfPlacements* placements) {
  QPDFObjectHandle contents = page.getObjectHandle().getKey("/Contents");
  if (!contents.isStream()) return false;
  QPDFObjectHandle dict = contents.getDict();
  if (dict.hasKey("/DecodeParms")) return false;
  std::optional<std::string> text;
  if (!dict.hasKey("/Filter")) {
    const std::shared_ptr<Buffer> raw = contents.getRawStreamData();
    text.emplace(reinterpret_cast<const char*>(raw->getBuffer()), raw->getSize());
  } else if (IsPlainFlate(contents)) {
    text = InflateAll(*contents.getRawStreamData());
  }
  return text && placements->ReadPlainText(*text);
}

// Hands each inset form its data when the writer asks for it: the form decoded, its border block
// replaced. Held until then is only where the data lies and how far to inset it: a plain Flate
// form whose stored bytes lie in the job file as they are is read again from there, another
// plain Flate form is held as the job stored it, still compressed, and only other forms are held
// decoded. So memory grows with the job's own size at most, not with its pages' content.
class InsetForms : public QPDFObjectHandle::StreamDataProvider {
 public:
  explicit InsetForms(std::shared_ptr<PdfJobSource> job) : job_(std::move(job)) {}

  // A plain Flate form whose stored bytes lie in the job file, `size` of them at `offset`.
  void AddInFile(QPDFObjGen og, PdfInset inset, qpdf_offset_t offset, size_t size) {
    Add({og, inset, nullptr, offset, size, true});
  }
  // A plain Flate form whose stored bytes are `raw`.
  void AddCompressed(QPDFObjGen og, PdfInset inset, const Buffer& raw) {
    Add({og, inset, Keep(raw.getBuffer(), raw.getSize()), -1, raw.getSize(), true});
  }
  // Any other form, whose data decoded is `decoded`.
  void AddDecoded(QPDFObjGen og, PdfInset inset, const Buffer& decoded) {
    Add({og, inset, Keep(decoded.getBuffer(), decoded.getSize()), -1, decoded.getSize(), false});
  }

  void provideStreamData(QPDFObjGen const& og, Pipeline* pipeline) override {
    const auto form = std::lower_bound(forms_.begin(), forms_.end(), og, ByNumber);
    if (form == forms_.end() || form->og != og) {
      throw std::logic_error("no inset form " + og.unparse());
    }
    std::unique_ptr<unsigned char[]> read;
    const unsigned char* data = form->data;
    if (data == nullptr) {
      read.reset(new unsigned char[form->size]);
      if (!job_->ReadAt(form->file_offset, form->size, read.get())) {
        throw std::runtime_error("the job file changed while it was written");
      }
      data = read.get();
    }
    std::string decoded;
    if (form->compressed) {
      Pl_String out("inset form", nullptr, decoded);
      Pl_Flate inflate("inset form", &out, Pl_Flate::a_inflate);
      inflate.write(data, form->size);
      inflate.finish();
    } else {
      decoded.assign(reinterpret_cast<const char*>(data), form->size);
    }
    // The same block as when the form was looked at: the same bytes, the same inset.
    const std::optional<PdfBorderHead> head =
        InsetPdfBorderHead(decoded.data(), decoded.size(), form->inset);
    if (!head) throw std::logic_error("inset form " + og.unparse() + " lost its border");
    pipeline->writeString(head->text);
    pipeline->write(reinterpret_cast<const unsigned char*>(decoded.data()) + head->length,
                    decoded.size() - head->length);
    pipeline->finish();
  }

 private:
  struct Form {
    QPDFObjGen og;
    PdfInset inset;
    const unsigned char* data;  // null: in the job file
    qpdf_offset_t file_offset;
    size_t size;
    bool compressed;  // plain Flate, else decoded
  };

  static bool ByNumber(const Form& form, const QPDFObjGen& og) { return form.og < og; }

  static constexpr size_t kBlock = 1 << 20;

  void Add(const Form& form) {
    // Pages draw their forms mostly in the order of their numbers: the place is nearly always
    // the end.
    auto at = forms_.end();
    if (!forms_.empty() && form.og < forms_.back().og) {
      at = std::lower_bound(forms_.begin(), forms_.end(), form.og, ByNumber);
    }
    forms_.insert(at, form);
  }

  // A copy of the bytes in the current block, or in a block of their own when they are large.
  const unsigned char* Keep(const unsigned char* bytes, size_t size) {
    if (size > kBlock / 4) {
      big_.emplace_back(new unsigned char[size]);
      memcpy(big_.back().get(), bytes, size);
      return big_.back().get();
    }
    if (blocks_.empty() || used_ + size > kBlock) {
      blocks_.emplace_back(new unsigned char[kBlock]);
      used_ = 0;
    }
    unsigned char* copy = blocks_.back().get() + used_;
    memcpy(copy, bytes, size);
    used_ += size;
    return copy;
  }

  std::shared_ptr<PdfJobSource> job_;
  std::vector<Form> forms_;  // in the order of their object numbers
  std::vector<std::unique_ptr<unsigned char[]>> blocks_, big_;
  size_t used_ = 0;
};

// Where the job file holds `raw` as a stream's data, the stream being the object that starts at
// `object` ("N G obj ... stream" and a line end just before the data); -1 when it does not hold
// it as it is (an encrypted job, say).
qpdf_offset_t RawDataOffset(PdfJobSource& job, qpdf_offset_t object, const Buffer& raw) {
  constexpr size_t kDictionaryWindow = 8192;
  unsigned char window[kDictionaryWindow];
  size_t n = kDictionaryWindow;
  while (n > 0 && !job.ReadAt(object, n, window)) n /= 2;
  const std::string_view text(reinterpret_cast<const char*>(window), n);
  for (size_t at = text.find("stream"); at != std::string_view::npos;
       at = text.find("stream", at + 1)) {
    size_t data = at + 6;
    if (data < n && text[data] == '\r') ++data;
    if (data >= n || text[data] != '\n') continue;
    ++data;
    const qpdf_offset_t offset = object + static_cast<qpdf_offset_t>(data);
    std::unique_ptr<unsigned char[]> stored(new unsigned char[raw.getSize()]);
    if (job.ReadAt(offset, raw.getSize(), stored.get()) &&
        memcmp(stored.get(), raw.getBuffer(), raw.getSize()) == 0) {
      return offset;
    }
    return -1;
  }
  return -1;
}

// Adds og to the sorted `seen`; false when it was there already.
bool FirstLook(std::vector<QPDFObjGen>* seen, QPDFObjGen og) {
  if (seen->empty() || seen->back() < og) {
    seen->push_back(og);
    return true;
  }
  const auto at = std::lower_bound(seen->begin(), seen->end(), og);
  if (at != seen->end() && *at == og) return false;
  seen->insert(at, og);
  return true;
}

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

int InsetPdfBorders(QPDF& pdf, const std::shared_ptr<PdfJobSource>& job) {
  int inset = 0;
  std::map<QPDFObjGen, QPDFXRefEntry> xref;
  if (job) xref = pdf.getXRefTable();
  // Forms looked at, in the order of their numbers: a form drawn by several sheets is inset once.
  std::vector<QPDFObjGen> done;
  const auto forms = std::make_shared<InsetForms>(job);
  for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
    PdfPlacements placements;
    if (!ReadPlainContent(page, &placements)) page.parseContents(&placements);
    for (const auto& [name, matrix] : placements.drawn) {
      QPDFObjectHandle stream = FormNamed(page, name);
      if (!stream.isInitialized()) continue;
      if (!FirstLook(&done, stream.getObjGen())) continue;
      const PdfMatrix placed = Times(MatrixFromArray(stream.getDict().getKey("/Matrix")), matrix);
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
        if (!InsetPdfBorderHead(decoded->data(), decoded->size(), by)) continue;
        const auto entry = xref.find(stream.getObjGen());
        const qpdf_offset_t stored =
            entry != xref.end() && entry->second.getType() == 1 && raw->getSize() > 0
                ? RawDataOffset(*job, entry->second.getOffset(), *raw)
                : -1;
        if (stored >= 0) {
          forms->AddInFile(stream.getObjGen(), by, stored, raw->getSize());
        } else {
          forms->AddCompressed(stream.getObjGen(), by, *raw);
        }
      } else {
        const std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
        if (!InsetPdfBorderHead(reinterpret_cast<const char*>(data->getBuffer()), data->getSize(),
                                by)) {
          continue;
        }
        forms->AddDecoded(stream.getObjGen(), by, *data);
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
