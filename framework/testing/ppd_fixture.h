// Test fixtures: a PPD opened with libcups from text written for the case, and a print-dialog
// host around it.
#pragma once

#include <cups/ppd.h>

#include <string>

#include "platform/host.h"

namespace wq::testing {

// The header every fixture PPD needs before its options (FormatVersion, product names, ...).
std::string ppdHeader();

// Writes `text` to a temporary file and opens it; defaults are marked. The PPD is closed and
// the file removed when the fixture goes. ppd() is null (and error() says why) when the text
// does not parse.
class PpdFixture {
 public:
  explicit PpdFixture(const std::string& text, bool markDefaults = true);
  ~PpdFixture();
  PpdFixture(const PpdFixture&) = delete;
  PpdFixture& operator=(const PpdFixture&) = delete;

  ppd_file_t* ppd() const { return ppd_; }
  const std::string& path() const { return path_; }
  const std::string& error() const { return error_; }

 private:
  std::string path_;
  std::string error_;
  ppd_file_t* ppd_ = nullptr;
};

// A PPD fixture plus a host whose current printer is `queue` (null: none).
class HostFixture {
 public:
  explicit HostFixture(const std::string& ppdText, const char* queue = "Office");
  ~HostFixture();
  HostFixture(const HostFixture&) = delete;
  HostFixture& operator=(const HostFixture&) = delete;

  ppd_file_t* ppd() const { return ppd_.ppd(); }
  WQHostCallback* host() const { return host_; }
  PMPrintSettings settings() const { return host_->printSettings(); }
  PMPrintSession session() const { return host_->printSession(); }

 private:
  PpdFixture ppd_;
  WQHostCallback* host_;
};

}  // namespace wq::testing
