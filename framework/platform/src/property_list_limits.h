// Limits that every property list read from a file is held to, XML or binary alike, so that the
// same content is read, or refused, the same way in either form.
#pragma once

#include <cstdint>
#include <string>

namespace wq {

// Nesting deeper than this is refused rather than risking the stack on hostile input.
constexpr int kPropertyListMaxDepth = 256;
// More values (containers, keys and leaves, each shared value counted where it is used) than a
// settings file could ever hold: beyond it a file is refused rather than built in memory.
constexpr uint64_t kPropertyListMaxValues = 1000000;

inline std::string tooManyPropertyListValues() {
  return "the property list holds more than " + std::to_string(kPropertyListMaxValues) + " values";
}
constexpr const char* kPropertyListTooDeep = "the property list is nested too deeply";
constexpr const char* kPropertyListNul = "the property list holds a NUL byte";
constexpr const char* kPropertyListIntegerTooLarge =
    "the property list holds an integer that does not fit in 64 bits";

}  // namespace wq
