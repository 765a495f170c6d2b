// libFuzzer target over the filter's streaming pass. The first input byte picks the reader's
// block size; the rest is the job. The pass must never crash and must write exactly what a
// plain piece-by-piece pass over the stream line reader writes, in which only rectangle lines
// may change and every other piece comes out byte for byte.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "border_pass.h"
#include "border_rules.h"
#include "psgets.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  fprintf(stderr, "property violated: %s\n", what);
  abort();
}

int FdWith(const uint8_t* data, size_t size) {
  const int fd = memfd_create("fuzz", 0);
  if (fd < 0) abort();
  for (size_t done = 0; done < size;) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) abort();
    done += static_cast<size_t>(n);
  }
  lseek(fd, 0, SEEK_SET);
  return fd;
}

std::string ReadBack(int fd) {
  std::string out;
  lseek(fd, 0, SEEK_SET);
  char block[65536];
  for (ssize_t n; (n = read(fd, block, sizeof block)) > 0;)
    out.append(block, static_cast<size_t>(n));
  return out;
}

// The pass written the plain way, with the property checked piece by piece.
std::string ReferencePass(const uint8_t* data, size_t size) {
  std::string out;
  if (size == 0) return out;
  FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (in == nullptr) abort();
  char line[1024];
  int length = sizeof line;
  BorderScale scale;
  char rewritten[kRewriteCapacity];
  if (psgets(line, &length, in) != nullptr) out.append(line, static_cast<size_t>(length));
  for (length = sizeof line; psgets(line, &length, in) != nullptr; length = sizeof line) {
    const size_t n = ApplyBorderRules(line, static_cast<size_t>(length), &scale, rewritten);
    if (n == 0) {
      out.append(line, static_cast<size_t>(length));
      continue;
    }
    const std::string_view piece(line, static_cast<size_t>(length));
    const std::string_view text(rewritten, n);
    if (piece.find("ESPrs") == std::string_view::npos) Fail("a non-rectangle line changed");
    if (text.size() < 8 || text.substr(text.size() - 8) != " ESPrs\r\n") Fail("bad rewrite");
    if (text.find("nan") != std::string_view::npos || text.find("inf") != std::string_view::npos) {
      Fail("non-finite number written");
    }
    out.append(text);
  }
  fclose(in);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t block = 1 + data[0] * 8;
  ++data;
  --size;
  const int in = FdWith(data, size);
  const int out = memfd_create("fuzz-out", 0);
  const PassResult result = RunBorderPass(in, out, block);
  const std::string got = ReadBack(out);
  close(in);
  close(out);
  if (size == 0) {
    if (result != PassResult::kEmptyJob || !got.empty()) Fail("empty job");
    return 0;
  }
  if (result != PassResult::kDone) Fail("pass failed");
  if (got != ReferencePass(data, size)) Fail("pass differs from the piece-by-piece pass");
  return 0;
}
