// Structure walk of binary property lists: trailer, offset table, container references.
#include "binary_plist_check.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "property_list_limits.h"

namespace wq {

namespace {

constexpr std::string_view kSignature = "bplist00";
constexpr size_t kTrailerSize = 32;
constexpr const char* kMalformed = "the data is not a well-formed binary property list";
// Beyond it, a few shared containers referring to each other would make libplist build an
// enormous tree.
constexpr uint64_t kMaxValues = kPropertyListMaxValues;

// Object markers: the high nibble is the kind, the low one a size or a count.
constexpr unsigned kKindInteger = 0x1;
constexpr unsigned kKindAsciiString = 0x5;
constexpr unsigned kKindUtf16String = 0x6;
constexpr unsigned kKindArray = 0xA;
constexpr unsigned kKindSet = 0xC;
constexpr unsigned kKindDictionary = 0xD;
constexpr unsigned kCountFollows = 0xF;  // the count is an integer object after the marker

class Document {
 public:
  explicit Document(std::string_view bytes) : bytes_(bytes) {}

  // Reads the trailer and checks that the offset table lies inside the document.
  bool open() {
    if (bytes_.size() < kSignature.size() + kTrailerSize) return false;
    const size_t trailer = bytes_.size() - kTrailerSize;
    offsetSize_ = static_cast<unsigned char>(bytes_[trailer + 6]);
    refSize_ = static_cast<unsigned char>(bytes_[trailer + 7]);
    if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8) return false;
    uint64_t tableAt = 0;
    if (!number(trailer + 8, 8, &count_) || !number(trailer + 16, 8, &top_) ||
        !number(trailer + 24, 8, &tableAt))
      return false;
    if (count_ == 0 || top_ >= count_ || tableAt < kSignature.size() || tableAt > trailer ||
        count_ > (trailer - tableAt) / offsetSize_)
      return false;
    tableAt_ = static_cast<size_t>(tableAt);
    return true;
  }

  uint64_t count() const { return count_; }
  uint64_t top() const { return top_; }

  // The object's marker byte and the position right after it.
  bool object(uint64_t index, unsigned* marker, size_t* after) const {
    uint64_t offset = 0;
    if (index >= count_ ||
        !number(tableAt_ + static_cast<size_t>(index) * offsetSize_, offsetSize_, &offset) ||
        offset < kSignature.size() || offset >= tableAt_)
      return false;
    *marker = static_cast<unsigned char>(bytes_[static_cast<size_t>(offset)]);
    *after = static_cast<size_t>(offset) + 1;
    return true;
  }

  // The count in a marker's low nibble, or in the integer object that follows it; *at moves
  // past that integer.
  bool countOf(unsigned marker, size_t* at, uint64_t* result) const {
    if ((marker & 0xF) != kCountFollows) {
      *result = marker & 0xF;
      return true;
    }
    if (*at >= tableAt_) return false;
    const unsigned sizeMarker = static_cast<unsigned char>(bytes_[*at]);
    if (sizeMarker >> 4 != kKindInteger || (sizeMarker & 0xF) > 3) return false;
    const unsigned size = 1U << (sizeMarker & 0xF);
    if (!number(*at + 1, size, result)) return false;
    *at += 1 + size;
    return true;
  }

  // Reference `i` of the list that starts at `refsAt`.
  bool reference(size_t refsAt, uint64_t i, uint64_t* index) const {
    return number(refsAt + static_cast<size_t>(i) * refSize_, refSize_, index);
  }
  // References must lie before the offset table.
  bool referencesFit(size_t refsAt, uint64_t refs) const {
    return refsAt <= tableAt_ && refs <= (tableAt_ - refsAt) / refSize_;
  }

  // Whether the string object at `at` (after its marker) holds a NUL character. libplist cuts
  // such a string short.
  bool stringHoldsNul(unsigned marker, size_t at) const {
    uint64_t length = 0;
    if (!countOf(marker, &at, &length)) return false;
    const unsigned unit = marker >> 4 == kKindAsciiString   ? 1
                          : marker >> 4 == kKindUtf16String ? 2
                                                            : 0;
    if (unit == 0 || at > tableAt_ || length > (tableAt_ - at) / unit) return false;
    for (uint64_t i = 0; i < length; ++i) {
      const size_t p = at + static_cast<size_t>(i) * unit;
      if (bytes_[p] == '\0' && (unit == 1 || bytes_[p + 1] == '\0')) return true;
    }
    return false;
  }

  // Whether the integer object at `at` (after its marker) fits in a signed 64-bit number.
  // libplist reads 1 to 8 bytes as they are and only the low 8 of 16.
  bool integerFits(unsigned marker, size_t at) const {
    const unsigned size = 1U << (marker & 0xF);
    if (size != 16) return true;
    uint64_t high = 0;
    uint64_t low = 0;
    if (!number(at, 8, &high) || !number(at + 8, 8, &low)) return true;  // libplist refuses it
    return high == (low >> 63 ? UINT64_MAX : 0);
  }

