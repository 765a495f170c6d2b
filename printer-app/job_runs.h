// Each job printed once, one job at a time per printer, inside the print callbacks: the second
// line behind job_starts.h, which stops PAPPL 1.3.1's extra starts of a job before its
// processing begins, so that since then no extra run has reached the callbacks in the load
// test. Before it, PAPPL under load handed one job to the print callback twice or more, on
// several threads at the same moment (a job submitted just as the printer's previous one ends
// starts the queue from both threads): each copy printed, or a later one found the document
// already removed and ended the printed job aborted. And when such an extra run ended, PAPPL
// took the printer for free and started its next job while the first run still printed: two
// jobs at once on one device, sharing the printer's attributes (whose shared collections libcups
// counts without a lock: a double free). Should an extra run still come through, it waits here
// for the first to end and goes no further, without touching the device, and a printer's jobs
// take their turns.
#pragma once

#include <pappl/pappl.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <utility>

namespace wqapp {

class JobRuns {
 public:
  // True when this is the job's first run, once no other job of its printer is printing: the
  // caller prints it, then calls end(). Otherwise waits until the first run has ended; a run
  // whose start came before PAPPL ended the job then ends its thread (PAPPL would end the job a
  // second time, under the printer's next job), and any other returns false with
  // `*firstPrinted` set to the first run's outcome.
  bool begin(pappl_job_t* job, bool* firstPrinted);

  // The first run of `job` ended, printed or not.
  void end(pappl_job_t* job, bool printed);

 private:
  using Key = std::pair<int, int>;  // printer id, job id: never used twice (state_keeper.h)
  struct Run {
    bool ended = false;
    bool printed = false;
    std::chrono::steady_clock::time_point at;
  };
  static Key keyOf(pappl_job_t* job);
  void forgetOldRuns(std::chrono::steady_clock::time_point now);

  std::mutex mutex_;
  std::condition_variable ended_;
  std::map<Key, Run> runs_;
  std::map<int, bool> printing_;  // printer id: a job of it is printing
};

}  // namespace wqapp
