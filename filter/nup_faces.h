// Number of pages the print system's N-up layout puts on one sheet, from the job options.
#pragma once

#include <cups/cups.h>

#include <cstdint>

// Layout rows and columns as the print system passes them on as job options.
inline constexpr const char kLayoutRowsOption[] = "com.apple.print.PrintSettings.PMLayoutRows..n.";
inline constexpr const char kLayoutColumnsOption[] =
    "com.apple.print.PrintSettings.PMLayoutColumns..n.";

// Rows times columns; 1 when either option is missing. The product saturates at the signed
// 32-bit limits instead of overflowing.
int32_t iGetNupFaces(int num_options, cups_option_t* options);
