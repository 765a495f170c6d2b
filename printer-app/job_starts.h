// Each job started once, one job at a time per printer, before PAPPL's own processing of it
// begins. PAPPL 1.3.1 starts a printer's next pending job on a thread of its own, running
// `_papplJobProcess(job)`, whenever a job is submitted or one ends. It reads the printer's
// current job without a lock and does not mark the job it starts, so two such looks at once (a
// job submitted just as the previous one ends) start one job twice, or two different jobs of one
// printer at once. Each run opens the printer's device at its start and closes it at its end (a
// file: device always, another when no job is waiting), so an extra run closed the device under
// the printer's next job, whose start then failed and which PAPPL ended "completed" without
// calling the driver.
//
// The application takes those threads over (job_process_hook.cpp puts its own
// `_papplJobProcess` in the library's place, and calls close() from its own papplSystemDelete)
// and passes each start through JobStarts::start:
// - a start of a job another start has taken returns at once, touching neither the job nor the
//   device;
// - a start while another job of the printer is in PAPPL's processing waits for that run to
//   return, its turn kept in the order the starts came. It cannot simply give up: the running
//   job's end looks for the printer's next job from inside its processing, so that start comes
//   while the run is still on;
// - at its turn a start finds its job again by the printer's and the job's ids (PAPPL may have
//   removed either meanwhile). A job no longer pending (ended, canceled, removed) is left as it
//   is, and PAPPL is made to look for the printer's next job, since its look that started this
//   one started no other: no pending job is left without a start.
// No job's state changes: clients see the jobs as PAPPL alone would show them.
#pragma once

#include <pappl/pappl.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <utility>

namespace wqapp {

// What a start asks of PAPPL. Each call may read PAPPL's objects; JobStarts makes them only
// while the system is there (see JobStarts::close).
class JobQueue {
 public:
  virtual ~JobQueue() = default;
  // The ids of the printer and of the job PAPPL started a thread for.
  virtual std::pair<int, int> idsOf(pappl_job_t* job) = 0;
  // The job found again when it may start now: still pending, on a printer neither stopped
  // nor deleted, on a running system. Else null.
  virtual pappl_job_t* findPending(int printerId, int jobId) = 0;
  // PAPPL's own processing of the job, which ends by looking for the printer's next job.
  virtual void process(pappl_job_t* job) = 0;
  // Has PAPPL look for the printer's next pending job (it starts it on a thread of its own).
  virtual void checkJobs(int printerId) = 0;
  // A start that returned because the job is started already (for the log).
  virtual void noteExtraStart(int printerId, int jobId) = 0;
};

class JobStarts {
 public:
  JobStarts() = default;
  JobStarts(const JobStarts&) = delete;
  JobStarts& operator=(const JobStarts&) = delete;

  // One start of `job` by PAPPL, on the thread PAPPL made for it: processes the job through
  // `queue` at most once, and only when no other job of its printer is being processed.
  void start(JobQueue& queue, pappl_job_t* job);

  // The system is about to be freed: waiting starts leave without calling `queue`, later ones
  // return at once, and this returns once no start is calling it outside a job's processing.
  // A processing under way is not waited for (PAPPL ends it or frees it, as without this).
  // Starts are refused from then on.
  void close();

  // Starts of the printer's jobs waiting for their turn.
  size_t waitingStarts(int printerId);

 private:
  struct Printer {
    std::set<int> taken;      // jobs a start has taken, waiting or being processed
    std::deque<int> turns;    // jobs waiting, in the order their starts came
    bool processing = false;  // a start of the printer holds its turn
  };
  // Leaves the part in which a start may call the queue.
  void doneCallingQueue();
  // Gives the printer's turn and the job up.
  void release(int printerId, int jobId);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<int, Printer> printers_;
  int callingQueue_ = 0;  // starts that may call the queue now
  bool closed_ = false;
};

}  // namespace wqapp
