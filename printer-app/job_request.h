// A PAPPL job's IPP attributes read into the driver's terms: the request (ipp_mapping.h) and its
// PPD marks, the printer's installed options, the layout options and copies.
#pragma once

#include <pappl/pappl.h>

#include <string>
#include <vector>

#include "ipp_mapping.h"
#include "job_pipeline.h"

namespace wqapp {

struct JobSettings {
  std::vector<Mark> marks;      // the job's choices, in PPD order
  std::vector<Mark> installed;  // the printer's installable options
  LayoutOptions layout;
  int copies = 1;
  std::string error;  // a value the printer does not support
};

JobSettings jobSettings(pappl_job_t* job, const PrinterModel& model);

// The installable options' values as the printer keeps them (their -default attributes).
std::map<std::string, std::string> installedValues(pappl_printer_t* printer,
                                                   const PrinterModel& model);

}  // namespace wqapp