 private:
  // A big-endian unsigned number of `size` bytes at `at`; false when it runs past the end.
  bool number(size_t at, unsigned size, uint64_t* result) const {
    if (at > bytes_.size() || size > bytes_.size() - at) return false;
    uint64_t value = 0;
    for (unsigned i = 0; i < size; ++i)
      value = value << 8 | static_cast<unsigned char>(bytes_[at + i]);
    *result = value;
    return true;
  }

  std::string_view bytes_;
  unsigned offsetSize_ = 0;
  unsigned refSize_ = 0;
  uint64_t count_ = 0;
  uint64_t top_ = 0;
  size_t tableAt_ = 0;
};

// One container being walked: where its references are and how far the walk has got.
struct Frame {
  uint64_t index;
  size_t refsAt;
  uint64_t refs;
  uint64_t keys;  // the first `keys` references are dictionary keys
  uint64_t next = 0;
  int deepest = 0;      // the deepest nesting below it found so far
  uint64_t values = 1;  // the values it expands to, itself included, so far
};

// What the walk knows of an object once it is finished.
struct Walked {
  enum State : unsigned char { kUnseen, kOnPath, kDone } state = kUnseen;
  int nesting = 0;      // containers from this object down, itself included
  uint64_t values = 1;  // values when every shared one is counted where it is referenced
};

}  // namespace

bool isBinaryPropertyList(std::string_view bytes) {
  return bytes.starts_with(kSignature);
}

std::string binaryPropertyListProblem(std::string_view bytes, int maxDepth) {
  Document document(bytes);
  if (!document.open()) return kMalformed;
  if (document.count() > kMaxValues) return tooManyPropertyListValues();
  // Each container is walked once, however often it is referenced; libplist instead builds a
  // shared one anew at every reference, so depth and size are measured as it will see them.
  std::vector<Walked> walked(static_cast<size_t>(document.count()));
  std::vector<Frame> path;
  const auto tooDeep = [&](int nesting) {
    return path.size() + nesting > static_cast<size_t>(maxDepth);
  };
  // Starts the walk into `index` when it is a container; a leaf is finished at once.
  const auto enter = [&](uint64_t index, std::string* problem) {
    Walked& object = walked[static_cast<size_t>(index)];
    unsigned marker = 0;
    size_t at = 0;
    uint64_t count = 0;
    if (!document.object(index, &marker, &at)) {
      *problem = kMalformed;
      return false;
    }
    const unsigned kind = marker >> 4;
    if (kind != kKindArray && kind != kKindSet && kind != kKindDictionary) {
      if ((kind == kKindAsciiString || kind == kKindUtf16String) &&
          document.stringHoldsNul(marker, at)) {
        *problem = kPropertyListNul;
        return false;
      }
      if (kind == kKindInteger && !document.integerFits(marker, at)) {
        *problem = kPropertyListIntegerTooLarge;
        return false;
      }
      object.state = Walked::kDone;
      return true;
    }
    const uint64_t factor = kind == kKindDictionary ? 2 : 1;
    if (!document.countOf(marker, &at, &count) || count > UINT64_MAX / 2 ||
        !document.referencesFit(at, count * factor)) {
      *problem = kMalformed;
      return false;
    }
    if (tooDeep(1)) {
      *problem = kPropertyListTooDeep;
      return false;
    }
    object.state = Walked::kOnPath;
    path.push_back(Frame{index, at, count * factor, kind == kKindDictionary ? count : 0});
    return true;
  };
  // Adds a finished child to the container being walked.
  const auto addChild = [&](const Walked& child) {
    Frame& frame = path.back();
    if (child.nesting > frame.deepest) frame.deepest = child.nesting;
    frame.values = std::min(frame.values + child.values, kMaxValues + 1);
  };

  std::string problem;
  if (!enter(document.top(), &problem)) return problem;
  while (!path.empty()) {
    Frame& frame = path.back();
    if (frame.next == frame.refs) {
      Walked& done = walked[static_cast<size_t>(frame.index)];
      done = Walked{Walked::kDone, frame.deepest + 1, frame.values};
      path.pop_back();
      if (!path.empty()) addChild(done);
      if (done.values > kMaxValues) return tooManyPropertyListValues();
      continue;
    }
    const uint64_t i = frame.next++;
    uint64_t child = 0;
    if (!document.reference(frame.refsAt, i, &child) || child >= document.count())
      return kMalformed;
    Walked& known = walked[static_cast<size_t>(child)];
    if (known.state == Walked::kOnPath)
      return "the property list holds a container that contains itself";
    if (known.state == Walked::kUnseen) {
      if (!enter(child, &problem)) return problem;
      if (known.state == Walked::kDone) addChild(known);  // a leaf
    } else {
      if (tooDeep(known.nesting)) return kPropertyListTooDeep;
      addChild(known);
    }
  }
  return {};
}

}  // namespace wq
