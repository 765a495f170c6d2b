// Page variables from the PPD and the job options.
#include "page_setup.h"

#include <strings.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

#include "c_numeric_locale.h"

// Works out a job's page geometry, orientation and duplex and leaves them in program-wide
// variables. SetCommonOptions fills these in a fixed order: the PPD's page size, the orientation,
// then the margins, which need both, and last, on request, UpdatePageVars turns the result. Until
// that turn the variables describe the unturned sheet. SetCommonOptions does not reset them first,
// so a second call starts from what the first one left unless ResetPageVars runs between.
float PageWidth = 612.0f;
float PageLength = 792.0f;
float PageLeft = 18.0f;
float PageRight = 594.0f;
float PageBottom = 36.0f;
float PageTop = 756.0f;
int32_t ColorDevice = 1;
int32_t LanguageLevel = 1;
int32_t Duplex = 0;
int32_t Orientation = 0;

// Repeats the initial values of the definitions above; the two lists must change together.
void ResetPageVars() {
  PageWidth = 612.0f;
  PageLength = 792.0f;
  PageLeft = 18.0f;
  PageRight = 594.0f;
  PageBottom = 36.0f;
  PageTop = 756.0f;
  ColorDevice = 1;
  LanguageLevel = 1;
  Duplex = 0;
  Orientation = 0;
}

