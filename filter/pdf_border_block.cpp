// The page-border block of pdftopdf, recognised at the start of a content stream and inset.
#include "pdf_border_block.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// A PDF number: fixed point (PDF has no exponent form), no trailing zeros.
std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", value);
  std::string number = text;
  number.erase(number.find_last_not_of('0') + 1);
  if (number.back() == '.') number.pop_back();
  return number;
}

// Reads the block's words left to right: numbers are runs of "-+.0-9", words are separated by
// white space as the "C" locale has it.
class BlockReader {
 public:
  BlockReader(const char* text, size_t size) : text_(text), size_(size) {}

  size_t at() const { return at_; }
  void set_at(size_t at) { at_ = at; }

  // One or more white space bytes.
  bool Spaces() {
    const size_t from = at_;
    while (at_ < size_ && IsSpace(text_[at_])) ++at_;
    return at_ > from;
  }
  bool Word(const char* word) {
    size_t n = 0;
    while (word[n] != '\0') {
      if (at_ + n >= size_ || text_[at_ + n] != word[n]) return false;
      ++n;
    }
    at_ += n;
    return true;
  }
  // A number, its text to *number.
  bool Number(std::string* number) {
    const size_t from = at_;
    while (at_ < size_ && IsNumberByte(text_[at_])) ++at_;
    if (at_ == from) return false;
    number->assign(text_ + from, at_ - from);
    return true;
  }
  bool SpaceFollows() const { return at_ < size_ && IsSpace(text_[at_]); }

 private:
  static bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
  static bool IsNumberByte(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
  }

  const char* text_;
  size_t size_;
  size_t at_ = 0;
};

// One rectangle of the block: where "x y w h re" starts and ends, and its four numbers.
struct Rectangle {
  size_t start = 0;
  size_t end = 0;
  std::string numbers[4];
};

}  // namespace

std::optional<std::string> InsetPdfBorderBlock(const std::string& content, PdfInset inset) {
  std::optional<PdfBorderHead> head = InsetPdfBorderHead(content.data(), content.size(), inset);
  if (!head) return std::nullopt;
  return head->text + content.substr(head->length);
}

std::optional<PdfBorderHead> InsetPdfBorderHead(const char* content, size_t size, PdfInset inset) {
  // "q <width> w 0 G", then one or more "x y w h re S", then "Q" and white space, all in the
  // head, every word followed by white space.
  BlockReader block(content, std::min(size, kPdfBorderHeadSize));
  std::string ignored;
  if (!(block.Word("q") && block.Spaces() && block.Number(&ignored) && block.Spaces() &&
        block.Word("w") && block.Spaces() && block.Word("0") && block.Spaces() && block.Word("G") &&
        block.Spaces())) {
    return std::nullopt;
  }
  std::vector<Rectangle> rectangles;
  for (;;) {
    const size_t from = block.at();
    Rectangle r;
    r.start = from;
    bool whole = true;
    for (std::string& number : r.numbers) whole = whole && block.Number(&number) && block.Spaces();
    whole = whole && block.Word("re");
    r.end = block.at();
    if (!(whole && block.Spaces() && block.Word("S") && block.Spaces())) {
      block.set_at(from);
      break;
    }
    rectangles.push_back(std::move(r));
  }
  if (rectangles.empty() || !block.Word("Q") || !block.SpaceFollows()) return std::nullopt;

  std::string rewritten;
  size_t from = 0;
  for (const Rectangle& r : rectangles) {
    const double x = std::strtod(r.numbers[0].c_str(), nullptr);
    const double y = std::strtod(r.numbers[1].c_str(), nullptr);
    const double w = std::strtod(r.numbers[2].c_str(), nullptr);
    const double h = std::strtod(r.numbers[3].c_str(), nullptr);
    if (w <= 2 * inset.dx || h <= 2 * inset.dy) return std::nullopt;
    rewritten.append(content + from, r.start - from);
    rewritten += Number(x + inset.dx) + " " + Number(y + inset.dy) + " " +
                 Number(w - 2 * inset.dx) + " " + Number(h - 2 * inset.dy) + " re";
    from = r.end;
  }
  rewritten.append(content + from, block.at() - from);
  return PdfBorderHead{block.at(), std::move(rewritten)};
}
