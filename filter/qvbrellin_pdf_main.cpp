// Entry point of QVBrellinPDFBorders, the stage that the family PPD puts before the scheduler's
// PDF-to-PostScript filter: it insets pdftopdf's N-up page borders by one point on the sheet,
// as QVBrellinFilter does for PostScript jobs, and copies every other job unchanged.
#include <cups/cups.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>
#include <string>

#include "pdf_border_pass.h"
#include "standard_streams.h"

namespace {

// Copies `from` to `to` whole. False on a read or write error.
bool CopyStream(FILE* from, FILE* to) {
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, from)) > 0)
    if (std::fwrite(buffer, 1, n, to) != n) return false;
  return !std::ferror(from) && std::fflush(to) == 0;
}

// Whether the job options ask pdftopdf for page borders; only then can a border block at the
// head of a placed page be pdftopdf's rather than the document's own drawing.
bool AsksForBorders(const char* options) {
  cups_option_t* parsed = nullptr;
  const int count = cupsParseOptions(options, 0, &parsed);
  const char* border = cupsGetOption("page-border", count, parsed);
  const bool asks = border != nullptr && std::string(border) != "none";
  cupsFreeOptions(count, parsed);
  return asks;
}

// The first bytes of the file at `path`, where its header comments are.
std::string FileHead(const std::string& path) {
  char head[4096];
  FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return {};
  const size_t n = std::fread(head, 1, sizeof head, in);
  std::fclose(in);
  return std::string(head, n);
}

// A PDF must be read at random, so a job on standard input is first kept in a temporary file,
// removed when this goes.
class JobFile {
 public:
  JobFile(int argc, char* argv[]) {
    if (argc == 7) {
      path_ = argv[6];
      return;
    }
    char name[1024];
    const int fd = cupsTempFd(name, sizeof name);
    if (fd < 0) return;
    temporary_ = name;
    FILE* out = fdopen(fd, "wb");
    if (out == nullptr) {
      close(fd);
      return;
    }
    const bool copied = CopyStream(stdin, out);
    if (std::fclose(out) == 0 && copied) path_ = name;
  }
  ~JobFile() {
    if (!temporary_.empty()) unlink(temporary_.c_str());
  }
  JobFile(const JobFile&) = delete;
  JobFile& operator=(const JobFile&) = delete;

  // Empty when the job could not be kept.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string temporary_;
};

enum class Written { kInset, kNothing, kFailed };

// Writes the job at `path` to standard output with its borders inset, when it has any.
// kNothing when it has none or cannot be read as a PDF; nothing is written then.
Written WriteWithInsetBorders(const std::string& path) {
  try {
    QPDF pdf;
    pdf.processFile(path.c_str());
    const int inset = InsetPdfBorders(pdf);
    if (inset == 0) return Written::kNothing;
    // Written whole before any byte goes out, so a failure can still pass the job on.
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.setExtraHeaderText(PdfHeaderComments(FileHead(path)));
    writer.write();
    const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
    if (std::fwrite(out->getBuffer(), 1, out->getSize(), stdout) != out->getSize() ||
        std::fflush(stdout) != 0) {
      std::fputs("ERROR: unable to write the print file\n", stderr);
      return Written::kFailed;
    }
    std::fprintf(stderr, "DEBUG: QVBrellinPDFBorders inset %d page borders\n", inset);
    return Written::kInset;
  } catch (const std::exception& e) {
    // The correction is not worth a job: the next filter judges the PDF.
    std::fprintf(stderr, "WARNING: page borders left as they are: %s\n", e.what());
    return Written::kNothing;
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  if (!TakeStandardStreams(argc == 6)) return 1;
  std::signal(SIGPIPE, SIG_IGN);
  if (argc != 6 && argc != 7) {
    std::fputs("ERROR: QVBrellinPDFBorders job-id user title copies options [file]\n", stderr);
    return 1;
  }
  const JobFile job(argc, argv);
  if (job.path().empty()) {
    std::perror("ERROR: unable to read the print file");
    return 1;
  }
  if (AsksForBorders(argv[5])) {
    switch (WriteWithInsetBorders(job.path())) {
      case Written::kInset:
        return 0;
      case Written::kFailed:
        return 1;
      case Written::kNothing:
        break;
    }
  }
  // No border to correct: the job goes on byte for byte.
  FILE* in = std::fopen(job.path().c_str(), "rb");
  if (in == nullptr) {
    std::perror("ERROR: unable to open print file");
    return 1;
  }
  const bool copied = CopyStream(in, stdout);
  std::fclose(in);
  if (!copied) {
    std::fputs("ERROR: unable to write the print file\n", stderr);
    return 1;
  }
  return 0;
}
