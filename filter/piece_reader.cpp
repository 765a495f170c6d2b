// Block reader with psgets() piece semantics.
//
// A piece ends after LF, after CR LF, after a CR followed by any other byte, or at end of input;
// a line longer than kMaxPiece bytes (its line end included) is cut every kMaxPiece bytes from
// its start. That cut also covers the CR that takes the last free place: its LF then comes as a
// piece of its own.
#include "piece_reader.h"

#include <unistd.h>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {
// Piece starts are found by looking back for line ends, so a needle that may begin within the
// last few bytes of the buffer is left for the next block.
constexpr size_t kLongestNeedle = 9;

// The two words a border line must hold, and a rare pair of adjacent letters in each that the
// scan looks for first: "ES" at the start of "ESPrs", "sl" four bytes into "translate".
constexpr char kRectWord[] = "ESPrs";
constexpr char kScaleWord[] = "translate";
constexpr size_t kScalePairOffset = 4;

// Checks a candidate pair at p; returns where its word starts, or null.
const char* WordAt(const char* p, const char* from, const char* end) {
  if (p[0] == 'E') {
    if (static_cast<size_t>(end - p) >= 5 && memcmp(p, kRectWord, 5) == 0) return p;
    return nullptr;
  }
  const char* start = p - kScalePairOffset;
  if (start >= from && static_cast<size_t>(end - start) >= 9 && memcmp(start, kScaleWord, 9) == 0) {
    return start;
  }
  return nullptr;
}

// Where a candidate's word starts, for the first candidate in mask (bit i: a pair at p + i)
// that begins a word; null when none does.
template <typename Mask>
const char* FirstWordIn(Mask mask, const char* p, const char* from, const char* end) {
  for (; mask != 0; mask &= mask - 1) {
    if (const char* word = WordAt(p + __builtin_ctzll(mask), from, end)) return word;
  }
  return nullptr;
}

#if defined(__x86_64__)
// Bit i set: a candidate pair starts at at + i, for i below 32.
__attribute__((target("avx2"))) inline uint32_t PairMaskAvx2(const char* at) {
  const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
  const __m256i hits =
      _mm256_or_si256(_mm256_and_si256(_mm256_cmpeq_epi8(a, _mm256_set1_epi8('E')),
                                       _mm256_cmpeq_epi8(b, _mm256_set1_epi8('S'))),
                      _mm256_and_si256(_mm256_cmpeq_epi8(a, _mm256_set1_epi8('s')),
                                       _mm256_cmpeq_epi8(b, _mm256_set1_epi8('l'))));
  return static_cast<uint32_t>(_mm256_movemask_epi8(hits));
}

// Scans 64 bytes a step with 256-bit compares from from on; returns the first word, or null
// with *rest set to where the blocks ended.
__attribute__((target("avx2"))) const char* ScanBlocksAvx2(const char* from, const char* end,
                                                           const char** rest) {
  const char* p = from;
  while (end - p >= 65) {
    const uint64_t mask = PairMaskAvx2(p) | static_cast<uint64_t>(PairMaskAvx2(p + 32)) << 32;
    if (mask != 0) {
      if (const char* word = FirstWordIn(mask, p, from, end)) return word;
    }
    p += 64;
  }
  *rest = p;
  return nullptr;
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

const char* ScanForWord(const char* from, const char* end) {
  const char* p = from;
#if defined(__x86_64__)
  if (HasAvx2()) {
    if (const char* word = ScanBlocksAvx2(from, end, &p)) return word;
  }
#endif
#if defined(__SSE2__)
  const __m128i e = _mm_set1_epi8('E'), s_upper = _mm_set1_epi8('S');
  const __m128i s = _mm_set1_epi8('s'), l = _mm_set1_epi8('l');
  while (end - p >= 17) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    const __m128i hits =
        _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(a, e), _mm_cmpeq_epi8(b, s_upper)),
                     _mm_and_si128(_mm_cmpeq_epi8(a, s), _mm_cmpeq_epi8(b, l)));
    if (const char* word =
            FirstWordIn(static_cast<unsigned>(_mm_movemask_epi8(hits)), p, from, end)) {
      return word;
    }
    p += 16;
  }
#endif
  for (; end - p >= 2; ++p) {
    if ((p[0] == 'E' && p[1] == 'S') || (p[0] == 's' && p[1] == 'l')) {
      if (const char* word = WordAt(p, from, end)) return word;
    }
  }
  return nullptr;
}

// Whether the piece ends in "ESPrs", blanks and its line end, as a border line does: then it holds
// the word without a scan.
bool EndsInRectangleWord(const char* from, const char* to) {
  if (to > from && to[-1] == '\n') --to;
  if (to > from && to[-1] == '\r') --to;
  while (to > from && (to[-1] == ' ' || to[-1] == '\t')) --to;
  return to - from >= 5 && memcmp(to - 5, kRectWord, 5) == 0;
}

