// The printer mapping (ipp_mapping.h) handed to PAPPL: the driver data PAPPL publishes itself
// (media, sources, types, bins, sides, resolutions) and the attributes it does not know, which
// the driver adds (finishings and their templates, the covers, the vendor attributes and their
// defaults, the layout options, the constraints). Each attribute is published once: what PAPPL
// publishes from the driver data is never added again.
#pragma once

#include <pappl/pappl.h>

#include "ipp_mapping.h"

namespace wqapp {

// The document format the driver prints: what the filter chain hands the device.
constexpr const char kDriverFormat[] = "application/vnd.cups-postscript";

// The layout options the filters take that IPP clients send as job attributes.
constexpr const char kNumberUp[] = "number-up";
constexpr const char kPageBorder[] = "page-border";

// Fills `data` from `model` (which must outlive the printer: the data points into it) and
// returns the extra attributes (the caller's to free).
ipp_t* fillDriverData(const PrinterModel& model, pappl_pr_driver_data_t* data);

}  // namespace wqapp
