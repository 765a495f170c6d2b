// Conversion between the supported text encodings and UTF-8, through iconv (ASCII text as is).
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "core_objects.h"

namespace wq {

namespace {

// iconv's name for each supported encoding; null for an unknown one. The Japanese encoding
// uses the Windows code page, whose single-byte half is plain ASCII (backslash and tilde stay
// themselves), so paths and ordinary text round-trip.
const char* iconvName(CFStringEncoding encoding) {
  switch (encoding) {
    case kCFStringEncodingMacRoman:
      return "MACINTOSH";
    case kCFStringEncodingMacJapanese:
      return "CP932";
    case kCFStringEncodingISOLatin1:
      return "ISO-8859-1";
    case kCFStringEncodingWindowsLatin1:
      return "CP1252";
    case kCFStringEncodingASCII:
      return "ASCII";
    case kCFStringEncodingUTF8:
      return "UTF-8";
    default:
      return nullptr;
  }
}

// Owns one iconv conversion descriptor, opened once and reset before each use.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts all of `in`; false on any byte or character that does not convert.
  bool run(std::string_view in, std::string* out) {
    out->clear();
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial shift state
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    char buffer[1024];
    while (true) {
      char* outPtr = buffer;
      size_t outLeft = sizeof buffer;
      const size_t result = iconv(cd_, inLeft ? &inPtr : nullptr, &inLeft, &outPtr, &outLeft);
      out->append(buffer, static_cast<size_t>(outPtr - buffer));
      if (result == static_cast<size_t>(-1)) {
        if (errno == E2BIG) continue;
        return false;  // EILSEQ (no such character) or EINVAL (truncated sequence)
      }
      // Glibc counts characters it converted only approximately as "irreversible"; refuse them
      // so that nothing is silently replaced.
      if (result != 0) return false;
      if (inLeft == 0) {
        // Flush any shift state, then done.
        outPtr = buffer;
        outLeft = sizeof buffer;
        if (iconv(cd_, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
          return false;
        }
        out->append(buffer, static_cast<size_t>(outPtr - buffer));
        return true;
      }
    }
  }

 private:
  iconv_t cd_;
};

// The supported encodings other than UTF-8, each an index into the converter tables.
constexpr CFStringEncoding kConverted[] = {kCFStringEncodingMacRoman, kCFStringEncodingMacJapanese,
                                           kCFStringEncodingISOLatin1,
                                           kCFStringEncodingWindowsLatin1, kCFStringEncodingASCII};
constexpr size_t kConvertedCount = sizeof kConverted / sizeof kConverted[0];

// This thread's converter for `encoding` in one direction, opened on first use; null for an
// unknown encoding or one iconv cannot open. Opening a descriptor costs far more than a short
// conversion, and strings are converted one by one.
Converter* converterFor(CFStringEncoding encoding, bool toUTF8) {
  const char* name = iconvName(encoding);
  if (name == nullptr) return nullptr;
  size_t index = 0;
  while (index < kConvertedCount && kConverted[index] != encoding) ++index;
  if (index == kConvertedCount) return nullptr;
  thread_local std::unique_ptr<Converter> converters[2][kConvertedCount];
  std::unique_ptr<Converter>& slot = converters[toUTF8 ? 1 : 0][index];
  if (!slot)
    slot = toUTF8 ? std::make_unique<Converter>("UTF-8", name)
                  : std::make_unique<Converter>(name, "UTF-8");
  return slot->ok() ? slot.get() : nullptr;
}

// Every supported encoding holds ASCII as itself, so ASCII text needs no conversion.
bool isASCII(std::string_view text) {
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {  // eight bytes at a time
    uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    if ((word & 0x8080808080808080ULL) != 0) return false;
  }
  for (; i < text.size(); ++i)
    if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
  return true;
}

}  // namespace

bool convertToUTF8(std::string_view bytes, CFStringEncoding encoding, std::string* utf8) {
  if (encoding == kCFStringEncodingUTF8) {
    if (!isValidUTF8(bytes)) return false;
    utf8->assign(bytes);
    return true;
  }
  if (iconvName(encoding) == nullptr) return false;
  if (isASCII(bytes)) {
    utf8->assign(bytes);
    return true;
  }
  Converter* converter = converterFor(encoding, true);
  return converter != nullptr && converter->run(bytes, utf8);
}

bool convertFromUTF8(std::string_view utf8, CFStringEncoding encoding, std::string* bytes) {
  if (encoding == kCFStringEncodingUTF8) {
    bytes->assign(utf8);
    return true;
  }
  if (iconvName(encoding) == nullptr) return false;
  if (isASCII(utf8)) {
    bytes->assign(utf8);
    return true;
  }
  Converter* converter = converterFor(encoding, false);
  return converter != nullptr && converter->run(utf8, bytes);
}

}  // namespace wq

CFStringEncoding CFStringGetSystemEncoding() {
  return kCFStringEncodingUTF8;
}

CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding) {
  if (length < 0) return 0;
  switch (encoding) {
    case kCFStringEncodingUTF8:
      return length * 3;  // a surrogate pair (2 units) needs 4 bytes, a single unit at most 3
    case kCFStringEncodingMacJapanese:
      return length * 2;
    default:
      return length;
  }
}
