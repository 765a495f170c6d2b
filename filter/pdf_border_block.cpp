// The page-border block of pdftopdf, recognised at the start of a content stream and inset.
#include "pdf_border_block.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <utility>

namespace {

const std::regex& BlockPattern() {
  static const std::regex pattern(
      R"(^q\s+[-+.0-9]+\s+w\s+0\s+G\s+((?:[-+.0-9]+\s+){4}re\s+S\s+)+Q(?=\s))");
  return pattern;
}

const std::regex& RectanglePattern() {
  static const std::regex pattern(R"(([-+.0-9]+)\s+([-+.0-9]+)\s+([-+.0-9]+)\s+([-+.0-9]+)\s+re)");
  return pattern;
}

// A PDF number: fixed point (PDF has no exponent form), no trailing zeros.
std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", value);
  std::string number = text;
  number.erase(number.find_last_not_of('0') + 1);
  if (number.back() == '.') number.pop_back();
  return number;
}

}  // namespace

std::optional<std::string> InsetPdfBorderBlock(const std::string& content, PdfInset inset) {
  std::optional<PdfBorderHead> head = InsetPdfBorderHead(content.data(), content.size(), inset);
  if (!head) return std::nullopt;
  return head->text + content.substr(head->length);
}

std::optional<PdfBorderHead> InsetPdfBorderHead(const char* content, size_t size, PdfInset inset) {
  const std::string head(content, std::min(size, kPdfBorderHeadSize));
  std::smatch block;
  if (!std::regex_search(head, block, BlockPattern())) return std::nullopt;
  const std::string text = block.str(0);
  std::string rewritten;
  auto from = text.cbegin();
  for (std::sregex_iterator it(text.begin(), text.end(), RectanglePattern()), end; it != end;
       ++it) {
    const std::smatch& rect = *it;
    const double x = std::strtod(rect.str(1).c_str(), nullptr);
    const double y = std::strtod(rect.str(2).c_str(), nullptr);
    const double w = std::strtod(rect.str(3).c_str(), nullptr);
    const double h = std::strtod(rect.str(4).c_str(), nullptr);
    if (w <= 2 * inset.dx || h <= 2 * inset.dy) return std::nullopt;
    rewritten.append(from, rect[0].first);
    rewritten += Number(x + inset.dx) + " " + Number(y + inset.dy) + " " +
                 Number(w - 2 * inset.dx) + " " + Number(h - 2 * inset.dy) + " re";
    from = rect[0].second;
  }
  rewritten.append(from, text.cend());
  return PdfBorderHead{text.size(), std::move(rewritten)};
}
