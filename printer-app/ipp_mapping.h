// The family PPD seen as an IPP printer, as the client library maps it (ipp_printer_model.h),
// under the application's own namespace.
#pragma once

#include "ipp_printer_model.h"

namespace wqapp {

using wqclient::CoverMapping;
using wqclient::findVendor;
using wqclient::Finishing;
using wqclient::installedMarks;
using wqclient::ippKeyword;
using wqclient::IppValues;
using wqclient::ippValuesOf;
using wqclient::JobMarks;
using wqclient::JobRequest;
using wqclient::KeywordChoice;
using wqclient::mapPrinterModel;
using wqclient::Mark;
using wqclient::marksForJob;
using wqclient::MediaSize;
using wqclient::OutputBinValue;
using wqclient::PrinterModel;
using wqclient::Resolution;
using wqclient::VendorOption;

}  // namespace wqapp
