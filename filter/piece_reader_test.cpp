// Tests that the block reader hands out exactly the pieces of the stream line reader, at every
// block size, and that its skip never passes over a piece that could be a border line.
#include "piece_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "fd_test_util.h"
#include "psgets.h"

namespace {

std::vector<std::string> ReferencePieces(const std::string& input) {
  std::vector<std::string> pieces;
  if (input.empty()) return pieces;
  FILE* stream = fmemopen(const_cast<char*>(input.data()), input.size(), "rb");
  char buffer[1024];
  for (int length = sizeof buffer; psgets(buffer, &length, stream); length = sizeof buffer) {
    pieces.emplace_back(buffer, static_cast<size_t>(length));
  }
  fclose(stream);
  return pieces;
}

// Reads input through the block reader. With skip, the pass's pattern is followed: after the
// first piece, each plain span and then one piece. Every span must be a run of whole reference
// pieces none of which could be a border line, and every piece the next reference piece.
std::vector<std::string> ReadAll(const std::string& input, size_t block_size, bool skip) {
  const std::vector<std::string> expected = ReferencePieces(input);
  std::vector<std::string> pieces;
  size_t next = 0;
  const int fd = MemoryFd(input);
  PieceReader reader(fd, block_size);
  std::string_view piece;
  for (bool first = true;; first = false) {
    if (skip && !first) {
      std::string_view plain = reader.SkipPlainPieces();
      while (!plain.empty()) {
        if (next >= expected.size() || plain.substr(0, expected[next].size()) != expected[next]) {
          ADD_FAILURE() << "skipped span does not end on a piece boundary";
          close(fd);
          return pieces;
        }
        EXPECT_FALSE(MayBeBorderLine(expected[next].data(), expected[next].size()));
        pieces.push_back(expected[next]);
        plain.remove_prefix(expected[next++].size());
      }
    }
    const PieceReader::Status status = reader.Next(&piece);
    EXPECT_NE(status, PieceReader::Status::kError);
    if (status != PieceReader::Status::kPiece) break;
    pieces.emplace_back(piece);
    ++next;
  }
  close(fd);
  return pieces;
}

std::vector<std::string> Inputs() {
  std::vector<std::string> inputs = {
      "",
      "a\nb\n",
      "a\r\nb\r\nc",
      "a\rb\rc\r",
      std::string("zero\0byte\n", 10),
      std::string(1022, 'x') + "\r\ny",
      std::string(1022, 'x') + "\rz",
      std::string(1022, 'x') + "\r",
      std::string(1021, 'x') + "\r\n",
      std::string(1023, 'x') + "\n",
      std::string(1024, 'x') + "\n",
      std::string(4999, 'x') + "\r\nend",
  };
  // Random jobs from tokens rich in line ends and in the words the skip looks for.
  std::mt19937 rng(7);
  const std::string tokens[] = {"\r",
                                "\n",
                                "\r\n",
                                "a",
                                " ",
                                "ESPrs",
                                "translate",
                                "scale",
                                "1 2 3 4 ESPrs",
                                std::string(1, '\0')};
  for (int i = 0; i < 40; ++i) {
    std::string s;
    const size_t n = rng() % 3000;
    for (size_t j = 0; j < n; ++j) {
      // Long runs now and then, so that lines pass the 1023-byte cut.
      if (rng() % 300 == 0) s.append(1000 + rng() % 100, 'q');
      s += tokens[rng() % std::size(tokens)];
    }
    inputs.push_back(s);
  }
  return inputs;
}

}  // namespace

TEST(PieceReader, AgreesWithTheStreamLineReaderAtEveryBlockSize) {
  for (const std::string& input : Inputs()) {
    const std::vector<std::string> expected = ReferencePieces(input);
    for (bool skip : {false, true}) {
      for (size_t block : {1, 2, 7, 1023, 1024, 4096, 128 * 1024}) {
        EXPECT_EQ(ReadAll(input, block, skip), expected)
            << "block " << block << (skip ? " with skip" : "") << ", input of " << input.size()
            << " bytes";
      }
    }
  }
}

TEST(PieceReader, ReportsAReadError) {
  PieceReader reader(-1, 64);
  std::string_view piece;
  EXPECT_EQ(reader.Next(&piece), PieceReader::Status::kError);
}

TEST(PieceReader, SkipStopsAtAWordWhereverItLiesInTheBlock) {
  // The skip scans in vector blocks; a word must be found at any offset from a block's start,
  // including one that straddles two blocks.
  for (const std::string word : {"ESPrs", "translate"}) {
    for (size_t offset = 0; offset < 160; ++offset) {
      const std::string input = "%!PS\n" + std::string(200, 'p') + "\n" + std::string(offset, 'q') +
                                word + std::string(300, 'r') + "\n" + std::string(400, 's') + "\n";
      EXPECT_EQ(ReadAll(input, 128 * 1024, true), ReferencePieces(input))
          << word << " at " << offset;
    }
  }
}
