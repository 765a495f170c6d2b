// The string formatter behind CFStringCreateWithFormat and NSLog: printf conversions plus "%@"
// for an object's description.
#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

#include "core_objects.h"

namespace wq {

namespace {

// Formats one printf conversion `directive` (e.g. "%-5ld") with a value of type T.
template <typename T>
void appendPrintf(std::string& out, const std::string& directive, T value) {
  char small[128];
  const int needed = std::snprintf(small, sizeof small, directive.c_str(), value);
  if (needed < 0) return;
  if (static_cast<size_t>(needed) < sizeof small) {
    out.append(small, static_cast<size_t>(needed));
    return;
  }
  std::string big(static_cast<size_t>(needed) + 1, '\0');
  std::snprintf(big.data(), big.size(), directive.c_str(), value);
  big.resize(static_cast<size_t>(needed));
  out += big;
}

// Pads `text` to `width` characters (counted as code points), on the left unless `leftAlign`.
void appendPadded(std::string& out, const std::string& text, int width, bool leftAlign) {
  const int length = static_cast<int>(decodeUTF8(text).size());
  const std::string padding(width > length ? static_cast<size_t>(width - length) : 0, ' ');
  if (!leftAlign) out += padding;
  out += text;
  if (leftAlign) out += padding;
}

// `directive` with a length modifier and conversion appended, e.g. "%-5" + "ld".
std::string withSuffix(const std::string& directive, std::string_view suffix) {
  std::string result = directive;
  result.append(suffix);
  return result;
}

}  // namespace

std::string formatString(std::string_view format, va_list arguments) {
  va_list args;
  va_copy(args, arguments);
  std::string out;
  size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    if (c != '%') {
      out.push_back(c);
      ++i;
      continue;
    }
    const size_t start = i++;
    // Flags, width and precision; "*" takes an int argument.
    std::string directive = "%";
    bool leftAlign = false;
    while (i < format.size() &&
           std::string_view("-+ #0").find(format[i]) != std::string_view::npos) {
      if (format[i] == '-') leftAlign = true;
      directive.push_back(format[i++]);
    }
    int width = 0;
    if (i < format.size() && format[i] == '*') {
      width = va_arg(args, int);
      if (width < 0) {
        leftAlign = true;
        width = width < -4096 ? 4096 : -width;
        directive.push_back('-');
      }
      if (width > 4096) width = 4096;
      directive += std::to_string(width);
      ++i;
    } else {
      while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        width = width * 10 + (format[i] - '0');
        if (width > 4096) width = 4096;  // a field never needs more; keeps output bounded
        ++i;
      }
      if (width > 0) directive += std::to_string(width);
    }
    int precision = -1;
    if (i < format.size() && format[i] == '.') {
      ++i;
      precision = 0;
      if (i < format.size() && format[i] == '*') {
        precision = va_arg(args, int);
        if (precision > 4096) precision = 4096;
        ++i;
      } else {
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
          precision = precision * 10 + (format[i] - '0');
          if (precision > 4096) precision = 4096;
          ++i;
        }
      }
      if (precision >= 0) directive.push_back('.');
      directive += std::to_string(precision);
    }
    // Length modifiers.
    int longs = 0;
    bool half = false;
    bool sizeType = false;
    while (i < format.size()) {
      if (format[i] == 'l') {
        ++longs;
      } else if (format[i] == 'q') {
        longs = 2;
      } else if (format[i] == 'h') {
        half = true;
      } else if (format[i] == 'z') {
        sizeType = true;
      } else {
        break;
      }
      ++i;
    }
    if (i >= format.size()) {  // a lone or unfinished "%" at the end stands as written
      out.append(format.substr(start));
      break;
    }
    char conversion = format[i++];
    // Wide characters and strings are not supported: treated as unknown conversions.
    if (longs > 0 && (conversion == 'c' || conversion == 's')) conversion = '?';
    switch (conversion) {
      case '%':
        out.push_back('%');
        break;
      case '@': {
        appendPadded(out, describe(va_arg(args, CFTypeRef)), width, leftAlign);
        break;
      }
      case 'd':
      case 'i':
        if (sizeType || longs == 1) {
          appendPrintf(out, withSuffix(directive, "ld"), va_arg(args, long));
        } else if (longs >= 2) {
          appendPrintf(out, withSuffix(directive, "lld"), va_arg(args, long long));
        } else {
          const int value = va_arg(args, int);
          appendPrintf(out, withSuffix(directive, "d"), half ? static_cast<short>(value) : value);
        }
        break;
      case 'u':
      case 'x':
      case 'X':
      case 'o': {
        const char longLong[] = {'l', 'l', conversion, '\0'};  // "llx", with tails "lx", "x"
        const std::string_view suffix(longLong + 2, 1);
        if (sizeType || longs == 1) {
          appendPrintf(out, withSuffix(directive, std::string_view(longLong + 1, 2)),
                       va_arg(args, unsigned long));
        } else if (longs >= 2) {
          appendPrintf(out, withSuffix(directive, std::string_view(longLong, 3)),
                       va_arg(args, unsigned long long));
        } else {
          const unsigned value = va_arg(args, unsigned);
          appendPrintf(out, withSuffix(directive, suffix),
                       half ? static_cast<unsigned short>(value) : value);
        }
        break;
      }
      case 'c': {
        const int value = va_arg(args, int);
        appendPadded(out, std::string(1, static_cast<char>(value)), width, leftAlign);
        break;
      }
      case 's': {
        const char* text = va_arg(args, const char*);
        std::string value = text ? text : "(null)";
        if (precision >= 0 && static_cast<size_t>(precision) < value.size()) {
          value.resize(static_cast<size_t>(precision));
        }
        appendPadded(out, value, width, leftAlign);
        break;
      }
      case 'f':
      case 'F':
      case 'g':
      case 'G':
      case 'e':
      case 'E':
        appendPrintf(out, withSuffix(directive, std::string_view(&conversion, 1)),
                     va_arg(args, double));
        break;
      case 'p':
        appendPrintf(out, withSuffix(directive, "p"), va_arg(args, void*));
        break;
      default:
        // Unknown conversion (including "%n", which is never honoured): the argument's type is
        // unknown, so the rest of the format stands as written rather than reading garbage.
        out.append(format.substr(start));
        i = format.size();
        break;
    }
  }
  va_end(args);
  return out;
}

}  // namespace wq

CFStringRef CFStringCreateWithFormat(CFAllocatorRef, const void*, CFStringRef format, ...) {
  if (format == nullptr) return nullptr;
  va_list arguments;
  va_start(arguments, format);
  CFStringRef result = CFStringCreateWithFormatAndArguments(nullptr, nullptr, format, arguments);
  va_end(arguments);
  return result;
}

CFStringRef CFStringCreateWithFormatAndArguments(CFAllocatorRef, const void*, CFStringRef format,
                                                 va_list arguments) {
  if (format == nullptr) return nullptr;
  std::string text = wq::formatString(format->utf8(), arguments);
  // "%s" and "%c" may bring in bytes that are not UTF-8; the string must still hold valid text.
  if (!wq::isValidUTF8(text)) {
    std::string repaired;
    for (char32_t c : wq::decodeUTF8(text)) wq::appendUTF8(repaired, c);
    text = std::move(repaired);
  }
  return new WQString(std::move(text));
}
