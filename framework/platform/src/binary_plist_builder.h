// For tests: binary property lists built object by object, so that a test can hold what no
// writer would produce.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wqtest {

inline std::string bigEndian(uint64_t value, unsigned size) {
  std::string bytes(size, '\0');
  for (unsigned i = 0; i < size; ++i) bytes[size - 1 - i] = static_cast<char>(value >> (8 * i));
  return bytes;
}

// A binary property list of `objects` (each its marker and contents, references four bytes
// long), object `top` at its root.
inline std::string binaryDocument(const std::vector<std::string>& objects, uint64_t top = 0) {
  std::string bytes = "bplist00";
  std::vector<uint64_t> offsets;
  for (const std::string& object : objects) {
    offsets.push_back(bytes.size());
    bytes += object;
  }
  const uint64_t table = bytes.size();
  for (uint64_t offset : offsets) bytes += bigEndian(offset, 4);
  bytes += std::string(6, '\0') + '\x04' + '\x04';
  bytes += bigEndian(objects.size(), 8) + bigEndian(top, 8) + bigEndian(table, 8);
  return bytes;
}

// A reference to object `index`, as binaryDocument lays them out.
inline std::string ref(uint64_t index) {
  return bigEndian(index, 4);
}

}  // namespace wqtest
