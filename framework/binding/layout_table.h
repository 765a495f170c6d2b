// The layout table: one row per control, binding it to one PPD main keyword. The functions fill
// controls from the PPD, compact the layout over hidden controls, show defaults and stored
// values, and turn what a control shows into summary text. A row whose control is hidden counts
// as absent everywhere.
#pragma once

#include <cups/ppd.h>

#include <cstdint>

#include "platform/toolkit.h"

enum : SInt16 {
  kLayoutRowStaticText = 2,
  kLayoutRowPopup = 3,
  kLayoutRowCheckBox = 4,
  kLayoutRowEditText = 6,
  kLayoutRowEnd = -1,
};

struct LayoutTableRow {
  NSControl* control;  // a pane outlet
  SInt16 kind;
  const char* keyword;  // PPD main keyword; null in static-text rows
  CFStringRef key;      // the same keyword as a string
  CFStringRef value;    // owned: choice keyword, "True"/"False", or text; null until set
  intptr_t extra;       // static text: non-zero appends ":" to the label
};

void initializeUI(ppd_file_t* ppd, LayoutTableRow* table, CFStringRef bundleIdentifier);
void initializeStaticText(LayoutTableRow* row, CFStringRef bundleIdentifier, ppd_file_t* ppd);
void initializeCheckBox(LayoutTableRow* row, CFStringRef bundleIdentifier, ppd_file_t* ppd);
void initializePopup(ppd_file_t* ppd, LayoutTableRow* row);
void initializeControlRect(LayoutTableRow* table, NSView* view);
void setDefaults(ppd_file_t* ppd, LayoutTableRow* table);
// Caller releases.
CFStringRef getDefaultValueFromPPD(ppd_file_t* ppd, const char* keyword);
SInt32 setPPDValueToControl(LayoutTableRow* row, CFStringRef value);
// The text of the option's choice `choice`; caller releases. Null when missing.
CFStringRef getLocalizeValueFromPPD(ppd_file_t* ppd, const char* keyword, CFStringRef choice);
// The text a control shows, for the summary; caller releases.
CFStringRef getLocalizeValueFromControl(LayoutTableRow* row, ppd_file_t* ppd);
// Keys of the visible non-label rows, in row order; caller releases.
CFMutableArrayRef CustomSupportedPPDOptionKeys(LayoutTableRow* table);
// Frees every row's value and the table itself (allocated with new[]); nothing for null.
void freeLayoutTable(LayoutTableRow* table);

// An edit text row starts empty (the first argument is not used).
void initializeEditText(void* ignored, LayoutTableRow* row);
