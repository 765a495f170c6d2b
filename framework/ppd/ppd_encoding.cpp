// The PPD's text encoding, and the conversion of PPD keywords and texts to strings.
#include <cstring>

#include "ppd/ppd_compat.h"
#include "ppd/ppd_option.h"
#include "ppd/ppd_text_private.h"

namespace {

// LanguageEncoding names, compared exactly and in this order.
struct EncodingName {
  const char* name;
  CFStringEncoding encoding;
};
constexpr EncodingName kEncodingNames[] = {
    {"ISOLatin1", kCFStringEncodingISOLatin1},
    {"WindowsANSI", kCFStringEncodingWindowsLatin1},
    {"JIS83-RKSJ", kCFStringEncodingMacJapanese},
    {"UTF-8", kCFStringEncodingUTF8},
    {"UTF8", kCFStringEncodingUTF8},
};

}  // namespace

// The string encoding the PPD's LanguageEncoding names.
//   ppd       the PPD; null gives Mac Roman
//   encoding  receives the encoding; Mac Roman for an unknown name or none
void GetCFStringEncodingFromPPD(ppd_file_t* ppd, CFStringEncoding* encoding) {
  if (encoding == nullptr) return;
  *encoding = kCFStringEncodingMacRoman;
  if (ppd == nullptr || ppd->lang_encoding == nullptr) return;
  for (const EncodingName& entry : kEncodingNames) {
    if (std::strcmp(ppd->lang_encoding, entry.name) == 0) {
      *encoding = entry.encoding;
      return;
    }
  }
}

CFStringRef PPDCreateStringFromKeyword(const char* keyword) {
  if (keyword == nullptr) return nullptr;
  return CFStringCreateWithCString(kCFAllocatorDefault, keyword, kCFStringEncodingUTF8);
}

CFStringRef PPDCreateStringFromText(ppd_file_t* /*ppd*/, const char* text) {
  if (text == nullptr) return nullptr;
  return CFStringCreateWithCString(kCFAllocatorDefault, text, kCFStringEncodingUTF8);
}
