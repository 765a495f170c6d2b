// Page-range syntax.
#include "page_ranges.h"

#include <cctype>
#include <climits>

namespace wqclient {

namespace {

// Reads a page number (1 or more) at text[*at]; false when there is none.
bool readPage(const std::string& text, size_t* at, long* page) {
  const size_t start = *at;
  long value = 0;
  while (*at < text.size() && std::isdigit(static_cast<unsigned char>(text[*at]))) {
    value = value * 10 + (text[*at] - '0');
    if (value > INT_MAX) return false;
    ++*at;
  }
  *page = value;
  return *at > start && value >= 1;
}

}  // namespace

bool validPageRanges(const std::string& text) {
  size_t at = 0;
  long next = 1;  // the lowest page the next range may start at
  while (true) {
    long first = 0;
    if (!readPage(text, &at, &first) || first < next) return false;
    long last = first;
    if (at < text.size() && text[at] == '-') {
      ++at;
      const bool open = at == text.size() || text[at] == ',';
      if (open) {
        last = LONG_MAX - 1;  // to the end: nothing may follow
      } else if (!readPage(text, &at, &last) || last < first) {
        return false;
      }
    }
    next = last + 1;
    if (at == text.size()) return true;
    if (text[at] != ',') return false;
    ++at;
  }
}

}  // namespace wqclient
