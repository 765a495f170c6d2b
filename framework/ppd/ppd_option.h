// PPD option model: a snapshot of one PPD option with its choices, translation texts in the
// PPD's encoding, default index and current (marked) index; "PageSize" choices also carry paper
// geometry. Texts are string objects owned by the record.
#pragma once

#include <cups/ppd.h>

#include "platform/collections.h"

struct PPDUIOption;

// Paper geometry in points: paper size, then the imageable area.
struct PPDPaperSize {
  double width;
  double length;
  double top;
  double left;
  double bottom;
  double right;
};

struct PPDUIChoice {
  CFStringRef keyword;      // owned; from UTF-8
  CFStringRef alias;        // owned; in the PPD's encoding; null when it does not convert
  PPDPaperSize* paperSize;  // owned; only in a "PageSize" option
  PPDUIOption* parent;      // not owned
};

struct PPDUIOption {
  CFStringRef keyword;  // owned
  CFStringRef alias;    // owned; null when it does not convert
  UInt8 conflicted;     // zero when built; nothing reads or changes it
  SInt16 defIndex;      // 0 when the default names none of the choices
  SInt16 curIndex;
  SInt16 numChoices;
  PPDUIChoice* choices;  // owned array of numChoices records, PPD order
};

// Fills an empty record. True when the option exists, has choices and one is marked; with false
// the record may still have been filled (curIndex = defIndex).
Boolean SetupPPDUIOption(PPDUIOption* option, ppd_file_t* ppd, const char* keyword);
// Attaches paper geometry to a filled "PageSize" record when the counts agree.
Boolean SetupPPDPageSize(PPDUIOption* option, ppd_file_t* ppd);
// A new record (caller deletes with DeletePPDUIOption), or null when the option is missing, has
// no choices or has no marked choice.
PPDUIOption* CreatePPDUIOption(ppd_file_t* ppd, const char* keyword);
// As CreatePPDUIOption; null when the keyword is null or longer than 40 bytes in UTF-8.
PPDUIOption* CreatePPDUIOptionWithCFKey(ppd_file_t* ppd, CFStringRef keyword);
// Releases what the record owns; the indices and numChoices keep their values.
void ClearPPDUIOption(PPDUIOption* option);
// Clears and frees a record made by CreatePPDUIOption; nothing for null.
void DeletePPDUIOption(PPDUIOption* option);
// The option's default choice keyword as the PPD states it (caller releases); null when the
// keyword is null, longer than 41 bytes, or the option is missing.
CFStringRef PDECustomGetPPDDefaultItem(ppd_file_t* ppd, CFStringRef keyword);
CFStringRef PDECustomGetPPDDefaultItemByCStringKey(ppd_file_t* ppd, const char* keyword);

// Accessors; null or 0 for a null option. Strings are lent.
SInt16 PPDUIOptionGetDefaultIndex(const PPDUIOption* option);
CFStringRef PPDUIOptionGetDefaultKey(const PPDUIOption* option);
CFStringRef PPDUIOptionGetDefaultAlias(const PPDUIOption* option);
// Index of the last choice whose keyword equals `key` ignoring case; -1 when none.
SInt32 PPDUIOptionKeyToIndex(const PPDUIOption* option, CFStringRef key);
CFStringRef PPDUIOptionIndexToKey(const PPDUIOption* option, SInt32 index);
CFStringRef PPDUIOptionAliasToKey(const PPDUIOption* option, CFStringRef alias);
