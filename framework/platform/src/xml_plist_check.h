// A look at an XML property list's text before libplist parses it. libplist parses and frees
// recursively (a deep enough document overflows the stack), and reads some values it cannot hold
// as others without a word: an integer beyond 64 bits as the largest one, a decimal with a
// leading zero as octal, data that is not base64 as empty data, a date that is not one as 1970.
// Such documents are refused, so that nothing read from a file comes back changed.
#pragma once

#include <string>
#include <string_view>

namespace wq {

// Empty when `xml` may be handed to libplist; otherwise why not: nesting deeper than
// `maxDepth` containers, more values than kPropertyListMaxValues, an <integer> that is not a
// decimal or 0x-hexadecimal number fitting in 64 bits (signed), <data> that is not base64, a
// <date> that is not "YYYY-MM-DDTHH:MM:SSZ".
std::string xmlPropertyListProblem(std::string_view xml, int maxDepth);

}  // namespace wq
