// Tests of the structure walk that guards libplist's binary parser.
#include "binary_plist_check.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdint>
#include <string>
#include <vector>

#include "binary_plist_builder.h"

namespace {

using wqtest::bigEndian;
using wqtest::ref;

std::string document(const std::vector<std::string>& objects, uint64_t top = 0) {
  return wqtest::binaryDocument(objects, top);
}

// Arrays each holding the next, `levels` deep, ending in an empty array.
std::string nestedArrays(size_t levels) {
  std::vector<std::string> objects;
  for (size_t i = 0; i + 1 < levels; ++i) objects.push_back("\xA1" + ref(i + 1));
  objects.push_back("\xA0");
  return document(objects);
}

constexpr int kDepth = 256;

TEST(BinaryPlistCheck, DocumentsLibplistWritesPass) {
  plist_t root = plist_new_dict();
  plist_t list = plist_new_array();
  plist_array_append_item(list, plist_new_string("caf\xc3\xa9"));
  plist_array_append_item(list, plist_new_uint(7));
  plist_dict_set_item(root, "list", list);
  plist_dict_set_item(root, "shared", plist_copy(list));
  char* raw = nullptr;
  uint32_t length = 0;
  plist_to_bin(root, &raw, &length);
  plist_free(root);
  const std::string bytes(raw, length);
  plist_to_bin_free(raw);
  EXPECT_TRUE(wq::isBinaryPropertyList(bytes));
  EXPECT_EQ(wq::binaryPropertyListProblem(bytes, kDepth), "");
  EXPECT_FALSE(wq::isBinaryPropertyList("<?xml version=\"1.0\"?><plist/>"));
}

TEST(BinaryPlistCheck, NestingUpToTheLimitPassesBeyondItIsRefused) {
  EXPECT_EQ(wq::binaryPropertyListProblem(nestedArrays(kDepth), kDepth), "");
  // libplist itself overflows the stack near a hundred thousand levels.
  for (size_t levels : {size_t{kDepth + 1}, size_t{200000}})
    EXPECT_EQ(wq::binaryPropertyListProblem(nestedArrays(levels), kDepth),
              "the property list is nested too deeply")
        << levels;
  // Depth through a container already walked elsewhere counts where it is used again: the
  // root holds a chain of 200 arrays and a chain of 100 that ends in the first chain.
  std::vector<std::string> objects = {"\xA2" + ref(1) + ref(201)};
  for (size_t i = 1; i < 200; ++i) objects.push_back("\xA1" + ref(i + 1));
  objects.push_back("\xA0");
  for (size_t i = 201; i < 300; ++i) objects.push_back("\xA1" + ref(i + 1));
  objects.push_back("\xA1" + ref(1));
  EXPECT_EQ(wq::binaryPropertyListProblem(document(objects), kDepth),
            "the property list is nested too deeply");
}

TEST(BinaryPlistCheck, HostileStructuresAreRefused) {
  using namespace std::string_literals;
  const struct {
    const char* what;
    std::string bytes;
    std::string problem;
  } cases[] = {
      {"no trailer", "bplist00\xA0"s, "the data is not a well-formed binary property list"},
      {"top object past the table", document({"\xA0"}, 5),
       "the data is not a well-formed binary property list"},
      {"reference past the objects", document({"\xA1" + ref(9)}),
       "the data is not a well-formed binary property list"},
      {"count past the end", document({"\xAF\x10\x7F" + ref(0)}),
       "the data is not a well-formed binary property list"},
      {"array holding itself", document({"\xA1" + ref(0)}),
       "the property list holds a container that contains itself"},
      {"key with a NUL",
       document({"\xD1" + ref(1) + ref(2),
                 "\x53"
                 "a\0b"s,
                 "\x51x"}),
       "the property list holds a NUL byte"},
      {"UTF-16 key with a NUL", document({"\xD1" + ref(1) + ref(2), "\x61\0\0"s, "\x51x"}),
       "the property list holds a NUL byte"},
      // libplist would cut the string short, or keep the low 64 bits of the integer.
      {"string with a NUL",
       document({"\xA1" + ref(1),
                 "\x53"
                 "a\0b"s}),
       "the property list holds a NUL byte"},
      {"lone string with a NUL",
       document({"\x53"
                 "a\0b"s}),
       "the property list holds a NUL byte"},
      {"128-bit integer beyond 64 bits",
       document({"\xA1" + ref(1), "\x14" + bigEndian(1, 8) + bigEndian(5, 8)}),
       "the property list holds an integer that does not fit in 64 bits"},
      {"128-bit integer past the largest 64-bit one",
       document({"\x14" + bigEndian(0, 8) + bigEndian(uint64_t{1} << 63, 8)}),
       "the property list holds an integer that does not fit in 64 bits"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(wq::binaryPropertyListProblem(c.bytes, kDepth), c.problem) << c.what;
  // Integers that fit pass, in every width.
  for (const std::string& integer :
       {"\x13" + bigEndian(UINT64_MAX, 8), "\x14" + bigEndian(UINT64_MAX, 8) + bigEndian(~0ULL, 8),
        "\x14" + bigEndian(0, 8) + bigEndian(7, 8), "\x12" + bigEndian(UINT32_MAX, 4)})
    EXPECT_EQ(wq::binaryPropertyListProblem(document({"\xA1" + ref(1), integer}), kDepth), "");
}

TEST(BinaryPlistCheck, SharedContainersCountedAtEveryReference) {
  // Forty arrays, each holding the next one twice: a small file that libplist would expand
  // to 2^40 values.
  const auto doubling = [](size_t levels) {
    std::vector<std::string> objects;
    for (size_t i = 0; i < levels; ++i) objects.push_back("\xA2" + ref(i + 1) + ref(i + 1));
    objects.push_back("\x51x");
    return document(objects);
  };
  EXPECT_EQ(wq::binaryPropertyListProblem(doubling(40), kDepth),
            "the property list holds more than 1000000 values");
  // A few levels of sharing are fine.
  EXPECT_EQ(wq::binaryPropertyListProblem(doubling(5), kDepth), "");
}

}  // namespace
