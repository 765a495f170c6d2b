// Number of pages per sheet from the layout rows and columns job options.
#include "nup_faces.h"

#include <limits>

#include "str2num.h"

int32_t iGetNupFaces(int num_options, cups_option_t* options) {
  const char* rows = cupsGetOption(kLayoutRowsOption, num_options, options);
  const char* columns = cupsGetOption(kLayoutColumnsOption, num_options, options);
  if (rows == nullptr || columns == nullptr) return 1;
  const int64_t product = static_cast<int64_t>(str2num(rows)) * str2num(columns);
  if (product > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (product < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(product);
}
