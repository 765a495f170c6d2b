// Where the panes keep the user's choices inside the print settings:
//   print settings -> "WQSeries" -> print queue identifier -> PPD main keyword -> choice keyword.
// The settings store and the session context write this layout; the print dialog program, its
// settings and preset files and the tests read it. Only this header spells it.
#pragma once

// Top-level print-settings key of the dictionary that holds every queue's model dictionary
// (a literal, so that CFSTR takes it).
#define kQVSettingsRootKey "WQSeries"
