// Jobs started twice by PAPPL, printed once.
#include "job_runs.h"

#include <pthread.h>

namespace wqapp {

namespace {

// A second start comes at the same moment as the first or right after it ends; an ended run is
// remembered this long so that the list stays small on a server that runs for months.
constexpr std::chrono::minutes kRememberEnded{10};

}  // namespace

JobRuns::Key JobRuns::keyOf(pappl_job_t* job) {
  return {papplPrinterGetID(papplJobGetPrinter(job)), papplJobGetID(job)};
}

void JobRuns::forgetOldRuns(std::chrono::steady_clock::time_point now) {
  for (auto run = runs_.begin(); run != runs_.end();)
    run = run->second.ended && now - run->second.at > kRememberEnded ? runs_.erase(run)
                                                                     : std::next(run);
}

bool JobRuns::begin(pappl_job_t* job, bool* firstPrinted) {
  const Key key = keyOf(job);
  std::unique_lock<std::mutex> lock(mutex_);
  const auto now = std::chrono::steady_clock::now();
  // Named, not bound, so that the wait below can capture it (clang takes no structured binding
  // into a lambda).
  const auto emplaced = runs_.try_emplace(key);
  const auto run = emplaced.first;
  if (emplaced.second) {
    forgetOldRuns(now);
    run->second.at = now;
    ended_.wait(lock, [&] { return !printing_[key.first]; });
    printing_[key.first] = true;
    return true;
  }
  const bool firstRunning = !run->second.ended;
  ended_.wait(lock, [&] { return run->second.ended; });
  *firstPrinted = run->second.printed;
  lock.unlock();
  papplLogJob(job, PAPPL_LOGLEVEL_WARN,
              "PAPPL started this job a second time; it is printed once.");
  // This run's start came before PAPPL ended the job after its first run when this run came
  // while the first one printed, or when the job has no completion time yet. That end finishes
  // the job, closes the device and starts the printer's next job; returning would end the job
  // once more, closing the device and clearing the printer's current job under that next one,
  // which then ends "completed" with nothing printed. So this thread ends here (PAPPL holds no
  // lock while it runs a job's callbacks). A run that may have started after that end returns,
  // so that PAPPL ends again the job it took up.
  if (firstRunning || papplJobGetTimeCompleted(job) == 0) pthread_exit(nullptr);
  return false;
}

void JobRuns::end(pappl_job_t* job, bool printed) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const Key key = keyOf(job);
    Run& run = runs_[key];
    if (!run.ended) printing_[key.first] = false;
    run.ended = true;
    run.printed = printed;
    run.at = std::chrono::steady_clock::now();
  }
  ended_.notify_all();
}

}  // namespace wqapp
