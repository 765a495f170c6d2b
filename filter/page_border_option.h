// Whether the job options ask for page borders, told without libcups where that is exact, so
// that a job without borders never loads the libraries that insetting them needs.
#pragma once

enum class BorderAsk {
  kNo,       // no "page-border" option, or one whose value is "none"
  kYes,      // a "page-border" option with any other value
  kUnknown,  // a text only libcups can read: quotes, backslashes or braces
};

// What the options (the scheduler's argv[5]) ask of page borders as libcups' cupsParseOptions
// and cupsGetOption read them: kNo at once when no name in them can be "page-border" (in any
// case); for a text without quotes, backslashes and braces, by reading it as that function does.
BorderAsk ReadPageBorderAsk(const char* options);

// The answer for any text: ReadPageBorderAsk, and libcups itself (loaded only then) where that
// says kUnknown. False too when libcups cannot be loaded.
bool AsksForPageBorders(const char* options);
