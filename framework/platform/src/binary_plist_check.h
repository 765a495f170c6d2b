// A look at a binary property list's structure before libplist parses it. libplist recurses
// once per nesting level (a deep enough document overflows the stack), asserts on a NUL inside a
// dictionary key, cuts a string short at a NUL and reads only the low 64 bits of a 128-bit
// integer, so such documents must be refused before it sees them.
#pragma once

#include <string>
#include <string_view>

namespace wq {

// True when `bytes` starts with the binary property-list signature ("bplist00").
bool isBinaryPropertyList(std::string_view bytes);

// Walks every container reachable from the top object without recursion. Empty when the
// document may be handed to libplist; otherwise why not: a malformed table or reference, a
// container that holds itself, nesting deeper than `maxDepth` containers, more values than
// kPropertyListMaxValues, a string or key with a NUL, an integer beyond 64 bits.
std::string binaryPropertyListProblem(std::string_view bytes, int maxDepth);

}  // namespace wq
