// A job's road to the device, as a CUPS queue with the family PPD runs it: its IPP attributes
// turned into the PPD's option marks, checked against the family's constraints (refused before
// anything reaches the device, with the conflict as the job's message), then the document
// through the CUPS filters of its format and the family's border stages, into the device.
#pragma once

#include <pappl/pappl.h>

#include <string>
#include <vector>

#include "app_paths.h"
#include "conflict_check.h"
#include "filter_chain.h"
#include "ipp_mapping.h"
#include "job_runs.h"
#include "shutdown_watch.h"
#include "state_keeper.h"

namespace wqapp {

// What every job of the application shares. It lives as long as the system.
struct AppContext {
  AppPaths paths;
  ConflictChecker* checker = nullptr;
  StateKeeper* keeper = nullptr;   // saves the state before a job reaches the device
  JobRuns* runs = nullptr;         // prints a job PAPPL starts twice once
  ShutdownWatch* watch = nullptr;  // ends a shutdown that a stalled device would hold
};

// The document formats the application takes through its MIME filter (PWG and Apple raster
// come through PAPPL's raster interface: raster_job.h).
extern const char* const kInputFormats[];
extern const size_t kInputFormatCount;

// The stages for a document of `format`, or empty when it takes none.
std::vector<FilterStage> stagesFor(const std::string& format, const AppPaths& paths);

// The filters' option text for the marks and the job's layout options ("Key=Choice ...").
struct LayoutOptions {
  int numberUp = 1;
  std::string pageBorder;    // "single", ...; empty: none
  std::string pageRanges;    // "1-3,5"; empty: all
  int orientation = 0;       // orientation-requested, 0 when not asked
  std::string printScaling;  // empty: the filters' default
};
std::string filterOptions(const std::vector<Mark>& marks, const LayoutOptions& layout);

// The MIME filter PAPPL calls for every format of kInputFormats; `data` is the AppContext.
bool printDocument(pappl_job_t* job, pappl_device_t* device, void* data);

// For a document PAPPL streams to the driver (PWG and Apple raster, which PAPPL decodes itself
// whatever filters are registered): the checked chain for `format`, without its input; false
// when the job must not print (stopped with its message).
bool startStreamedJob(pappl_job_t* job, AppContext* context, const std::string& format,
                      FilterJob* chain);
// Runs `chain` into the device, the job's cancel stopping it; `watch` (may be null) sees the
// device's writes.
ChainResult runToDevice(pappl_job_t* job, pappl_device_t* device, const FilterJob& chain,
                        ShutdownWatch* watch);
// The job's end from the chain's: true when it printed, else false with the job's message set.
bool finishJob(pappl_job_t* job, const ChainResult& result);

}  // namespace wqapp
