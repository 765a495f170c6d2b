// Building and releasing PPDUIOption records: snapshots of one PPD option with its choices.
#include "ppd/ppd_option.h"

#include <cstdlib>
#include <cstring>

#include "foundation/string_compare.h"
#include "ppd/ppd_option_index.h"
#include "ppd/ppd_text_private.h"

namespace {

constexpr char kPageSizeKeyword[] = "PageSize";
// Buffer for a keyword handed to libcups: 40 bytes and the terminator.
constexpr CFIndex kOptionKeywordBufferSize = PPD_MAX_NAME;

// The option when it exists and has at least one choice.
ppd_option_t* FindOptionWithChoices(ppd_file_t* ppd, const char* keyword) {
  if (ppd == nullptr || keyword == nullptr) return nullptr;
  ppd_option_t* option = ppdFindOption(ppd, keyword);
  if (option == nullptr || option->num_choices <= 0) return nullptr;
  return option;
}

// Fills an empty record from `source`, an option of `ppd` with choices; as SetupPPDUIOption.
Boolean SetupFromOption(PPDUIOption* option, ppd_file_t* ppd, ppd_option_t* source,
                        const char* keyword) {
  SInt16 count = PPDChoiceCount(source);
  auto* choices = static_cast<PPDUIChoice*>(std::calloc(count, sizeof(PPDUIChoice)));
  if (choices == nullptr) return false;

  option->choices = choices;
  option->keyword = PPDCreateStringFromKeyword(source->keyword);
  option->alias = PPDCreateStringFromText(ppd, source->text);
  option->conflicted = 0;
  option->numChoices = count;
  for (SInt16 i = 0; i < count; ++i) {
    PPDUIChoice& choice = choices[i];
    choice.parent = option;
    choice.keyword = PPDCreateStringFromKeyword(source->choices[i].choice);
    choice.alias = PPDCreateStringFromText(ppd, source->choices[i].text);
    choice.paperSize = nullptr;
  }
  PPDChoiceIndices indices = PPDFindChoiceIndices(ppd, source);
  option->defIndex = indices.defIndex;
  Boolean marked = indices.curIndex >= 0;
  option->curIndex = marked ? indices.curIndex : indices.defIndex;

  if (std::strcmp(keyword, kPageSizeKeyword) == 0) SetupPPDPageSize(option, ppd);
  return marked;
}

}  // namespace

// Fills an empty record from the PPD option `keyword`.
//   option   an all-zero record
//   ppd      the PPD (lent)
//   keyword  the option's main keyword
// True when the option exists, has choices and one of them is marked. With false after the
// option was found, the record is filled and curIndex is defIndex.
Boolean SetupPPDUIOption(PPDUIOption* option, ppd_file_t* ppd, const char* keyword) {
  if (option == nullptr) return false;
  ppd_option_t* source = FindOptionWithChoices(ppd, keyword);
  if (source == nullptr) return false;
  return SetupFromOption(option, ppd, source, keyword);
}

// Attaches the PPD's page sizes to the choices of a filled "PageSize" record, paired by
// position.
//   option  a record filled by SetupPPDUIOption
//   ppd     the PPD it was filled from
// False (nothing attached) when the record is not "PageSize" or the PPD has a different
// number of sizes than the record has choices.
Boolean SetupPPDPageSize(PPDUIOption* option, ppd_file_t* ppd) {
  if (option == nullptr || ppd == nullptr || option->choices == nullptr) return false;
  if (!CFStringEqualTo(option->keyword, CFSTR("PageSize"), false)) return false;
  if (option->numChoices != ppd->num_sizes) return false;
  for (SInt16 j = 0; j < option->numChoices; ++j) {
    PPDUIChoice& choice = option->choices[j];
    if (choice.paperSize == nullptr) {
      choice.paperSize = static_cast<PPDPaperSize*>(std::calloc(1, sizeof(PPDPaperSize)));
      if (choice.paperSize == nullptr) continue;  // this choice goes without geometry
    }
    const ppd_size_t& size = ppd->sizes[j];
    *choice.paperSize =
        PPDPaperSize{size.width, size.length, size.top, size.left, size.bottom, size.right};
  }
  return true;
}

// A new record for the option `keyword` (the caller deletes it with DeletePPDUIOption), or null
// when the option is missing, has no choices or none of its choices is marked.
PPDUIOption* CreatePPDUIOption(ppd_file_t* ppd, const char* keyword) {
  // One lookup serves both the check and the fill.
  ppd_option_t* source = FindOptionWithChoices(ppd, keyword);
  if (source == nullptr) return nullptr;
  auto* option = static_cast<PPDUIOption*>(std::calloc(1, sizeof(PPDUIOption)));
  if (option == nullptr) return nullptr;
  if (SetupFromOption(option, ppd, source, keyword)) return option;
  DeletePPDUIOption(option);
  return nullptr;
}

// As CreatePPDUIOption for a keyword string; null when it is null or takes more than 40 bytes in
// UTF-8.
PPDUIOption* CreatePPDUIOptionWithCFKey(ppd_file_t* ppd, CFStringRef keyword) {
  if (keyword == nullptr) return nullptr;
  char buffer[kOptionKeywordBufferSize];
  if (!CFStringGetCString(keyword, buffer, sizeof buffer, kCFStringEncodingUTF8)) return nullptr;
  return CreatePPDUIOption(ppd, buffer);
}

// Releases the strings, paper geometry and choice array the record owns. The indices and
// numChoices keep their values.
void ClearPPDUIOption(PPDUIOption* option) {
  if (option == nullptr) return;
  if (option->keyword != nullptr) CFRelease(option->keyword);
  if (option->alias != nullptr) CFRelease(option->alias);
  option->keyword = nullptr;
  option->alias = nullptr;
  if (option->choices != nullptr && option->numChoices > 0) {
    for (SInt16 i = 0; i < option->numChoices; ++i) {
      PPDUIChoice& choice = option->choices[i];
      if (choice.keyword != nullptr) CFRelease(choice.keyword);
      if (choice.alias != nullptr) CFRelease(choice.alias);
      std::free(choice.paperSize);
      choice.keyword = nullptr;
      choice.alias = nullptr;
      choice.paperSize = nullptr;
    }
  }
  // A choice array is freed even with a zero count, so that nothing it held can leak.
  std::free(option->choices);
  option->choices = nullptr;
}

// Clears and frees a record made by CreatePPDUIOption; nothing for null.
void DeletePPDUIOption(PPDUIOption* option) {
  if (option == nullptr) return;
  ClearPPDUIOption(option);
  std::free(option);
}