namespace {

// Any other text counts as on, the empty string included.
bool IsOff(const char* value) {
  return strcasecmp(value, "no") == 0 || strcasecmp(value, "off") == 0 ||
         strcasecmp(value, "false") == 0;
}

// atoi without overflow: values beyond the int range are clamped.
int64_t IntegerValue(const char* value) {
  // strtoll stops at its own limits on overflow, so a number of any length still ends up clamped
  // below. Text without leading digits gives 0.
  const long long n = strtoll(value, nullptr, 10);
  if (n > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (n < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return n;
}

// atof takes its decimal point from the locale, so the guard has to live across the call: under a
// comma locale "12.5" would read as 12.
float NumberValue(const char* value) {
  ScopedCLocale c_locale;
  return static_cast<float>(atof(value));
}

void ApplyOrientation(ppd_file_t* ppd, int num_options, cups_option_t* options) {
  if (const char* landscape = cupsGetOption("landscape", num_options, options)) {
    // Without a PPD, or with one whose landscape angle is not positive, landscape means 3.
    if (!IsOff(landscape)) Orientation = (ppd != nullptr && ppd->landscape > 0) ? 1 : 3;
    // A landscape option settles the matter even when it is off: orientation-requested is then not
    // looked at and Orientation keeps its value.
    return;
  }
  if (const char* requested = cupsGetOption("orientation-requested", num_options, options)) {
    // The Internet Printing Protocol's values: 3 portrait, 4 landscape, 5 reverse landscape,
    // 6 reverse portrait.
    int64_t value = IntegerValue(requested) - 3;
    // The protocol lists the two reverse cases the other way round from Orientation: 5 gives 2,
    // flipped to 3, and 6 gives 3, flipped to 2.
    if (value > 1) value ^= 1;
    Orientation = static_cast<int32_t>(value);
  }
}

// Each margin option names an edge of the page as the user sees it; which variable that is
// depends on the orientation.
void ApplyMargins(int num_options, cups_option_t* options) {
  // Left and bottom edges take the distance itself, right and top edges are measured back from the
  // unturned width or length. With Orientation 2 and a width of 612, page-left=20 sets PageRight
  // to 592, which UpdatePageVars later turns into a PageLeft of 612 - 592 = 20.
  if (const char* v = cupsGetOption("page-left", num_options, options)) {
    const float n = NumberValue(v);
    switch (Orientation & 3) {
      case 0:
        PageLeft = n;
        break;
      case 1:
        PageBottom = n;
        break;
      case 2:
        PageRight = PageWidth - n;
        break;
      case 3:
        PageTop = PageLength - n;
        break;
    }
  }
  if (const char* v = cupsGetOption("page-right", num_options, options)) {
    const float n = NumberValue(v);
    switch (Orientation & 3) {
      case 0:
        PageRight = PageWidth - n;
        break;
      case 1:
        PageTop = PageLength - n;
        break;
      case 2:
        PageLeft = n;
        break;
      case 3:
        PageBottom = n;
        break;
    }
  }
  if (const char* v = cupsGetOption("page-bottom", num_options, options)) {
    const float n = NumberValue(v);
    switch (Orientation & 3) {
      case 0:
        PageBottom = n;
        break;
      case 1:
        PageLeft = n;
        break;
      case 2:
        PageTop = PageLength - n;
        break;
      case 3:
        PageRight = PageWidth - n;
        break;
    }
  }
  if (const char* v = cupsGetOption("page-top", num_options, options)) {
    const float n = NumberValue(v);
    switch (Orientation & 3) {
      case 0:
        PageTop = PageLength - n;
        break;
      case 1:
        PageRight = PageWidth - n;
        break;
      case 2:
        PageBottom = n;
        break;
      case 3:
        PageLeft = n;
        break;
    }
  }
}

// Relies on the marks that SetCommonOptions has set in the PPD; one match under any of the option
// names is enough.
bool DuplexMarked(ppd_file_t* ppd) {
  static const char* const kDuplexOptions[] = {"Duplex", "JCLDuplex", "EFDuplex", "KD03Duplex"};
  for (const char* option : kDuplexOptions) {
    if (ppdIsMarked(ppd, option, "DuplexNoTumble") || ppdIsMarked(ppd, option, "DuplexTumble")) {
      return true;
    }
  }
  return false;
}

}  // namespace

ppd_file_t* SetCommonOptions(int num_options, cups_option_t* options, int32_t change_size) {
  setlocale(LC_TIME, "");

  const char* ppd_path = getenv("PPD");
  ppd_file_t* ppd = ppd_path ? ppdOpenFile(ppd_path) : nullptr;
  if (ppd != nullptr) {
    // Defaults go first so that the job's own choices replace them; the other way round the
    // defaults would win.
    ppdMarkDefaults(ppd);
    cupsMarkOptions(ppd, num_options, options);
    // A null name asks for the size that is marked now. When there is none, the page variables
    // stay as they were.
    if (ppd_size_t* size = ppdPageSize(ppd, nullptr)) {
      PageWidth = size->width;
      PageLength = size->length;
      PageLeft = size->left;
      PageBottom = size->bottom;
      PageRight = size->right;
      PageTop = size->top;
      fprintf(stderr, "DEBUG: Page = %.0fx%.0f; %.0f,%.0f to %.0f,%.0f\n", PageWidth, PageLength,
              PageLeft, PageBottom, PageRight, PageTop);
    }
    ColorDevice = ppd->color_device;
    LanguageLevel = ppd->language_level;
  }

  ApplyOrientation(ppd, num_options, options);
  ApplyMargins(num_options, options);
  if (change_size) UpdatePageVars();
  // Duplex is only raised here, so the 0 of a one-sided job comes from the initial value or
  // ResetPageVars.
  if (ppd != nullptr && DuplexMarked(ppd)) Duplex = 1;
  return ppd;
}

// Turns whatever the variables hold, so it must run once for each time they are filled: a second
// call with Orientation 1 would swap everything back.
void UpdatePageVars() {
  // Cases 2 and 3 need the old values after some variables are already overwritten, hence the
  // copies.
  const float w = PageWidth, l = PageLength;
  const float left = PageLeft, right = PageRight, bottom = PageBottom, top = PageTop;
  switch (Orientation & 3) {
    case 0:
      break;
    case 1:
      std::swap(PageLeft, PageBottom);
      std::swap(PageRight, PageTop);
      std::swap(PageWidth, PageLength);
      break;
    case 2:
      PageLeft = w - right;
      PageRight = w - left;
      PageBottom = l - top;
      PageTop = l - bottom;
      break;
    // The old top edge becomes the left one: a 612 x 792 page with right 600 and top 700 gets left
    // 792 - 700 = 92 and bottom 612 - 600 = 12.
    case 3:
      PageWidth = l;
      PageLength = w;
      PageTop = w - left;
      PageBottom = w - right;
      PageRight = l - bottom;
      PageLeft = l - top;
      break;
  }
}
