// Tests of the stream line reader: line ends, the CR pushback and long lines.
#include "psgets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> PiecesOf(const std::string& input) {
  std::vector<std::string> pieces;
  FILE* stream = fmemopen(const_cast<char*>(input.data()), input.size(), "rb");
  // fmemopen may refuse a size of zero, so empty input is read from /dev/null instead.
  if (input.empty()) stream = fopen("/dev/null", "rb");
  char buffer[1024];
  for (;;) {
    // Set afresh each round: psgets overwrites it with the count stored, so after "a\n" the next
    // call would see a capacity of 2 and give a single byte.
    int length = sizeof buffer;
    if (psgets(buffer, &length, stream) == nullptr) break;
    EXPECT_EQ(buffer[length], '\0');
    // Built from the length, not the terminator, so zero bytes inside a line stay in the piece.
    pieces.emplace_back(buffer, static_cast<size_t>(length));
  }
  fclose(stream);
  return pieces;
}

using Pieces = std::vector<std::string>;
// Leaves one free place of the 1023 that psgets can fill in a 1024-byte buffer.
const std::string x1022(1022, 'x');

}  // namespace

TEST(Psgets, SplitsAtEachKindOfLineEnd) {
  EXPECT_EQ(PiecesOf("a\nb\n"), (Pieces{"a\n", "b\n"}));
  EXPECT_EQ(PiecesOf("a\r\nb\r\n"), (Pieces{"a\r\n", "b\r\n"}));
  EXPECT_EQ(PiecesOf("a\rb\r"), (Pieces{"a\r", "b\r"}));
  EXPECT_EQ(PiecesOf("a\r\rb"), (Pieces{"a\r", "\r", "b"}));
  EXPECT_EQ(PiecesOf("\n\n"), (Pieces{"\n", "\n"}));
  EXPECT_EQ(PiecesOf("no end"), (Pieces{"no end"}));
  EXPECT_EQ(PiecesOf(""), Pieces{});
}

TEST(Psgets, KeepsZeroBytesInsideALine) {
  // The length is given because the literal alone would end at its first zero byte.
  const std::string line("a\0b\0\n", 5);
  EXPECT_EQ(PiecesOf(line + "c"), (Pieces{line, "c"}));
}

TEST(Psgets, CrInTheLastPlacePushesItsLfBackAsALineOfItsOwn) {
  EXPECT_EQ(PiecesOf(x1022 + "\r\ny"), (Pieces{x1022 + "\r", "\n", "y"}));
  EXPECT_EQ(PiecesOf(x1022 + "\rz"), (Pieces{x1022 + "\r", "z"}));
  EXPECT_EQ(PiecesOf(x1022 + "\r"), (Pieces{x1022 + "\r"}));
  // One place earlier, CR LF fits whole.
  const std::string x1021(1021, 'x');
  EXPECT_EQ(PiecesOf(x1021 + "\r\n"), (Pieces{x1021 + "\r\n"}));
}

TEST(Psgets, CutsLongLinesIntoPiecesOf1023Bytes) {
  // Line lengths with the LF counted.
  EXPECT_EQ(PiecesOf(std::string(1022, 'a') + "\n"), (Pieces{std::string(1022, 'a') + "\n"}));
  EXPECT_EQ(PiecesOf(std::string(1023, 'a') + "\n"), (Pieces{std::string(1023, 'a'), "\n"}));
  // 5000 bytes with the LF: four pieces take 4 * 1023 = 4092, leaving 907 letters and the LF for
  // the fifth.
  const Pieces long_line = PiecesOf(std::string(4999, 'a') + "\nnext");
  ASSERT_EQ(long_line.size(), 6u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(long_line[i], std::string(1023, 'a'));
  EXPECT_EQ(long_line[4], std::string(4999 - 4 * 1023, 'a') + "\n");
  EXPECT_EQ(long_line[5], "next");
}
