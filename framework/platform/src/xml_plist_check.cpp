// Text walk of XML property lists: nesting, the number of values, and the text of the leaves
// that libplist would read as something else.
#include "xml_plist_check.h"

#include <algorithm>
#include <cstdint>
#include <ctime>

#include "property_list_limits.h"

namespace wq {

namespace {

constexpr std::string_view kSpace = " \t\r\n";

std::string_view trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

int hexDigit(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Empty when `text` is an integer that libplist reads as written and that fits in a signed
// 64-bit number: an optional sign, then decimal digits without a leading zero (libplist would
// read them as octal), or 0x and hexadecimal digits.
std::string integerProblem(std::string_view text) {
  text = trimmed(text);
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  if (hex) text.remove_prefix(2);
  const unsigned base = hex ? 16 : 10;
  if (text.empty() || (!hex && text.size() > 1 && text[0] == '0'))
    return "the property list holds an integer that is not a number";
  // The magnitude may reach 2^63 for a negative number, 2^63 - 1 otherwise.
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  uint64_t magnitude = 0;
  bool tooLarge = false;
  for (char c : text) {
    const int digit = hex ? hexDigit(c) : (isDigit(c) ? c - '0' : -1);
    if (digit < 0) return "the property list holds an integer that is not a number";
    if (magnitude > (limit - static_cast<unsigned>(digit)) / base) tooLarge = true;
    if (!tooLarge) magnitude = magnitude * base + static_cast<unsigned>(digit);
  }
  return tooLarge ? kPropertyListIntegerTooLarge : "";
}

bool isBase64Letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || isDigit(c) || c == '+' || c == '/';
}

// Whether `text` is base64 as property lists write it: whole groups of four, '=' only as the
// padding of the last, white space anywhere.
bool isBase64(std::string_view text) {
  size_t letters = 0;
  size_t padding = 0;
  for (char c : text) {
    if (kSpace.find(c) != std::string_view::npos) continue;
    if (c == '=') {
      ++padding;
    } else if (!isBase64Letter(c) || padding > 0) {
      return false;
    } else {
      ++letters;
    }
  }
  return padding <= 2 && (letters + padding) % 4 == 0;
}

// Whether `text` is a date as property lists write it, "YYYY-MM-DDTHH:MM:SSZ", naming a day
// and time that exist.
bool isDate(std::string_view text) {
  text = trimmed(text);
  constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:ddZ";
  if (text.size() != kShape.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (kShape[i] == 'd' ? !isDigit(text[i]) : text[i] != kShape[i]) return false;
  const auto number = [&](size_t at, size_t length) {
    int value = 0;
    for (size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
    return value;
  };
  tm fields{};
  fields.tm_year = number(0, 4) - 1900;
  fields.tm_mon = number(5, 2) - 1;
  fields.tm_mday = number(8, 2);
  fields.tm_hour = number(11, 2);
  fields.tm_min = number(14, 2);
  fields.tm_sec = number(17, 2);
  tm normal = fields;
  const time_t when = timegm(&normal);
  // timegm moves a day or time that does not exist (February 30, 25:00) on to one that does.
  return gmtime_r(&when, &normal) != nullptr && normal.tm_year == fields.tm_year &&
         normal.tm_mon == fields.tm_mon && normal.tm_mday == fields.tm_mday &&
         normal.tm_hour == fields.tm_hour && normal.tm_min == fields.tm_min &&
         normal.tm_sec == fields.tm_sec;
}

// Whether the tag text `tag` (what stands between '<' and '>') names element `name`.
bool named(std::string_view tag, std::string_view name) {
  return tag.starts_with(name) &&
         (tag.size() == name.size() ||
          std::string_view(" \t\r\n/").find(tag[name.size()]) != std::string_view::npos);
}

}  // namespace

std::string xmlPropertyListProblem(std::string_view xml, int maxDepth) {
  const auto skipPast = [&](size_t from, std::string_view end) {
    const size_t found = xml.find(end, from);
    return found == std::string_view::npos ? xml.size() : found + end.size();
  };
  constexpr std::string_view kValues[] = {"dict", "array", "key",   "string", "integer",
                                          "real", "true",  "false", "data",   "date"};
  int depth = 0;
  uint64_t values = 0;
  size_t i = 0;
  while ((i = xml.find('<', i)) != std::string_view::npos) {
    const std::string_view rest = xml.substr(i);
    if (rest.starts_with("<!--")) {
      i = skipPast(i, "-->");
      continue;
    }
    if (rest.starts_with("<![CDATA[")) {
      i = skipPast(i, "]]>");
      continue;
    }
    const size_t close = xml.find('>', i);
    if (close == std::string_view::npos) break;
    const std::string_view tag = xml.substr(i + 1, close - i - 1);
    i = close + 1;
    if (named(tag, "/dict") || named(tag, "/array")) {
      --depth;
      continue;
    }
    const auto kind = std::find_if(std::begin(kValues), std::end(kValues),
                                   [&](std::string_view name) { return named(tag, name); });
    if (kind == std::end(kValues)) continue;
    if (++values > kPropertyListMaxValues) return tooManyPropertyListValues();
    const bool empty = tag.ends_with('/');
    if (*kind == "dict" || *kind == "array") {
      if (!empty && ++depth > maxDepth) return kPropertyListTooDeep;
      continue;
    }
    if (*kind != "integer" && *kind != "data" && *kind != "date") continue;
    // The leaf's text, up to its closing tag.
    std::string_view text;
    if (!empty) {
      const std::string closing = "</" + std::string(*kind);
      const size_t end = xml.find(closing, i);
      text = xml.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
    }
    if (*kind == "integer") {
      std::string problem = integerProblem(text);
      if (!problem.empty()) return problem;
    } else if (*kind == "data" && !isBase64(text)) {
      return "the property list holds data that is not base64";
    } else if (*kind == "date" && !isDate(text)) {
      return "the property list holds a date that is not of the form YYYY-MM-DDTHH:MM:SSZ";
    }
  }
  return {};
}

}  // namespace wq
