// libFuzzer target: the property-list reader behind saved print settings and presets, in every
// entry point (data, XML file, XML or binary file), and the writer on whatever the reader accepted.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/collections.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CFDataRef bytes = CFDataCreate(nullptr, data, static_cast<CFIndex>(size));
  CFStringRef error = nullptr;
  CFPropertyListRef plist = CFPropertyListCreateFromXMLData(
      nullptr, bytes, kCFPropertyListMutableContainersAndLeaves, &error);
  if (error != nullptr) CFRelease(error);
  if (plist != nullptr) {
    CFDataRef again = CFPropertyListCreateXMLData(nullptr, plist);
    if (again != nullptr) CFRelease(again);
    CFRelease(plist);
  }
  CFRelease(bytes);

  static const std::string path = "/tmp/wq-plist-fuzz-" + std::to_string(getpid()) + ".plist";
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    std::string message;
    CFPropertyListRef fromFile =
        WQPropertyListCreateFromFile(path, kCFPropertyListImmutable, &message);
    if (fromFile != nullptr) CFRelease(fromFile);
    fromFile = WQPropertyListCreateFromFileXMLOrBinary(path, kCFPropertyListImmutable, &message);
    if (fromFile != nullptr) CFRelease(fromFile);
  }
  return 0;
}
