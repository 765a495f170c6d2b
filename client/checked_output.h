// The program's standard output as a stream that remembers why a write failed: a full disk, a
// file-size limit or a closed pipe must be a failure the user sees, with the system's reason,
// never a silent exit 0.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace wqclient {

// A buffered stream buffer over a file descriptor. After the first failed write it writes
// nothing more and keeps that write's errno.
class CheckedOutputBuffer : public std::streambuf {
 public:
  explicit CheckedOutputBuffer(int fd);
  ~CheckedOutputBuffer() override;
  CheckedOutputBuffer(const CheckedOutputBuffer&) = delete;
  CheckedOutputBuffer& operator=(const CheckedOutputBuffer&) = delete;

  // The errno of the first failed write; 0 while every write has succeeded.
  int failure() const { return failure_; }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool drain();

  int fd_;
  int failure_ = 0;
  std::vector<char> buffer_;
};

// Flushes `out`. False, with *error set to the system's reason ("No space left on device"),
// when that or any earlier write to it failed.
bool flushOutput(std::ostream& out, std::string* error);

}  // namespace wqclient
