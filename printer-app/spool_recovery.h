// A server killed in the middle leaves in its spool the documents of jobs that PAPPL does not
// bring back (a job still pending when the process died has no saved record, only its file).
// On start, each such file is removed and named in the log, so that nothing stays in the spool
// and the loss is said; it is never printed without the options its client asked for.
#pragma once

#include <pappl/pappl.h>

#include <optional>
#include <string>

namespace wqapp {

// The printer and job a spool file name stands for ("p00001j000000006-report_ps.ps"), as PAPPL
// names its job files; none for any other name.
struct SpoolFileJob {
  int printerId = 0;
  int jobId = 0;
};
std::optional<SpoolFileJob> spoolFileJob(const std::string& name);

// Removes the files of `spoolDir` that belong to no job the system knows. REQUIRES: the state
// loaded, the system not yet running.
void removeOrphanedSpoolFiles(pappl_system_t* system, const std::string& spoolDir);

}  // namespace wqapp
