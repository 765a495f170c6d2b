// Private helpers of the paper and document geometry functions.
#pragma once

#include "platform/types.h"

struct PMRect;

// System version from which the destination paper, scale-to-fit and the host's own paper
// names are honoured (10.4).
inline constexpr SInt32 kQVPaperNamesSystemVersion = 0x1040;

// Paper width and length of a rectangle for an orientation: landscape (2) and reverse
// landscape (4) swap them. Absolute values, in single precision as the PPD's sizes are.
struct PaperExtent {
  float width;
  float length;
};
PaperExtent PaperExtentOfRect(const PMRect& rect, SInt32 orientation);

// True when the system version is at least kQVPaperNamesSystemVersion.
bool PaperNamesSystemVersionReached();
