// Block reader over a file descriptor that hands out exactly the pieces psgets() would, without
// copying, and can skip cheaply over pieces that cannot be border lines.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

#include "border_rules.h"
#include "pipe_gather.h"

class PieceReader {
 public:
  enum class Status { kPiece, kEnd, kError };

  // Reads fd in blocks of block_size bytes; the buffer also keeps room for one unfinished piece.
  // before_refill, when given, runs before the buffer's bytes move for a new read: views handed
  // out so far stay valid until then. Its false result ends the read with kError.
  explicit PieceReader(int fd, size_t block_size = 64 * 1024,
                       std::function<bool()> before_refill = nullptr);

  // The next piece: a line with its line end, or up to kMaxPiece bytes of a longer line. The
  // view stays valid until the next call. kEnd at end of input, kError when a read fails
  // (errno tells why).
  Status Next(std::string_view* piece);

  // Whole pieces from the current position that can hold neither "ESPrs" nor "translate", as one
  // span of the buffer (possibly empty); the position moves past them. The span stays valid until
  // the next call. Never reads from the descriptor.
  std::string_view SkipPlainPieces();

 private:
  // Length of the complete piece at begin_, or 0 when more input is needed to know it.
  size_t CompletePieceSize() const;
  // Moves the unread bytes to the front and reads more; false on a read error.
  bool Refill();
  // First "ESPrs" or "translate" starting at or after from, wholly before end_; cached.
  const char* FindBorderWord(const char* from);
  const char* PieceStartOf(const char* target) const;

  int fd_;
  size_t block_size_;
  std::function<bool()> before_refill_;
  PipeGather gather_;
  std::unique_ptr<char[]> buffer_;
  const char* begin_;
  const char* end_;
  bool at_end_ = false;
  // Where the last search from search_from_ found a word (null: none before end_).
  const char* search_from_ = nullptr;
  const char* search_found_ = nullptr;
  // The size of the complete piece at known_piece_at_, when that is begin_ (null: none known).
  const char* known_piece_at_ = nullptr;
  size_t known_piece_size_ = 0;
};
