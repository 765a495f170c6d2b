// Spool files of lost jobs.
#include "spool_recovery.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <utility>
#include <vector>

namespace wqapp {

namespace {

using JobKey = std::pair<int, int>;  // printer id, job id

struct Known {
  std::set<JobKey> jobs;
};

void noteJob(pappl_job_t* job, void* data) {
  auto* known = static_cast<Known*>(data);
  known->jobs.insert({papplPrinterGetID(papplJobGetPrinter(job)), papplJobGetID(job)});
}

void notePrinter(pappl_printer_t* printer, void* data) {
  papplPrinterIterateAllJobs(printer, noteJob, data, 1, 0);
}

}  // namespace

std::optional<SpoolFileJob> spoolFileJob(const std::string& name) {
  SpoolFileJob job;
  int consumed = 0;
  if (sscanf(name.c_str(), "p%5dj%9d-%n", &job.printerId, &job.jobId, &consumed) != 2 ||
      consumed != 17 || job.printerId <= 0 || job.jobId <= 0)
    return std::nullopt;
  return job;
}

void removeOrphanedSpoolFiles(pappl_system_t* system, const std::string& spoolDir) {
  Known known;
  papplSystemIteratePrinters(system, notePrinter, &known);
  std::vector<std::string> orphans;
  if (DIR* dir = opendir(spoolDir.c_str()); dir != nullptr) {
    while (dirent* entry = readdir(dir)) {
      const std::optional<SpoolFileJob> job = spoolFileJob(entry->d_name);
      if (job && known.jobs.count({job->printerId, job->jobId}) == 0)
        orphans.push_back(entry->d_name);
    }
    closedir(dir);
  }
  for (const std::string& name : orphans) {
    const std::optional<SpoolFileJob> job = spoolFileJob(name);
    const std::string path = spoolDir + "/" + name;
    if (unlink(path.c_str()) == 0)
      papplLog(system, PAPPL_LOGLEVEL_WARN,
               "Job %d of printer %d was lost when the server stopped before saving it; its "
               "spool file \"%s\" is removed.",
               job->jobId, job->printerId, name.c_str());
  }
}

}  // namespace wqapp
