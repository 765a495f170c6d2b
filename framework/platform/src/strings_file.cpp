// Reader of localised strings files: "key" = "value"; pairs with comments and escapes, in UTF-8
// or UTF-16 (with a byte-order mark).
#include <string>
#include <string_view>

#include "platform/bundle.h"

namespace {

bool isHighSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// UTF-16 bytes (after the byte-order mark) to UTF-8; false on an odd length or a lone surrogate.
bool utf16ToUTF8(std::string_view bytes, bool bigEndian, std::string* out, std::string* error) {
  if (bytes.size() % 2 != 0) {
    *error = "UTF-16 text has an odd number of bytes";
    return false;
  }
  auto unitAt = [&](size_t i) -> char32_t {
    auto a = static_cast<unsigned char>(bytes[i]);
    auto b = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? (char32_t{a} << 8) | b : (char32_t{b} << 8) | a;
  };
  for (size_t i = 0; i < bytes.size(); i += 2) {
    char32_t unit = unitAt(i);
    if (isHighSurrogate(unit) && i + 2 < bytes.size() && isLowSurrogate(unitAt(i + 2))) {
      unit = 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00);
      i += 2;
    } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
      *error = "UTF-16 text holds an unpaired surrogate";
      return false;
    }
    wq::appendUTF8(*out, unit);
  }
  return true;
}

// Recursive-descent reader over UTF-8 text; every error names its line.
class StringsParser {
 public:
  StringsParser(std::string_view text, CFMutableDictionaryRef table) : text_(text), table_(table) {}

  bool parse(std::string* error) {
    while (true) {
      if (!skipSpaceAndComments(error)) return false;
      if (atEnd()) return true;
      std::string key;
      if (!readToken(&key, error)) return false;
      if (!skipSpaceAndComments(error)) return false;
      std::string value = key;  // "key"; alone means the key is its own value
      if (peek() == '=') {
        ++pos_;
        if (!skipSpaceAndComments(error)) return false;
        if (!readToken(&value, error)) return false;
        if (!skipSpaceAndComments(error)) return false;
      }
      if (peek() != ';') return fail("expected ';' after the entry for \"" + key + "\"", error);
      ++pos_;
      CFStringRef k = WQStringCreateWithUTF8(key);
      CFStringRef v = WQStringCreateWithUTF8(value);
      if (k != nullptr && v != nullptr) CFDictionarySetValue(table_, k, v);
      if (k != nullptr) CFRelease(k);
      if (v != nullptr) CFRelease(v);
    }
  }

 private:
  bool atEnd() const { return pos_ >= text_.size(); }
  char peek() const { return atEnd() ? '\0' : text_[pos_]; }

  bool fail(const std::string& what, std::string* error) const {
    size_t line = 1;
    for (size_t i = 0; i < pos_ && i < text_.size(); ++i)
      if (text_[i] == '\n') ++line;
    *error = "line " + std::to_string(line) + ": " + what;
    return false;
  }

  bool skipSpaceAndComments(std::string* error) {
    while (!atEnd()) {
      char c = text_[pos_];
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
        ++pos_;
      } else if (text_.substr(pos_, 2) == "//") {
        size_t end = text_.find('\n', pos_);
        pos_ = end == std::string_view::npos ? text_.size() : end + 1;
      } else if (text_.substr(pos_, 2) == "/*") {
        size_t end = text_.find("*/", pos_ + 2);
        if (end == std::string_view::npos) return fail("unterminated comment", error);
        pos_ = end + 2;
      } else {
        break;
      }
    }
    return true;
  }

  static bool isBareChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '-' || c == '$' || c == ':' || c == '/';
  }

  // A quoted string, or a bare word of letters, digits and _.-$:/
  bool readToken(std::string* out, std::string* error) {
    out->clear();
    if (peek() != '"') {
      while (!atEnd() && isBareChar(text_[pos_])) out->push_back(text_[pos_++]);
      if (out->empty()) return fail("expected a quoted string", error);
      return true;
    }
    ++pos_;
    while (true) {
      if (atEnd()) return fail("unterminated string", error);
      char c = text_[pos_++];
      if (c == '"') return true;
      if (c != '\\') {
        out->push_back(c);
        continue;
      }
      if (atEnd()) return fail("unterminated string", error);
      char e = text_[pos_++];
      switch (e) {
        case '"':
          out->push_back('"');
          break;
        case '\\':
          out->push_back('\\');
          break;
        case '\'':
          out->push_back('\'');
          break;
        case 'n':
          out->push_back('\n');
          break;
        case 't':
          out->push_back('\t');
          break;
        case 'r':
          out->push_back('\r');
          break;
        case 'U':
        case 'u': {
          char32_t unit = 0;
          if (!readHex4(&unit)) return fail("\\U needs four hexadecimal digits", error);
          // A surrogate pair spelt as two escapes.
          if (isHighSurrogate(unit) && text_.substr(pos_, 2).size() == 2 && text_[pos_] == '\\' &&
              (text_[pos_ + 1] == 'U' || text_[pos_ + 1] == 'u')) {
            size_t save = pos_;
            pos_ += 2;
            char32_t low = 0;
            if (readHex4(&low) && isLowSurrogate(low)) {
              unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            } else {
              pos_ = save;
            }
          }
          if (isHighSurrogate(unit) || isLowSurrogate(unit) || unit == 0)
            return fail("\\U escape is not a character", error);
          wq::appendUTF8(*out, unit);
          break;
        }
        default:
          return fail(std::string("unknown escape \\") + e, error);
      }
    }
  }

  bool readHex4(char32_t* unit) {
    if (pos_ + 4 > text_.size()) return false;
    char32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      char c = text_[pos_ + static_cast<size_t>(i)];
      int digit = (c >= '0' && c <= '9')   ? c - '0'
                  : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                  : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                           : -1;
      if (digit < 0) return false;
      value = value * 16 + static_cast<char32_t>(digit);
    }
    pos_ += 4;
    *unit = value;
    return true;
  }

  std::string_view text_;
  CFMutableDictionaryRef table_;
  size_t pos_ = 0;
};

}  // namespace

CFDictionaryRef WQStringsCreateFromData(CFDataRef data, std::string* error) {
  std::string scratch;
  if (error == nullptr) error = &scratch;
  if (data == nullptr) {
    *error = "no data";
    return nullptr;
  }
  std::string_view bytes(reinterpret_cast<const char*>(CFDataGetBytePtr(data)),
                         static_cast<size_t>(CFDataGetLength(data)));
  std::string text;
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    if (!utf16ToUTF8(bytes.substr(2), bytes[0] == '\xFE', &text, error)) return nullptr;
  } else {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    if (!wq::isValidUTF8(bytes)) {
      *error = "text is neither UTF-8 nor UTF-16 with a byte-order mark";
      return nullptr;
    }
    text.assign(bytes);
  }
  if (text.find('\0') != std::string::npos) {
    *error = "text holds a NUL character";
    return nullptr;
  }
  CFMutableDictionaryRef table = CFDictionaryCreateMutable(
      nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  StringsParser parser(text, table);
  if (!parser.parse(error)) {
    CFRelease(table);
    return nullptr;
  }
  return table;
}
