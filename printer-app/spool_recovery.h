// What a server killed in the middle left behind, put right when it starts again (the state
// is saved as state_keeper.h says):
// - a job that was printing ends aborted: the device may have printed it in part or whole, and
//   printing it again could print it twice, so its message asks the user to check (so does a
//   streamed raster job, which PAPPL prints as it comes and keeps no file of);
// - a job PAPPL had started but of which nothing had reached the device (markReachingDevice()
//   says which did) waits to print again;
// - a job whose document was not yet on record (the server was killed while or just after it
//   came) ends aborted, with a message saying nothing of it was printed;
// - a job whose document is gone ends aborted alike;
// - a job waiting to print prints;
// - spool files of no active job (a document that came while the server was killed, a finished
//   job's) are removed, then and while the server runs, so that nothing stays in the spool.
// PAPPL 1.3.1 would bring the printing job back as "processing" for good, keep the others held
// for good, and leave the waiting ones until a new job came.
#pragma once

#include <pappl/pappl.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wqapp {

// The printer and job a spool file name stands for ("p00001j000000006-report_ps.ps"), as PAPPL
// names its job files; none for any other name.
struct SpoolFileJob {
  int printerId = 0;
  int jobId = 0;
};
std::optional<SpoolFileJob> spoolFileJob(const std::string& name);

// A job a kill left half way, as the state file records it.
struct InterruptedJob {
  enum class Kind {
    Printing,         // it was printing
    DocumentNotKept,  // its document was not on record yet
    DocumentMissing,  // its document is gone from the spool
    NothingPrinted,   // it had started, nothing of it had reached the device: it prints again
  };
  int printerId = 0;
  int jobId = 0;
  Kind kind = Kind::Printing;
};

// Marks, in the spool beside the job's document, that its data is about to reach the device; the
// mark goes with the job's other files when it ends. REQUIRES: the job's state saved as printing.
void markReachingDevice(pappl_job_t* job);

// The name of that mark for job `jobId` of printer `printerId`.
std::string deviceMarkName(int printerId, int jobId);

// The job's message for `kind`, in the user's words.
const char* interruptedJobMessage(InterruptedJob::Kind kind);

// PAPPL's state file `text` with each interrupted job's record made that of a job aborted at
// `now` (its document no longer named), or of one waiting to print for NothingPrinted; the jobs
// so changed in `jobs`. `fileExists` says whether a recorded document or a device mark is there.
// Records of other jobs and other lines stay byte for byte.
std::string endInterruptedJobs(const std::string& text,
                               const std::function<bool(const std::string&)>& fileExists, long now,
                               std::vector<InterruptedJob>* jobs);

// The state file at `path` put right by endInterruptedJobs, before PAPPL loads it; the jobs
// changed. REQUIRES: the system not yet created from it.
std::vector<InterruptedJob> endInterruptedJobsInStateFile(const std::string& path);

// Gives each of `jobs` its message and reasons and names it in the log. REQUIRES: the state
// loaded.
void reportInterruptedJobs(pappl_system_t* system, const std::vector<InterruptedJob>& jobs);

// Removes the files of `spoolDir` that belong to no active job: documents of jobs a kill left
// without a record, and the records of their attributes that PAPPL 1.3.1 writes for a job at a
// save and leaves behind when the job ends. Safe while the system runs.
void removeEndedJobsFiles(pappl_system_t* system, const std::string& spoolDir);

// Runs removeEndedJobsFiles every few seconds while the system runs. REQUIRES: `spoolDir`
// outlives the system.
void keepSpoolClean(pappl_system_t* system, const std::string& spoolDir);

// Starts the jobs the state brought back waiting (PAPPL starts a printer's queue only when a new
// job comes). REQUIRES: the system not yet running; they start once it runs.
void startWaitingJobs(pappl_system_t* system);

}  // namespace wqapp
