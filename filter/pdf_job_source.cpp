// Block-cached positioned reads of the job file for qpdf.
#include "pdf_job_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {
// Parsing jumps between an object's place and the cross-reference table; a few blocks of this
// size hold both ends and the stream data being copied.
constexpr qpdf_offset_t kBlockSize = 16 * 1024;
constexpr unsigned kBlocks = 4;
}  // namespace

// A cached block begins at a multiple of kBlockSize. Its buffer is allocated on first use and kept
// when the slot is refilled; size falls below kBlockSize only for the file's last block.
struct PdfJobSource::Block {
  qpdf_offset_t start = -1;  // -1: empty
  qpdf_offset_t size = 0;
  std::unique_ptr<char[]> bytes;
};

PdfJobSource::PdfJobSource(const std::string& path) : path_(path), blocks_(new Block[kBlocks]) {
  fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd_ < 0 || fstat(fd_, &st) != 0) {
    // errno is saved first because close() may change it. The descriptor is closed here since the
    // destructor does not run when a constructor throws.
    const int error = errno;
    if (fd_ >= 0) close(fd_);
    throw std::runtime_error(path + ": " + strerror(error));
  }
  size_ = st.st_size;
}

PdfJobSource::~PdfJobSource() {
  close(fd_);
}

// Rounds offset down to its block, so 40000 looks for the block at 32768. On a miss the slots are
// refilled in turn, whatever was used last, so the returned reference holds only until a later
// call reuses its slot.
const PdfJobSource::Block& PdfJobSource::BlockAt(qpdf_offset_t offset) {
  const qpdf_offset_t start = offset - offset % kBlockSize;
  for (unsigned i = 0; i < kBlocks; ++i)
    if (blocks_[i].start == start) return blocks_[i];
  Block& block = blocks_[next_victim_];
  next_victim_ = (next_victim_ + 1) % kBlocks;
  if (!block.bytes) block.bytes.reset(new char[kBlockSize]);
  // Marked empty before the buffer is overwritten: if the read throws, no later lookup can match a
  // half-filled block.
  block.start = -1;
  qpdf_offset_t got = 0;
  const qpdf_offset_t want = std::min(kBlockSize, size_ - start);
  while (got < want) {
    const ssize_t n =
        pread(fd_, block.bytes.get() + got, static_cast<size_t>(want - got), start + got);
    if (n < 0 && errno == EINTR) continue;
    // Zero bytes before want is reached means the file is now shorter than the size taken at
    // opening; it is reported as EIO.
    if (n <= 0) throw std::runtime_error(path_ + ": read failed: " + strerror(n < 0 ? errno : EIO));
    got += n;
  }
  block.start = start;
  block.size = want;
  return block;
}

// Returns the offset of the first line end and leaves the position after the whole run: from 0 in
// "ab\r\n\r\ncd" it returns 2 and stops at 6. With no line end left, both are size_.
qpdf_offset_t PdfJobSource::findAndSkipNextEOL() {
  if (offset_ < 0) throw std::logic_error("PdfJobSource offset < 0");
  if (offset_ >= size_) {
    last_offset = size_;
    offset_ = size_;
    return size_;
  }
  // The first CR or LF from here, then past every CR and LF that follows it.
  qpdf_offset_t eol = -1;
  while (offset_ < size_) {
    const Block& block = BlockAt(offset_);
    const char* from = block.bytes.get() + (offset_ - block.start);
    const char* end = block.bytes.get() + block.size;
    if (eol < 0) {
      const char* p = from;
      while (p < end && *p != '\r' && *p != '\n') ++p;
      if (p == end) {
        offset_ = block.start + block.size;
        continue;
      }
      eol = block.start + (p - block.bytes.get());
      from = p + 1;
      offset_ = eol + 1;
    }
    const char* p = from;
    while (p < end && (*p == '\r' || *p == '\n')) ++p;
    offset_ = block.start + (p - block.bytes.get());
    // A run that reaches the block's end may go on in the next one, so the loop continues with eol
    // already set and only skips.
    if (p < end) break;
  }
  return eol < 0 ? size_ : eol;
}

std::string const& PdfJobSource::getName() const {
  return path_;
}

qpdf_offset_t PdfJobSource::tell() {
  return offset_;
}

// A position past the end is accepted, and reads there return 0. A negative one is stored before
// the throw, so read() refuses until the position is set again.
void PdfJobSource::seek(qpdf_offset_t offset, int whence) {
  switch (whence) {
    case SEEK_SET:
      offset_ = offset;
      break;
    case SEEK_END:
      offset_ = size_ + offset;
      break;
    case SEEK_CUR:
      offset_ += offset;
      break;
    default:
      throw std::logic_error("PdfJobSource: invalid seek");
  }
  if (offset_ < 0) throw std::runtime_error(path_ + ": seek before beginning of file");
}

void PdfJobSource::rewind() {
  offset_ = 0;
}

size_t PdfJobSource::read(char* buffer, size_t length) {
  if (offset_ < 0) throw std::logic_error("PdfJobSource offset < 0");
  if (offset_ >= size_) {
    last_offset = size_;
    return 0;
  }
  last_offset = offset_;
  size_t done = 0;
  while (done < length && offset_ < size_) {
    const Block& block = BlockAt(offset_);
    const qpdf_offset_t into = offset_ - block.start;
    // A read may span blocks: 10 bytes from 16380 take 4 from the first block and 6 from the
    // second.
    const size_t n = std::min(length - done, static_cast<size_t>(block.size - into));
    memcpy(buffer + done, block.bytes.get() + into, n);
    done += n;
    offset_ += static_cast<qpdf_offset_t>(n);
  }
  return done;
}

// Leaves offset_ and last_offset alone but shares the cache with read(), so it may evict blocks.
bool PdfJobSource::ReadAt(qpdf_offset_t offset, size_t size, unsigned char* out) {
  if (offset < 0 || offset > size_ || static_cast<qpdf_offset_t>(size) > size_ - offset)
    return false;
  while (size > 0) {
    const Block& block = BlockAt(offset);
    const qpdf_offset_t into = offset - block.start;
    const size_t n = std::min(size, static_cast<size_t>(block.size - into));
    memcpy(out, block.bytes.get() + into, n);
    out += n;
    size -= n;
    offset += static_cast<qpdf_offset_t>(n);
  }
  return true;
}

// The character is ignored: only the position steps back, and the next read gives the file's own
// byte.
void PdfJobSource::unreadCh(char) {
  if (offset_ > 0) --offset_;
}
