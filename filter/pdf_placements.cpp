// Placements of XObjects on a sheet, from qpdf's parser or from plain content text.
#include "pdf_placements.h"

#include <cstdlib>
#include <cstring>

namespace {

bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// "[+-]digits", "[+-]digits.digits" or "[+-].digits", at most 15 digits: the numbers that qpdf
// reads as this text's own value, exactly representable when whole.
bool IsPlainNumber(std::string_view word) {
  size_t at = word[0] == '+' || word[0] == '-' ? 1 : 0;
  size_t whole = 0, fraction = 0;
  while (at < word.size() && IsDigit(word[at])) ++at, ++whole;
  if (at < word.size() && word[at] == '.') {
    ++at;
    while (at < word.size() && IsDigit(word[at])) ++at, ++fraction;
    if (fraction == 0) return false;
  }
  return at == word.size() && whole + fraction > 0 && whole + fraction <= 15;
}

// "/" and letters, digits, '.', '_' or '-': a name without escapes.
bool IsPlainName(std::string_view word) {
  if (word.size() < 2 || word[0] != '/') return false;
  for (const char c : word.substr(1))
    if (!IsLetter(c) && !IsDigit(c) && c != '.' && c != '_' && c != '-') return false;
  return true;
}

// Letters and '*' alone: an operator, or true, false or null. Inline images hold data no reader
// of words can step over.
bool IsPlainKeyword(std::string_view word) {
  for (const char c : word)
    if (!IsLetter(c) && c != '*') return false;
  return word != "BI" && word != "ID" && word != "EI";
}

}  // namespace

PdfMatrix Times(const PdfMatrix& m, const PdfMatrix& n) {
  return {m.a * n.a + m.b * n.c, m.a * n.b + m.b * n.d,       m.c * n.a + m.d * n.c,
          m.c * n.b + m.d * n.d, m.e * n.a + m.f * n.c + n.e, m.e * n.b + m.f * n.d + n.f};
}

PdfMatrix MatrixFromArray(QPDFObjectHandle array) {
  if (!array.isMatrix()) return {};
  const QPDFObjectHandle::Matrix m = array.getArrayAsMatrix();
  return {m.a, m.b, m.c, m.d, m.e, m.f};
}

bool PdfPlacements::ReadPlainText(std::string_view text) {
  // Every word is checked before any is acted on, so that a text this cannot read leaves
  // nothing behind for qpdf's parser to add to.
  std::vector<std::string_view> words;
  for (size_t at = 0; at < text.size();) {
    while (at < text.size() && IsWhiteSpace(text[at])) ++at;
    const size_t start = at;
    while (at < text.size() && !IsWhiteSpace(text[at])) ++at;
    if (at == start) break;
    const std::string_view word = text.substr(start, at - start);
    if (!IsPlainNumber(word) && !IsPlainName(word) && !IsPlainKeyword(word)) return false;
    words.push_back(word);
  }
  for (const std::string_view word : words) {
    if (IsPlainName(word)) {
      operands_.push_back({Operand::Kind::kName, 0, std::string(word)});
    } else if (IsPlainNumber(word)) {
      // Whole numbers as qpdf takes them, as integers ("-0" is 0), the others as their text.
      const std::string number(word);
      const double value = number.find('.') == std::string::npos
                               ? static_cast<double>(std::strtoll(number.c_str(), nullptr, 10))
                               : std::strtod(number.c_str(), nullptr);
      operands_.push_back({Operand::Kind::kNumber, value, {}});
    } else if (word == "true" || word == "false" || word == "null") {
      operands_.push_back({});
    } else {
      Operator(word);
    }
  }
  return true;
}

void PdfPlacements::handleObject(QPDFObjectHandle object) {
  if (object.isOperator()) {
    Operator(object.getOperatorValue());
  } else if (object.isNumber()) {
    operands_.push_back({Operand::Kind::kNumber, object.getNumericValue(), {}});
  } else if (object.isName()) {
    operands_.push_back({Operand::Kind::kName, 0, object.getName()});
  } else {
    operands_.push_back({});
  }
}

void PdfPlacements::Operator(std::string_view op) {
  if (op == "q") {
    saved_.push_back(ctm_);
  } else if (op == "Q") {
    if (!saved_.empty()) {
      ctm_ = saved_.back();
      saved_.pop_back();
    }
  } else if (op == "cm" && operands_.size() == 6) {
    double v[6];
    bool numbers = true;
    for (int i = 0; i < 6 && numbers; ++i) {
      numbers = operands_[i].kind == Operand::Kind::kNumber;
      v[i] = operands_[i].number;
    }
    if (numbers) ctm_ = Times({v[0], v[1], v[2], v[3], v[4], v[5]}, ctm_);
  } else if (op == "Do" && operands_.size() == 1 && operands_[0].kind == Operand::Kind::kName) {
    drawn[operands_[0].name] = ctm_;
  }
  operands_.clear();
}
