// Page geometry, orientation and duplex of a job, read from the PPD and the job options into
// program-wide page variables for PostScript output.
#pragma once

#include <cups/cups.h>
#include <cups/ppd.h>

#include <cstdint>

// Points (1/72 inch). Initial values: US Letter with the usual margins.
extern float PageWidth;
extern float PageLength;
extern float PageLeft;
extern float PageRight;
extern float PageBottom;
extern float PageTop;
extern int32_t ColorDevice;
extern int32_t LanguageLevel;
extern int32_t Duplex;
// 0 portrait, 1 landscape, 2 reverse portrait, 3 reverse landscape; only the low two bits count.
extern int32_t Orientation;

// Puts every page variable back to its value at program start.
void ResetPageVars();

// Opens the PPD named by the "PPD" environment variable, marks its defaults and the job options,
// and reads the page size, colour, language level, orientation, margins and duplex from them.
// With change_size non-zero the page variables are then turned for the orientation. Returns the
// PPD, which the caller closes, or null when it cannot be opened (the variables then keep what
// the options alone give).
ppd_file_t* SetCommonOptions(int num_options, cups_option_t* options, int32_t change_size);

// Rewrites the page variables for the current Orientation.
void UpdatePageVars();
