// PPD and host fixtures for the unit tests.
#include "testing/ppd_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace wq::testing {

// Turns PPD text into an open libcups PPD by way of a temporary file, and hangs a print-dialog
// host on it. A failed step leaves the PPD null with a reason in the error text, and nothing
// throws for it. HostFixture passes that PPD on without checking, so callers test for null.
std::string ppdHeader() {
  return "*PPD-Adobe: \"4.3\"\n"
         "*FormatVersion: \"4.3\"\n"
         "*FileVersion: \"1.0\"\n"
         "*LanguageVersion: English\n"
         "*LanguageEncoding: ISOLatin1\n"
         "*PCFileName: \"FIXTURE.PPD\"\n"
         "*Manufacturer: \"Fixture\"\n"
         "*Product: \"(Fixture)\"\n"
         "*ModelName: \"Fixture Printer\"\n"
         "*ShortNickName: \"Fixture Printer\"\n"
         "*NickName: \"Fixture Printer\"\n"
         "*PSVersion: \"(3010.000) 0\"\n"
         "*LanguageLevel: \"3\"\n"
         "*ColorDevice: False\n"
         "*DefaultColorSpace: Gray\n"
         "*FileSystem: False\n"
         "*Throughput: \"30\"\n"
         "*TTRasterizer: Type42\n";
}

PpdFixture::PpdFixture(const std::string& text, bool markDefaults) {
  char name[] = "/tmp/wq-fixture-XXXXXX";
  int fd = mkstemp(name);
  if (fd < 0) {
    error_ = "cannot create a temporary PPD file";
    return;
  }
  // Set only once the file exists, so the destructor removes it even when a later step fails.
  path_ = name;
  FILE* file = fdopen(fd, "w");
  if (file == nullptr) {
    close(fd);
    error_ = "cannot write the temporary PPD file";
    return;
  }
  fwrite(text.data(), 1, text.size(), file);
  // Flushes the text and closes the descriptor; ppdOpenFile reads the file by name and needs it
  // complete.
  fclose(file);
  ppd_ = ppdOpenFile(path_.c_str());
  if (ppd_ == nullptr) {
    int line = 0;
    ppd_status_t status = ppdLastError(&line);
    error_ = std::string(ppdErrorString(status)) + " on line " + std::to_string(line);
    return;
  }
  if (markDefaults) ppdMarkDefaults(ppd_);
}

PpdFixture::~PpdFixture() {
  if (ppd_ != nullptr) ppdClose(ppd_);
  if (!path_.empty()) unlink(path_.c_str());
}

HostFixture::HostFixture(const std::string& ppdText, const char* queue)
    : ppd_(ppdText), host_(new WQHostCallback()) {
  host_->setPPD(ppd_.ppd());
  if (queue != nullptr) {
    CFStringRef name = CFStringCreateWithCString(kCFAllocatorDefault, queue, kCFStringEncodingUTF8);
    host_->setCurrentPrinter(name);
    CFRelease(name);
  }
}

HostFixture::~HostFixture() {
  // Runs before the members are destroyed, so the host is let go while its PPD is still open.
  host_->release();
}

}  // namespace wq::testing
