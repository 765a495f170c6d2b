// The job file as qpdf reads it: positioned reads through a small cache of file blocks, so that
// the many short seeks and reads of parsing cost neither a system call each nor memory that
// grows with the job.
#pragma once

#include <memory>
#include <qpdf/InputSource.hh>
#include <string>

class PdfJobSource : public InputSource {
 public:
  // Opens the file at path; throws std::runtime_error when it cannot.
  explicit PdfJobSource(const std::string& path);
  ~PdfJobSource() override;
  PdfJobSource(const PdfJobSource&) = delete;
  PdfJobSource& operator=(const PdfJobSource&) = delete;

  // The InputSource contract, with the semantics of qpdf's in-memory source.
  qpdf_offset_t findAndSkipNextEOL() override;
  std::string const& getName() const override;
  qpdf_offset_t tell() override;
  void seek(qpdf_offset_t offset, int whence) override;
  void rewind() override;
  size_t read(char* buffer, size_t length) override;
  void unreadCh(char ch) override;

  // Copies `size` bytes at `offset` to `out` without moving the read position; false when they
  // run past the end of the file. Throws as read() does when the file cannot be read.
  bool ReadAt(qpdf_offset_t offset, size_t size, unsigned char* out);

 private:
  struct Block;
  // The cached block holding offset (below size_), read in when missing.
  const Block& BlockAt(qpdf_offset_t offset);

  std::string path_;
  int fd_ = -1;
  qpdf_offset_t size_ = 0;
  qpdf_offset_t offset_ = 0;
  std::unique_ptr<Block[]> blocks_;
  unsigned next_victim_ = 0;
};
