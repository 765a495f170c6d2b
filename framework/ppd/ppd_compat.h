// PPD-module functions that nothing in the driver calls, kept working and tested for code
// written against the whole interface.
#pragma once

#include <cups/ppd.h>

#include "platform/toolkit.h"
#include "ppd/ppd_option.h"
#include "ppd/session_context.h"

// The string encoding the PPD's LanguageEncoding names (Mac Roman for none, unknown or no PPD).
void GetCFStringEncodingFromPPD(ppd_file_t* ppd, CFStringEncoding* encoding);
// A copy of the translation text of option `keyword`'s choice `choice` (ignoring case), or null.
CFStringRef PDECustomGetPPDAliasItem(CFStringRef keyword, CFStringRef choice, ppd_file_t* ppd);
// The option's main keyword (lent); null for a null option.
CFStringRef PPDUIOptionGetSelfKey(const PPDUIOption* option);
// The option's translation text (lent); null for a null option.
CFStringRef PPDUIOptionGetSelfAlias(const PPDUIOption* option);
// The number of choices; 0 for a null option.
SInt16 PPDUIOptionGetItemCount(const PPDUIOption* option);
// The translation text of the last choice whose keyword equals `key` ignoring case (lent).
CFStringRef PPDUIOptionKeyToAlias(const PPDUIOption* option, CFStringRef key);
// The translation text of the choice at `index` (lent); null outside the choices.
CFStringRef PPDUIOptionIndexToAlias(const PPDUIOption* option, SInt32 index);

// Fixed-size option record: texts held as characters.
inline constexpr int kPPDUITinyKeywordSize = 42;  // up to 41 bytes and the terminator
inline constexpr int kPPDUITinyAliasSize = 124;   // up to 123 bytes and the terminator
struct PPDUIOptionTiny;
struct PPDUIChoiceTiny {
  char keyword[kPPDUITinyKeywordSize];
  char alias[kPPDUITinyAliasSize];
  PPDUIOptionTiny* parent;
};
struct PPDUIOptionTiny {
  char keyword[kPPDUITinyKeywordSize];
  char alias[kPPDUITinyAliasSize];
  SInt16 defIndex;
  SInt16 curIndex;
  SInt16 numChoices;
  PPDUIChoiceTiny* choices;
};
// Fills an empty fixed-size record: 1 when filled (also with nothing marked), 0 when it cannot be.
SInt32 SetupPPDUIOptionTiny(PPDUIOptionTiny* option, ppd_file_t* ppd, const char* keyword);
// Frees the choice array of a fixed-size record.
void ClearPPDUIOptionTiny(PPDUIOptionTiny* option);

// The core context the session record points at (the record must not be null).
PDECoreContext* QVPDECoreGetContextArgument(PDESessionRecord* session);
// The print-settings key of the model dictionaries (lent); null before initialisation.
CFStringRef PDECoreGetPPDProductNameArgument(PDESessionRecord* session);
// The plug-in name; nothing assigns it, so it is null.
CFStringRef PDECoreGetPluginNameArgument(PDESessionRecord* session);
// The queue identifier captured at initialisation (lent), or null.
CFStringRef PDECoreGetPrintQueueNameArgument(PDESessionRecord* session);
// 1 in *value for the true boolean under `key`, else 0; -1 when the value is not a boolean.
OSStatus QVPrintSettingsGetBoolean(PMPrintSettings settings, CFStringRef key, UInt8* value);
// The print-settings value under `key` (lent), unchecked; the status of the lookup.
OSStatus QVPrintSettingsGetCFNumber(PMPrintSettings settings, CFStringRef key, CFTypeRef* value);
// The pane bundle's string for `key` from table `table` (caller releases), or null.
CFStringRef QVCopyLocalizedStringFromTableInBundle(PDESessionRecord* session, CFStringRef key,
                                                   CFStringRef table);

// Stores keyword=choice in the model dictionary and marks it in the PPD; 0, or -50.
OSStatus PDECustomSetJobTicketPPDDict(PDESessionRecord* session, CFStringRef keyword,
                                      CFStringRef choice);
// A string stored at the top level of the print settings (lent, null when not a string).
OSStatus PDECustomGetJobTicketPPDDictRoot(PDESessionRecord* session, CFStringRef key,
                                          CFStringRef* value);
// A number stored at the top level of the print settings (-1 when unreadable; -10 for a bad key).
OSStatus PDECustomGetJobTicketSInt32DictPMPrintSettingsRef(PDESessionRecord* session,
                                                           const char* key, SInt32* value);
// The same through the host's page format, which serves the orientation only.
OSStatus PDECustomGetJobTicketSInt32DictPMPageFormatRef(PDESessionRecord* session, const char* key,
                                                        SInt32* value);

// The document's "PageSize" choice keyword, or null; the caller releases it when *owned is 1.
CFStringRef GetPaperNameByStandardTicketArgument(UInt8* owned, PDESessionRecord* session);
// Disables the pop-up's items that an installed option's constraint rules out.
void CCDisableMenuItemsWithInstallableOption(NSPopUpButton* popup, PPDUIOption* option,
                                             PDESessionRecord* session);
