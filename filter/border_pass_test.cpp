// Tests of the whole streaming pass: byte-for-byte copy, the first line, scale tracking.
#include "border_pass.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "border_rules.h"
#include "fd_test_util.h"
#include "psgets.h"

namespace {

struct PassOutput {
  PassResult result;
  std::string bytes;
};

// Runs the pass over in-memory files and returns its result with all the bytes written. A small
// `block` makes lines straddle several reads, which must not show in the output.
PassOutput Pass(const std::string& input, size_t block = 128 * 1024) {
  const int in = MemoryFd(input);
  const int out = MemoryFd("");
  PassOutput run{RunBorderPass(in, out, block), ""};
  run.bytes = ReadAllFd(out);
  close(in);
  close(out);
  return run;
}

}  // namespace

TEST(BorderPass, CopiesJobsWithoutBorderLinesByteForByte) {
  // Mixes the three line ends, a last line without one, zero and high bytes, and a line longer
  // than one piece. The last job has "scale" inside "scalefont" and "translate" on separate lines,
  // so neither completes a scale line.
  const std::string jobs[] = {
      "%!PS\nline\n",
      "%!PS\r\nline\r\nlast without end",
      "%!PS\rline\rline\r",
      std::string("%!PS\n\0\0binary\xff\x80\n", 15),
      "%!PS\n" + std::string(5000, 'x') + "\n",
      "%!PS\n/Helvetica findfont 12 scalefont setfont\n1 2 translate\n",
  };
  for (const std::string& job : jobs) {
    for (size_t block : {3, 1024, 128 * 1024}) {
      const PassOutput run = Pass(job, block);
      EXPECT_EQ(run.result, PassResult::kDone);
      EXPECT_EQ(run.bytes, job) << "block " << block;
    }
  }
}

TEST(BorderPass, InsetsBordersWithTheLastScaleAndLeavesTheFirstLine) {
  // Each border moves in by 1/scale. At the starting scale 1 that is 1 point: 10+1=11, 20+1=21,
  // 100-2=98, 50-2=48. At 0.5 it is 2 points and at 0.25 it is 4. A scale of 0 has no inverse, so
  // the border after it stays as it was. The comment line is kept because it contains "Stroke".
  const std::string job =
      "10 20 100 50 ESPrs\n"  // first line: never examined
      "% x y w h ESPrs - Stroke a rectangle.\n"
      "10 20 100 50 ESPrs\n"
      "0 0 translate 0.5 0.5 scale\n"
      "10 20 100 50 ESPrs\r\n"
      "1 2 translate 0 0 scale\n"
      "10 20 100 50 ESPrs\n"
      "1 2 translate 0.25 0.25 scale\n"
      "  10 20 100 50 ESPrs grestore\n";
  // A rewritten line ends in CR LF whatever line end the input had; copied lines keep their own.
  const std::string expected =
      "10 20 100 50 ESPrs\n"
      "% x y w h ESPrs - Stroke a rectangle.\n"
      "11.00 21.00 98.00 48.00 ESPrs\r\n"
      "0 0 translate 0.5 0.5 scale\n"
      "12.00 22.00 96.00 46.00 ESPrs\r\n"
      "1 2 translate 0 0 scale\n"
      "10 20 100 50 ESPrs\n"
      "1 2 translate 0.25 0.25 scale\n"
      "14.00 24.00 92.00 42.00 ESPrs\r\n";
  // With a block of 1 every line is spread over many reads.
  for (size_t block : {1, 16, 128 * 1024}) EXPECT_EQ(Pass(job, block).bytes, expected);
}

TEST(BorderPass, JudgesLongLinesPieceByPiece) {
  // The rectangle starts the second 1023-byte piece of a long line, so that piece alone matches;
  // one behind other text in its piece does not.
  const std::string head(1023, ' ');
  // The last line is 1000 + 15 = 1015 bytes and so fits in one piece. It contains "ESPrs", but the
  // text does not begin with four numbers, so it is copied.
  const std::string job =
      "%!PS\n" + head + "10 20 100 50 ESPrs\n" + std::string(1000, 'y') + " 1 1 5 5 ESPrs\n";
  const std::string expected = "%!PS\n" + head + "11.00 21.00 98.00 48.00 ESPrs\r\n" +
                               std::string(1000, 'y') + " 1 1 5 5 ESPrs\n";
  for (size_t block : {5, 128 * 1024}) EXPECT_EQ(Pass(job, block).bytes, expected);
}

TEST(BorderPass, ReportsAnEmptyJobAndWritesNothing) {
  const PassOutput run = Pass("");
  EXPECT_EQ(run.result, PassResult::kEmptyJob);
  EXPECT_EQ(run.bytes, "");
}

TEST(BorderPass, ReportsReadAndWriteFailures) {
  const int out = MemoryFd("");
  // A descriptor of -1 makes the very first read fail, before any output exists.
  EXPECT_EQ(RunBorderPass(-1, out), PassResult::kReadFailed);
  close(out);
  const int in = MemoryFd("%!PS\nline\n");
  // Writing to a descriptor opened for reading fails. If that happens in the flush before a read,
  // the reader reports an error too, and the pass must still answer kWriteFailed and not
  // kReadFailed.
  const int read_only = open("/dev/null", O_RDONLY);
  EXPECT_EQ(RunBorderPass(in, read_only), PassResult::kWriteFailed);
  close(in);
  close(read_only);
}

