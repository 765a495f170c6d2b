// The working half of QVBrellinPDFBorders, the stage that the family PPD puts before the
// scheduler's PDF-to-PostScript filter: it insets pdftopdf's N-up page borders by one point on
// the sheet, as QVBrellinFilter does for PostScript jobs, and copies every other job unchanged.
// QVBrellinPDFBorders runs it, with the same arguments, for a job that may ask for borders.
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>
#include <stdexcept>
#include <string>

#include "job_copy.h"
#include "page_border_option.h"
#include "pdf_border_pass.h"
#include "pdf_job_source.h"

namespace {

// A new temporary file in the scheduler's temporary folder (TMPDIR, else /tmp), as libcups'
// cupsTempFd makes them; its path goes to `name`. -1 when none can be made.
int TempFd(std::string* name) {
  const char* dir = std::getenv("TMPDIR");
  std::string pattern = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/wqXXXXXX";
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd >= 0) *name = pattern;
  return fd;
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
    std::string name;
    const int fd = TempFd(&name);
    if (fd < 0) return;
    temporary_ = name;
    const bool copied = CopyJob(STDIN_FILENO, fd) == CopyResult::kDone;
    if (close(fd) == 0 && copied) path_ = name;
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

// Copies the file open as `from` to standard output whole from its start. False on a read or
// write error.
bool CopyToOutput(int from) {
  return lseek(from, 0, SEEK_SET) == 0 && CopyJob(from, STDOUT_FILENO) == CopyResult::kDone;
}

// Writes the job at `path` to standard output with its borders inset, when it has any.
// kNothing when it has none or cannot be read as a PDF; nothing is written then.
Written WriteWithInsetBorders(const std::string& path) {
  try {
    // Left for the end of the process to free: taking the whole object graph apart one object
    // at a time costs a sixth of a large job's run.
    static QPDF* const job = new QPDF;
    QPDF& pdf = *job;
    const auto source = std::make_shared<PdfJobSource>(path);
    pdf.processInputSource(source);
    const int inset = InsetPdfBorders(pdf, source);
    if (inset == 0) return Written::kNothing;
    // Written whole to a temporary file before any byte goes out, so a failure can still pass
    // the job on.
    std::string name;
    const int fd = TempFd(&name);
    if (fd < 0) throw std::runtime_error(std::string("no temporary file: ") + strerror(errno));
    unlink(name.c_str());
    FILE* out = fdopen(fd, "w+b");
    if (out == nullptr) {
      close(fd);
      throw std::runtime_error(std::string("no temporary file: ") + strerror(errno));
    }
    const std::unique_ptr<FILE, int (*)(FILE*)> closer(out, std::fclose);
    QPDFWriter writer(pdf);
    writer.setOutputFile(name.c_str(), out, false);
    writer.setExtraHeaderText(PdfHeaderComments(FileHead(path)));
    writer.write();
    if (std::fflush(out) != 0)
      throw std::runtime_error(std::string("temporary file: ") + strerror(errno));
    if (!CopyToOutput(fd)) {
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
  std::signal(SIGPIPE, SIG_IGN);
  // Each stream the writer compresses takes and frees zlib's few hundred KiB of state; kept in
  // the heap instead of going back to the system each time, they cost no page faults.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_MMAP_THRESHOLD, 16 << 20);
  if (argc != 6 && argc != 7) {
    std::fputs("ERROR: QVBrellinPDFBorders job-id user title copies options [file]\n", stderr);
    return 1;
  }
  const JobFile job(argc, argv);
  if (job.path().empty()) {
    std::perror("ERROR: unable to read the print file");
    return 1;
  }
  if (AsksForPageBorders(argv[5])) {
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
  const int in = open(job.path().c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    std::perror("ERROR: unable to open print file");
    return 1;
  }
  const bool copied = CopyToOutput(in);
  close(in);
  if (!copied) {
    std::fputs("ERROR: unable to write the print file\n", stderr);
    return 1;
  }
  return 0;
}
