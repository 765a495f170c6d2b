// One pass over a plain XML property list, building its values as it goes. Whatever it does not
// know for certain how libplist reads is left to the general parser: the reader gives up (null)
// rather than guess.
#include "plain_xml_plist.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "core_objects.h"
#include "property_list_limits.h"

namespace wq {

namespace {

// Far below the general limit: deeper documents are rare and go the general way.
constexpr int kMaxDepth = 64;

struct Releaser {
  void operator()(const NSObject* object) const { CFRelease(object); }
};
using Owned = std::unique_ptr<const NSObject, Releaser>;

class PlainReader {
 public:
  PlainReader(std::string_view xml, bool mutableLeaves)
      : at_(xml.data()), end_(xml.data() + xml.size()), mutableLeaves_(mutableLeaves) {}

  Owned document() {
    // The declaration and document type as property lists are written; any other form is left
    // to the general parser, which reads them its own way.
    if (!take("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) take("<?xml version=\"1.0\"?>");
    if (!skipMarkup()) return nullptr;
    take(
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">");
    if (!skipMarkup()) return nullptr;
    if (!take("<plist version=\"1.0\">") && !take("<plist>")) return nullptr;
    if (!skipMarkup()) return nullptr;
    Owned root = value(0);
    if (!root || !skipMarkup() || !take("</plist>") || !skipMarkup() || at_ != end_) return nullptr;
    return root;
  }

 private:
  bool take(std::string_view text) {
    if (static_cast<size_t>(end_ - at_) < text.size() ||
        std::memcmp(at_, text.data(), text.size()) != 0)
      return false;
    at_ += text.size();
    return true;
  }

  const char* find(char c) const {
    return static_cast<const char*>(std::memchr(at_, c, end_ - at_));
  }

  void skipSpace() {
    while (at_ < end_ && (*at_ == ' ' || *at_ == '\t' || *at_ == '\n')) ++at_;
  }

  // White space and comments between elements; false on a comment that does not end or holds
  // "--" (not a well-formed comment).
  bool skipMarkup() {
    for (;;) {
      skipSpace();
      if (!take("<!--")) return true;
      const std::string_view rest(at_, end_ - at_);
      const size_t close = rest.find("--");
      if (close == std::string_view::npos || rest.substr(close, 3) != "-->") return false;
      at_ += close + 3;
    }
  }

  // The text up to `closing`, with the five predefined entities replaced; false for any other
  // reference, a carriage return (which XML turns into a line feed) or a '>', left to the
  // general parser.
  bool text(std::string_view closing, std::string* out) {
    const char* close = find('<');
    if (close == nullptr) return false;
    for (const char* p = at_; p < close;) {
      const char* amp = static_cast<const char*>(std::memchr(p, '&', close - p));
      const char* stop = amp != nullptr ? amp : close;
      if (std::memchr(p, '\r', stop - p) != nullptr || std::memchr(p, '>', stop - p) != nullptr)
        return false;
      out->append(p, stop);
      if (amp == nullptr) break;
      p = amp;
      static constexpr std::pair<std::string_view, char> kEntities[] = {
          {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
      bool known = false;
      for (const auto& [name, letter] : kEntities) {
        if (static_cast<size_t>(close - p) >= name.size() &&
            std::memcmp(p, name.data(), name.size()) == 0) {
          out->push_back(letter);
          p += name.size();
          known = true;
          break;
        }
      }
      if (!known) return false;
    }
    at_ = close;
    return take(closing) && isValidUTF8(*out);
  }

  // A decimal integer as the general check lets it through, fitting in 64 bits (signed).
  static bool integer(std::string_view digits, SInt64* out) {
    const bool negative = !digits.empty() && digits[0] == '-';
    if (negative) digits.remove_prefix(1);
    if (digits.empty() || digits.size() > 19 || (digits.size() > 1 && digits[0] == '0'))
      return false;
    uint64_t magnitude = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
      magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
    }
    const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    if (magnitude > limit) return false;
    *out = negative ? static_cast<SInt64>(0 - magnitude) : static_cast<SInt64>(magnitude);
    return true;
  }

  bool counted() { return ++values_ <= kPropertyListMaxValues; }

  Owned value(int depth) {
    if (depth > kMaxDepth || !counted()) return nullptr;
    if (take("<dict>")) return dictionary(depth);
    if (take("<dict/>")) return Owned(new WQDictionary());
    if (take("<array>")) return array(depth);
    if (take("<array/>")) return Owned(new WQArray());
    if (take("<string>")) {
      std::string content;
      if (!text("</string>", &content)) return nullptr;
      return Owned(new WQString(std::move(content), mutableLeaves_));
    }
    if (take("<string/>")) return Owned(new WQString(std::string(), mutableLeaves_));
    if (take("<integer>")) {
      const char* close = find('<');
      SInt64 number = 0;
      if (close == nullptr || !integer(std::string_view(at_, close - at_), &number)) return nullptr;
      at_ = close;
      if (!take("</integer>")) return nullptr;
      return Owned(new WQNumber(number));
    }
    if (take("<true/>")) return Owned(kCFBooleanTrue);
    if (take("<false/>")) return Owned(kCFBooleanFalse);
    return nullptr;
  }

  Owned dictionary(int depth) {
    auto* dictionary = new WQDictionary();
    Owned result(dictionary);
    for (;;) {
      if (!skipMarkup()) return nullptr;
      if (take("</dict>")) return result;
      std::string key;
      if (!counted() || !take("<key>") || !text("</key>", &key) || !skipMarkup()) return nullptr;
      Owned keyString(new WQString(std::move(key)));
      if (dictionary->find(keyString.get()) != nullptr) return nullptr;
      Owned item = value(depth + 1);
      if (!item) return nullptr;
      dictionary->set(mutableObject(keyString.get()), mutableObject(item.get()));
    }
  }

  Owned array(int depth) {
    auto* array = new WQArray();
    Owned result(array);
    for (;;) {
      if (!skipMarkup()) return nullptr;
      if (take("</array>")) return result;
      Owned item = value(depth + 1);
      if (!item) return nullptr;
      array->append(mutableObject(item.get()));
    }
  }

  const char* at_;
  const char* end_;
  bool mutableLeaves_;
  uint64_t values_ = 0;
};

}  // namespace

CFPropertyListRef readPlainXMLPropertyList(std::string_view xml, bool mutableLeaves) {
  return PlainReader(xml, mutableLeaves).document().release();
}

}  // namespace wq