const char* LastLineEnd(const char* from, const char* to) {
  const char* lf = static_cast<const char*>(memrchr(from, '\n', static_cast<size_t>(to - from)));
  // A CR can end the line only after the last LF.
  const char* cr_from = lf ? lf + 1 : from;
  const char* cr =
      static_cast<const char*>(memrchr(cr_from, '\r', static_cast<size_t>(to - cr_from)));
  return cr ? cr : lf;
}
}  // namespace

PieceReader::PieceReader(int fd, size_t block_size, std::function<bool()> before_refill)
    : fd_(fd),
      block_size_(std::max<size_t>(block_size, 1)),
      before_refill_(std::move(before_refill)),
      gather_(fd),
      buffer_(new char[block_size_ + kMaxPiece + 1]),
      begin_(buffer_.get()),
      end_(buffer_.get()) {}

size_t PieceReader::CompletePieceSize() const {
  const size_t available = static_cast<size_t>(end_ - begin_);
  const size_t window = std::min(available, kMaxPiece);
  const char* lf = static_cast<const char*>(memchr(begin_, '\n', window));
  const size_t cr_window = lf ? static_cast<size_t>(lf - begin_) : window;
  const char* cr = static_cast<const char*>(memchr(begin_, '\r', cr_window));
  if (cr != nullptr) {
    const size_t at = static_cast<size_t>(cr - begin_);
    if (at + 1 == kMaxPiece) return kMaxPiece;  // CR in the last place: its LF comes alone
    if (at + 1 < available) return at + (cr[1] == '\n' ? 2 : 1);
    return at_end_ ? at + 1 : 0;  // the byte after the CR decides
  }
  if (lf != nullptr) return static_cast<size_t>(lf - begin_) + 1;
  if (window == kMaxPiece) return kMaxPiece;
  return at_end_ ? available : 0;
}

bool PieceReader::Refill() {
  if (before_refill_ && !before_refill_()) return false;
  char* base = buffer_.get();
  const size_t kept = static_cast<size_t>(end_ - begin_);
  if (begin_ != base) memmove(base, begin_, kept);
  begin_ = base;
  end_ = base + kept;
  search_from_ = search_found_ = nullptr;
  known_piece_at_ = nullptr;
  const size_t room = block_size_ + kMaxPiece + 1 - kept;
  gather_.BeforeRead();
  for (;;) {
    const ssize_t got = read(fd_, base + kept, room);
    gather_.AfterRead(got, room);
    if (got > 0) {
      end_ += got;
      return true;
    }
    if (got == 0) {
      at_end_ = true;
      return true;
    }
    if (errno != EINTR) return false;
  }
}

PieceReader::Status PieceReader::Next(std::string_view* piece) {
  for (;;) {
    if (begin_ == end_ && at_end_) return Status::kEnd;
    const size_t size = known_piece_at_ == begin_ ? known_piece_size_ : CompletePieceSize();
    if (size != 0) {
      *piece = std::string_view(begin_, size);
      begin_ += size;
      return Status::kPiece;
    }
    if (!Refill()) return Status::kError;
  }
}

const char* PieceReader::FindBorderWord(const char* from) {
  if (search_from_ == nullptr || search_from_ > from ||
      (search_found_ != nullptr && search_found_ < from)) {
    search_from_ = from;
    search_found_ = ScanForWord(from, end_);
  }
  return search_found_;
}

const char* PieceReader::PieceStartOf(const char* target) const {
  // A CR LF belongs to one line: look back from the CR.
  if (target > begin_ && *target == '\n' && target[-1] == '\r') --target;
  const char* line_end = LastLineEnd(begin_, target);
  const char* line_start = line_end ? line_end + 1 : begin_;
  const size_t into = static_cast<size_t>(target - line_start);
  return line_start + (into / kMaxPiece) * kMaxPiece;
}

std::string_view PieceReader::SkipPlainPieces() {
  // In a run of border lines the piece here holds a word itself: one look at it is cheaper than
  // a scan ahead and a look back for its start. Next() takes the size found.
  if (const size_t size = CompletePieceSize(); size != 0) {
    known_piece_at_ = begin_;
    known_piece_size_ = size;
    if (EndsInRectangleWord(begin_, begin_ + size) || ScanForWord(begin_, begin_ + size) != nullptr)
      return {};
  }
  const char* target = FindBorderWord(begin_);
  if (target == nullptr) {
    if (static_cast<size_t>(end_ - begin_) <= kLongestNeedle) return {};
    target = end_ - kLongestNeedle;
  }
  const char* start = PieceStartOf(target);
  const std::string_view plain(begin_, static_cast<size_t>(start - begin_));
  begin_ = start;
  return plain;
}
