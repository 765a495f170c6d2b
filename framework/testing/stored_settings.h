// The panes' stored choices inside the print settings, read and written by tests in the layout
// foundation/settings_layout.h gives ("WQSeries" -> queue -> keyword -> choice).
#pragma once

#include "foundation/settings_layout.h"
#include "platform/printing.h"

namespace wq::testing {

// The queue's model dictionary (lent), or null when it or the store is absent or not a
// dictionary.
CFDictionaryRef storedModel(PMPrintSettings settings, CFStringRef queue);
// The queue's model dictionary (lent), made empty and mutable where missing. Null when the
// store or the queue's entry holds something other than a dictionary.
CFMutableDictionaryRef storedModelMade(PMPrintSettings settings, CFStringRef queue);

}  // namespace wq::testing
