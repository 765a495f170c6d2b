// Private helpers of the PPD option model: strings from PPD text, and the rule that picks an
// option's default and current choice.
#pragma once

#include <cups/ppd.h>

#include "platform/collections.h"

// A new string from a PPD keyword (UTF-8 bytes); null for null or undecodable bytes.
CFStringRef PPDCreateStringFromKeyword(const char* keyword);

// A new string from a PPD translation text; null for null or undecodable bytes. libcups hands
// every translation text back in UTF-8, whatever the PPD's LanguageEncoding: it converts
// ISOLatin1, WindowsANSI and JIS83-RKSJ files while reading, reads a file without a
// LanguageEncoding as ISO Latin-1, and then reports "UTF-8" (or nothing) as the encoding. The
// texts are therefore decoded as UTF-8; decoding them by the encoding table would garble every
// non-ASCII text a second time.
CFStringRef PPDCreateStringFromText(ppd_file_t* ppd, const char* text);

// Default and current choice of `option`: the index of the choice named by the option's
// default (0 when it names none); the index of the marked choice, or when no choice is equal to
// it the last whose keyword is a prefix of it, or -1 when nothing is marked or matches.
struct PPDChoiceIndices {
  SInt16 defIndex;
  SInt16 curIndex;
};
PPDChoiceIndices PPDFindChoiceIndices(ppd_file_t* ppd, ppd_option_t* option);

// Number of choices a record can hold for `option` (the 16-bit count bounds it).
SInt16 PPDChoiceCount(const ppd_option_t* option);
