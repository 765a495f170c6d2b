// PWG and Apple raster jobs. PAPPL 1.3.1 decodes raster documents itself and hands the driver
// their lines, whatever MIME filters are registered; the driver writes them out again as a PWG
// raster stream into the raster chain (job_pipeline.h: rastertops, then pstops and the family's
// filter), so that raster jobs reach the device as PostScript with the PPD's set-up code.
#pragma once

#include <pappl/pappl.h>

#include "job_pipeline.h"

namespace wqapp {

// The context the raster callbacks use (they have no data argument of their own).
void setRasterContext(AppContext* context);

// PAPPL's raster callbacks.
bool rasterStartJob(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device);
bool rasterStartPage(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device,
                     unsigned page);
bool rasterWriteLine(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device,
                     unsigned y, const unsigned char* line);
bool rasterEndPage(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device,
                   unsigned page);
bool rasterEndJob(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device);

}  // namespace wqapp
