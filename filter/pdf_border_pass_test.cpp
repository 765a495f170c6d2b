// The PDF border pass as the stage runs it (the job read through PdfJobSource, forms inset as
// they are written) against the way it was first written (the job read by qpdf, every inset
// form decoded and held whole), byte for byte; and the job source against qpdf's own.
#include "pdf_border_pass.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <set>
#include <string>

#include "pdf_border_block.h"
#include "pdf_job_source.h"

namespace {

std::string Deflate(const std::string& data) {
  Pl_Buffer out("deflated");
  Pl_Flate flate("deflate", &out, Pl_Flate::a_deflate);
  flate.writeString(data);
  flate.finish();
  const std::shared_ptr<Buffer> buffer = out.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

QPDFObjectHandle Stream(QPDF& pdf, const std::string& data, bool compressed,
                        const std::string& dict) {
  QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf, compressed ? Deflate(data) : data);
  QPDFObjectHandle entries = QPDFObjectHandle::parse(dict);
  for (const std::string& key : entries.getKeys())
    stream.getDict().replaceKey(key, entries.getKey(key));
  if (compressed) stream.getDict().replaceKey("/Filter", QPDFObjectHandle::newName("/FlateDecode"));
  return stream;
}

std::string PageText(int n) {
  std::string text = "q 0.1 0 0 0.1 0 0 cm\n0 g\nBT /F1 11 Tf\n";
  for (int line = 0; line < 30; ++line)
    text += "1 0 0 1 72 " + std::to_string(760 - 20 * line) + " Tm (Page " + std::to_string(n) +
            ", line " + std::to_string(line) + ") Tj\n";
  return text + "ET\nQ\n";
}

// A job as pdftopdf lays out four-up sheets: each sheet draws four form XObjects, each form
// begins with the border block. Among them a form stored without compression, one without a
// border, and one that two sheets draw.
void WriteJob(const std::string& path) {
  QPDF pdf;
  pdf.emptyPDF();
  const std::string form_dict =
      "<< /Type /XObject /Subtype /Form /BBox [0 0 595 842] /Matrix [1 0 0 1 0 0] "
      "/Resources << /ProcSet [/PDF /Text] >> >>";
  const std::string border = "q\n  0.48 w 0 G \n  4.5 4.5  586 833 re S \nQ\n";
  std::vector<QPDFObjectHandle> forms;
  for (int n = 0; n < 40; ++n) {
    const bool has_border = n != 5;
    // Form 39 is drawn by no sheet: the last one draws form 0 in its place.
    forms.push_back(Stream(pdf, (has_border ? border : "") + PageText(n), n != 9, form_dict));
  }
  const char* places[] = {"0 421", "297.5 421", "0 0", "297.5 0"};
  QPDFPageDocumentHelper pages(pdf);
  for (int sheet = 0; sheet < 10; ++sheet) {
    std::string content = "q\n";
    QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
    for (int face = 0; face < 4; ++face) {
      const std::string name = "/X" + std::to_string(sheet * 4 + face + 1);
      content += "q\n  0.5 0 0 0.5 " + std::string(places[face]) + " cm\n  " + name + " Do\nQ\n";
      // The last sheet draws the first sheet's first form again.
      xobjects.replaceKey(name, forms[sheet == 9 && face == 3 ? 0 : sheet * 4 + face]);
    }
    QPDFObjectHandle page = QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 595 842] >>");
    page.replaceKey("/Resources", QPDFObjectHandle::parse("<< >>"));
    page.getKey("/Resources").replaceKey("/XObject", xobjects);
    page.replaceKey("/Contents", Stream(pdf, content + "Q\n", true, "<< >>"));
    pages.addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
  }
  QPDFWriter writer(pdf, path.c_str());
  writer.setStaticID(true);
  writer.write();
}

