// Private helpers of the PPD option model: strings from PPD keywords and translation texts.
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
