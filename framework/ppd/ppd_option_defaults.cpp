// The PPD's default choice of an option, and a choice's translation text, looked up by keyword.
#include "foundation/string_compare.h"
#include "ppd/ppd_compat.h"
#include "ppd/ppd_option.h"

namespace {

// Buffer for a keyword looked up here: up to 41 bytes and the terminator.
constexpr CFIndex kDefaultKeywordBufferSize = 42;

}  // namespace

// The keyword of the option's default choice, as the PPD states it (caller releases).
//   ppd      the PPD
//   keyword  the option's main keyword; null or longer than 41 bytes in UTF-8 gives null
CFStringRef PDECustomGetPPDDefaultItem(ppd_file_t* ppd, CFStringRef keyword) {
  if (keyword == nullptr) return nullptr;
  char buffer[kDefaultKeywordBufferSize];
  if (!CFStringGetCString(keyword, buffer, sizeof buffer, kCFStringEncodingUTF8)) return nullptr;
  return PDECustomGetPPDDefaultItemByCStringKey(ppd, buffer);
}

// As PDECustomGetPPDDefaultItem for keyword bytes; null when the option is missing.
CFStringRef PDECustomGetPPDDefaultItemByCStringKey(ppd_file_t* ppd, const char* keyword) {
  if (ppd == nullptr || keyword == nullptr) return nullptr;
  ppd_option_t* option = ppdFindOption(ppd, keyword);
  if (option == nullptr) return nullptr;
  return CFStringCreateWithCString(kCFAllocatorDefault, option->defchoice, kCFStringEncodingASCII);
}

// A copy (caller releases) of the translation text of the first choice of option `keyword`
// whose keyword equals `choice` ignoring case; null when there is none, or when the option
// cannot be captured with a marked choice.
//   keyword  the option's main keyword, at most 41 bytes in UTF-8
CFStringRef PDECustomGetPPDAliasItem(CFStringRef keyword, CFStringRef choice, ppd_file_t* ppd) {
  if (keyword == nullptr || choice == nullptr) return nullptr;
  char buffer[kDefaultKeywordBufferSize];
  if (!CFStringGetCString(keyword, buffer, sizeof buffer, kCFStringEncodingUTF8)) return nullptr;
  PPDUIOption option{};
  CFStringRef alias = nullptr;
  if (SetupPPDUIOption(&option, ppd, buffer)) {
    for (SInt16 i = 0; i < option.numChoices; ++i) {
      if (CFStringEqualTo(option.choices[i].keyword, choice, false)) {
        if (option.choices[i].alias != nullptr) {
          alias = CFStringCreateCopy(kCFAllocatorDefault, option.choices[i].alias);
        }
        break;
      }
    }
  }
  ClearPPDUIOption(&option);
  return alias;
}
