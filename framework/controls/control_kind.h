// Control kinds: four-character codes, the first character in the most significant byte.
#pragma once

#include "platform/system.h"

using PDEControlKind = UInt32;
// With the first character on top, "popb" becomes 0x706F7062; the table keeps just the low 32 bits
// of an entry's kind, which hold the whole code.
inline constexpr PDEControlKind kPDEControlPopupButton = WQFourCharCode("popb");
inline constexpr PDEControlKind kPDEControlRadioGroup = WQFourCharCode("rgrp");
inline constexpr PDEControlKind kPDEControlCheckBox = WQFourCharCode("cbox");
inline constexpr PDEControlKind kPDEControlStaticText = WQFourCharCode("stxt");
inline constexpr PDEControlKind kPDEControlEditText = WQFourCharCode("etxt");
inline constexpr PDEControlKind kPDEControlUnicodeEditText = WQFourCharCode("eutx");
// CTblUISetByPPD hides an icon that has a PPD keyword even when its initEnable flag is set.
inline constexpr PDEControlKind kPDEControlIcon = WQFourCharCode("icon");
inline constexpr PDEControlKind kPDEControlDataBrowser = WQFourCharCode("datb");
inline constexpr PDEControlKind kPDEControlGroupBox = WQFourCharCode("grpb");
