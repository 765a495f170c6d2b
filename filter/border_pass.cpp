// The streaming border pass: block reader, line rules and buffered output.
#include "border_pass.h"

#include <cerrno>
#include <string_view>

#include "border_rules.h"
#include "output_buffer.h"
#include "piece_reader.h"

PassResult RunBorderPass(int in_fd, int out_fd, size_t block_size) {
  // Output points into the reader's buffer, so it is written out before each new read.
  OutputBuffer output(out_fd);
  bool write_failed = false;
  PieceReader reader(in_fd, block_size, [&] {
    write_failed = !output.Flush();
    return !write_failed;
  });
  std::string_view piece;

  switch (reader.Next(&piece)) {
    case PieceReader::Status::kEnd:
      return PassResult::kEmptyJob;
    case PieceReader::Status::kError:
      return write_failed ? PassResult::kWriteFailed : PassResult::kReadFailed;
    case PieceReader::Status::kPiece:
      break;
  }
  if (!output.Append(piece)) return PassResult::kWriteFailed;

  BorderScale scale;
  for (;;) {
    if (!output.Append(reader.SkipPlainPieces())) return PassResult::kWriteFailed;
    const PieceReader::Status status = reader.Next(&piece);
    if (status == PieceReader::Status::kEnd) break;
    if (status == PieceReader::Status::kError) {
      if (write_failed) return PassResult::kWriteFailed;
      // Keep what was already filtered: the spooler gets every byte before the failure.
      const int read_errno = errno;
      output.Flush();
      errno = read_errno;
      return PassResult::kReadFailed;
    }
    // A rewritten line is written straight into the output's own room.
    char* rewritten = output.ReserveCopy(kRewriteCapacity);
    if (rewritten == nullptr) return PassResult::kWriteFailed;
    const size_t size = ApplyBorderRules(piece.data(), piece.size(), &scale, rewritten);
    if (!(size ? output.CommitCopy(size) : output.Append(piece))) return PassResult::kWriteFailed;
  }
  return output.Flush() ? PassResult::kDone : PassResult::kWriteFailed;
}
