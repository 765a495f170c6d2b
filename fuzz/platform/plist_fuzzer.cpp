// libFuzzer target: the property-list reader behind saved print settings and presets, in every
// entry point (data, XML file, XML or binary file), and the writer on whatever the reader accepted.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/collections.h"
#include "platform/owned_ref.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wq::OwnedRef<CFDataRef> bytes(CFDataCreate(nullptr, data, static_cast<CFIndex>(size)));
  wq::OwnedRef<CFStringRef> error;
  wq::OwnedRef<CFPropertyListRef> plist(CFPropertyListCreateFromXMLData(
      nullptr, bytes, kCFPropertyListMutableContainersAndLeaves, error.out()));
  if (plist != nullptr) wq::OwnedRef<CFDataRef> again(CFPropertyListCreateXMLData(nullptr, plist));

  static const std::string path = "/tmp/wq-plist-fuzz-" + std::to_string(getpid()) + ".plist";
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    std::string message;
    wq::OwnedRef<CFPropertyListRef> fromFile(
        WQPropertyListCreateFromFile(path, kCFPropertyListImmutable, &message));
    fromFile.reset(
        WQPropertyListCreateFromFileXMLOrBinary(path, kCFPropertyListImmutable, &message));
    std::remove(path.c_str());  // nothing left behind in /tmp when the run ends
  }
  return 0;
}
