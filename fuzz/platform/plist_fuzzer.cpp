// libFuzzer target: the property-list reader behind saved print settings and presets, in every
// entry point (data, XML file, XML or binary file), and the writer on whatever the reader accepted.
// A document the plain reader takes must read the same through libplist.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "plain_xml_plist.h"
#include "platform/collections.h"
#include "platform/owned_ref.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wq::OwnedRef<CFDataRef> bytes(CFDataCreate(nullptr, data, static_cast<CFIndex>(size)));
  wq::OwnedRef<CFStringRef> error;
  wq::OwnedRef<CFPropertyListRef> plist(CFPropertyListCreateFromXMLData(
      nullptr, bytes, kCFPropertyListMutableContainersAndLeaves, error.out()));
  if (plist != nullptr) wq::OwnedRef<CFDataRef> again(CFPropertyListCreateXMLData(nullptr, plist));

  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (text.find('\0') == std::string_view::npos) {
    wq::OwnedRef<CFPropertyListRef> plain(wq::readPlainXMLPropertyList(text, false));
    if (plain != nullptr) {
      // A carriage return after the document is white space to XML, and one the plain reader
      // never takes: libplist reads this copy.
      const std::string general = std::string(text) + "\r\n";
      wq::OwnedRef<CFDataRef> generalBytes(
          CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(general.data()),
                       static_cast<CFIndex>(general.size())));
      wq::OwnedRef<CFPropertyListRef> throughLibplist(CFPropertyListCreateFromXMLData(
          nullptr, generalBytes, kCFPropertyListImmutable, nullptr));
      if (throughLibplist == nullptr || !CFEqual(plain, throughLibplist)) __builtin_trap();
    }
  }

  static const std::string path = "/tmp/wq-plist-fuzz-" + std::to_string(getpid()) + ".plist";
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    std::string message;
    wq::OwnedRef<CFPropertyListRef> fromFile(
        WQPropertyListCreateFromFile(path, kCFPropertyListImmutable, &message));
    fromFile.reset(
        WQPropertyListCreateFromFileXMLOrBinary(path, kCFPropertyListImmutable, &message));
  }
  return 0;
}