namespace {

// The two rules as they read with the formatted-input and -output functions alone, over the
// stream line reader's pieces: the yardstick for every shortcut of the pass.
std::string FormattedRulesPass(const std::string& job) {
  std::string out;
  // fmemopen takes a non-const pointer; the stream is opened for reading only, so the job is not
  // changed.
  FILE* in = fmemopen(const_cast<char*>(job.data()), job.size(), "rb");
  char line[kMaxPiece + 1];
  // Goes into psgets as the room in `line` and comes back as the piece's length, so it must be
  // reset before each call. Taking the length from it, not from a zero byte, keeps zero bytes in
  // the copied piece.
  int length = sizeof line;
  float scale = 1.0f;
  bool first = true;
  for (; psgets(line, &length, in) != nullptr; length = sizeof line) {
    const std::string piece(line, static_cast<size_t>(length));
    auto has = [&piece](const char* word) { return piece.find(word) != std::string::npos; };
    if (first) {
      first = false;
      out += piece;
      continue;
    }
    float tx, ty, sx, sy;
    // Three numbers are enough, since the third is the scale that counts. sscanf's count cannot
    // tell whether the closing "scale" matched, so the word is searched for separately.
    if (has("translate") && has("scale") &&
        sscanf(line, "%f %f translate %f %f scale", &tx, &ty, &sx, &sy) >= 3) {
      scale = sx;
    }
    float x, y, w, h;
    char text[kRewriteCapacity];
    int written = 0;
    // Runs after the scale rule on the same piece, in the order of ApplyBorderRules. The count of
    // 4 is tested before w and h are read, because they are unset after a shorter match.
    if (has("ESPrs") && !has("Stroke") && !has("rectstroke") && std::isfinite(scale) &&
        scale != 0.0f && sscanf(line, "%f %f %f %f ESPrs", &x, &y, &w, &h) == 4 && w != 0.0f &&
        h != 0.0f) {
      const float d = 1.0f / scale;
      const float v[4] = {x + d, y + d, w - 2 * d, h - 2 * d};
      // If a result overflows to infinity, `written` stays 0 and the piece is copied unchanged.
      if (std::all_of(v, v + 4, [](float f) { return std::isfinite(f); })) {
        written =
            snprintf(text, sizeof text, "%.2f %.2f %.2f %.2f ESPrs\r\n", v[0], v[1], v[2], v[3]);
      }
    }
    out += written > 0 ? std::string(text, static_cast<size_t>(written)) : piece;
  }
  fclose(in);
  return out;
}

// Sheets of text in which many lines mention "translate" (some "scale" too) without being scale
// lines; runs of border lines under changing scales; border lines between comments, which
// queue more spans than copies.
std::string ProseAndDenseJob() {
  std::string job = "%!PS-Adobe-3.0\n";
  // Each page sets the scale to 0.480, an inset of about 2.083, so its border becomes "6.78 6.78
  // 581.43 828.43 ESPrs".
  for (int page = 0; page < 200; ++page) {
    job +=
        "gsave\n12 12 translate\n0.0 411.5 translate 0.480 0.480 scale\n"
        "4.7 4.7 585.6 832.6 ESPrs\n/Times-Roman findfont 11 scalefont setfont\n";
    for (int line = 0; line < 40; ++line) {
      job += "72 " + std::to_string(760 - line * 12) + " moveto (";
      // These lines start like "72 760 moveto (", so the scale pattern reads two numbers and stops
      // at "moveto". They must leave the scale alone even when they hold both "translate" and
      // "scale".
      job += line % 6 == 0   ? "Translators translate; figures scale with the page"
             : line % 2 == 0 ? "We translate the minutes into French"
                             : "The quick brown fox jumps over the lazy dog";
      job += ") show\n";
    }
  }
  // Every tenth round changes the scale, from 0.250 up to 0.740, which are insets of 4 down to
  // about 1.35. With k = 0 the border "0.0 -0 585.6 832.25" becomes "4.00 4.00 577.60 824.25".
  for (int k = 0; k < 3000; ++k) {
    if (k % 10 == 0) {
      job += std::to_string(k % 300) + ".5 0 translate 0." + std::to_string(250 + k % 500) +
             " 1 scale\n";
    }
    job += std::to_string((k * 37) % 500) + "." + std::to_string(k % 10) + " -" +
           std::to_string((k * 53) % 800) + " " + std::to_string(585 - k % 90) + ".6 " +
           std::to_string(832 - k % 70) + ".25 ESPrs\n";
  }
  // The scale is still 0.740 from the loop above. Small widths turn negative and are written all
  // the same: with k = 0, "0.5 0 0.75 5" becomes "1.85 1.35 -1.95 2.30".
  for (int k = 0; k < 4000; ++k) {
    job += "%% comment " + std::to_string(k) + "\n";
    job += std::to_string(k % 7) + ".5 " + std::to_string((k * 13) % 100000) + " " +
           std::to_string((k * 7) % 1000000) + ".75 " + std::to_string(5 + k % 3) + " ESPrs\n";
  }
  return job;
}

}  // namespace

TEST(BorderPass, WritesWhatTheFormattedRulesWriteOnProseAndDenseJobs) {
  const std::string job = ProseAndDenseJob();
  const std::string expected = FormattedRulesPass(job);
  // Makes sure the rules changed something; if they matched nothing, the comparison below would
  // only prove plain copying.
  ASSERT_NE(expected, job);
  for (size_t block : {4096, 64 * 1024, 1024 * 1024}) {
    const PassOutput run = Pass(job, block);
    EXPECT_EQ(run.result, PassResult::kDone);
    // Compared as a bool, so a failure prints the block size and not two jobs of many thousand
    // lines.
    EXPECT_TRUE(run.bytes == expected) << "block " << block;
  }
}
