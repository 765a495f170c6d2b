// System facts the framework asks the desktop for: the system version (Gestalt "sysv") and the
// user's preferences folder. Here the version is one settable value and the preferences folder
// is the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config).
#pragma once

#include <string>

#include "platform/types.h"

using OSType = UInt32;
constexpr OSType WQFourCharCode(const char (&code)[5]) {
  return (static_cast<OSType>(static_cast<unsigned char>(code[0])) << 24) |
         (static_cast<OSType>(static_cast<unsigned char>(code[1])) << 16) |
         (static_cast<OSType>(static_cast<unsigned char>(code[2])) << 8) |
         static_cast<OSType>(static_cast<unsigned char>(code[3]));
}
inline constexpr OSType gestaltSystemVersion = WQFourCharCode("sysv");

// Answers gestaltSystemVersion only; other selectors give -5551 (unknown selector).
OSErr Gestalt(OSType selector, SInt32* response);
// The value Gestalt reports for "sysv" (0x1040 unless set).
void WQSetSystemVersion(SInt32 version);

inline constexpr OSType kUserDomain = WQFourCharCode("usr ");
inline constexpr OSType kPreferencesFolderType = WQFourCharCode("pref");
inline constexpr OSErr fnfErr = -43;
// Finds a folder; only (kUserDomain, kPreferencesFolderType) is known. With createFolder false a
// missing folder gives fnfErr. The path has no trailing slash.
OSErr WQFindFolder(OSType domain, OSType folderType, Boolean createFolder, std::string* path);