// The pass as it was first written, kept here as the reference.
int FirstInsetPdfBorders(QPDF& pdf) {
  int inset = 0;
  std::set<QPDFObjGen> done;
  for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
    const std::map<std::string, QPDFObjectHandle> forms = page.getFormXObjects();
    for (const auto& [name, form] : forms) {
      QPDFObjectHandle stream = form;
      if (!done.insert(stream.getObjGen()).second) continue;
      // Every sheet of the job places its forms at half size.
      const std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
      const std::string content(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
      const std::optional<std::string> rewritten = InsetPdfBorderBlock(content, {2.0, 2.0});
      if (!rewritten) continue;
      stream.replaceStreamData(*rewritten, QPDFObjectHandle::newNull(),
                               QPDFObjectHandle::newNull());
      ++inset;
    }
  }
  return inset;
}

std::string Written(QPDF& pdf) {
  QPDFWriter writer(pdf);
  writer.setOutputMemory();
  writer.setStaticID(true);
  writer.setExtraHeaderText("% This file was generated by pdftopdf\n");
  writer.write();
  const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char*>(out->getBuffer()), out->getSize());
}

class TempPath {
 public:
  TempPath() {
    char name[] = "/tmp/pdf-pass-XXXXXX";
    close(mkstemp(name));
    path_ = name;
  }
  ~TempPath() { unlink(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

TEST(PdfBorderPass, WritesTheJobAsTheFirstPassDid) {
  TempPath job;
  WriteJob(job.path());

  QPDF first;
  first.processFile(job.path().c_str());
  const int first_count = FirstInsetPdfBorders(first);
  const std::string expected = Written(first);

  EXPECT_EQ(first_count, 38);  // less the form without a border and the one no sheet draws
  // Forms read again from the job file when written, and forms held until then.
  for (const bool from_file : {true, false}) {
    QPDF pdf;
    const auto source = std::make_shared<PdfJobSource>(job.path());
    pdf.processInputSource(source);
    EXPECT_EQ(InsetPdfBorders(pdf, from_file ? source : nullptr), first_count);
    EXPECT_TRUE(Written(pdf) == expected) << from_file;
  }
}

TEST(PdfJobSource, ReadsAsQpdfsOwnSourceDoes) {
  // Line ends on both sides of the block boundaries, a run of them across one, no end at the end.
  std::string bytes;
  for (int i = 0; bytes.size() < 200000; ++i)
    bytes += std::string(static_cast<size_t>(i % 97), 'x') + (i % 3 ? "\n" : "\r\n");
  bytes.replace(65530, 12, "ab\r\n\r\n\n\r\n\rcd");
  bytes += "tail";
  TempPath file;
  FILE* out = fopen(file.path().c_str(), "wb");
  fwrite(bytes.data(), 1, bytes.size(), out);
  fclose(out);

  PdfJobSource ours(file.path());
  BufferInputSource theirs(
      "bytes", new Buffer(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size()), true);
  for (qpdf_offset_t at :
       {qpdf_offset_t{0}, qpdf_offset_t{65530}, qpdf_offset_t{65533}, qpdf_offset_t{131000},
        qpdf_offset_t{199990}, static_cast<qpdf_offset_t>(bytes.size()) - 2}) {
    ours.seek(at, SEEK_SET);
    theirs.seek(at, SEEK_SET);
    for (int step = 0; step < 4; ++step) {
      EXPECT_EQ(ours.findAndSkipNextEOL(), theirs.findAndSkipNextEOL()) << at;
      EXPECT_EQ(ours.tell(), theirs.tell()) << at;
      char a[70000], b[70000];
      const size_t length = step % 2 ? 69000 : 7;
      const size_t n = ours.read(a, length);
      ASSERT_EQ(n, theirs.read(b, length)) << at;
      EXPECT_EQ(std::string(a, n), std::string(b, n)) << at;
      EXPECT_EQ(ours.getLastOffset(), theirs.getLastOffset()) << at;
      ours.unreadCh('x');
      theirs.unreadCh('x');
    }
  }
  ours.seek(-4, SEEK_END);
  theirs.seek(-4, SEEK_END);
  EXPECT_EQ(ours.tell(), theirs.tell());
  EXPECT_THROW(PdfJobSource("/nonexistent/job.pdf"), std::runtime_error);
}
