// PAPPL's starts of jobs, one per job and one job at a time per printer.
#include "job_starts.h"

#include <algorithm>

namespace wqapp {

void JobStarts::doneCallingQueue() {
  std::lock_guard<std::mutex> lock(mutex_);
  --callingQueue_;
  changed_.notify_all();
}

void JobStarts::release(int printerId, int jobId) {
  std::lock_guard<std::mutex> lock(mutex_);
  Printer& printer = printers_[printerId];
  printer.processing = false;
  printer.taken.erase(jobId);
  changed_.notify_all();
}

void JobStarts::start(JobQueue& queue, pappl_job_t* job) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (closed_) return;  // the job may be freed already
  ++callingQueue_;
  lock.unlock();
  const auto [printerId, jobId] = queue.idsOf(job);
  lock.lock();
  Printer& printer = printers_[printerId];  // a map's elements stay where they are
  if (!printer.taken.insert(jobId).second) {
    lock.unlock();
    queue.noteExtraStart(printerId, jobId);
    doneCallingQueue();
    return;
  }
  // The wait calls nothing of PAPPL's: the system may go meanwhile.
  printer.turns.push_back(jobId);
  --callingQueue_;
  changed_.notify_all();
  const int turnOf = jobId;  // named, not bound: clang takes no structured binding into a lambda
  changed_.wait(
      lock, [&] { return closed_ || (!printer.processing && printer.turns.front() == turnOf); });
  printer.turns.erase(std::find(printer.turns.begin(), printer.turns.end(), jobId));
  if (closed_) {
    printer.taken.erase(jobId);
    changed_.notify_all();
    return;
  }
  printer.processing = true;
  ++callingQueue_;
  lock.unlock();
  pappl_job_t* pending = queue.findPending(printerId, jobId);
  if (pending == nullptr) {
    // Canceled, ended or removed meanwhile. The look for the next job that started this one
    // started no other, and its later looks found this one taken: the printer's queue is
    // looked at again, so that its next job gets a start.
    release(printerId, jobId);
    queue.checkJobs(printerId);
    doneCallingQueue();
    return;
  }
  doneCallingQueue();
  // The turn is given up when the processing returns, or when its thread ends in the middle of
  // it (job_runs.h ends an extra run's thread; pthread_exit unwinds through here).
  struct Turn {
    JobStarts* starts;
    int printerId, jobId;
    ~Turn() { starts->release(printerId, jobId); }
  } const turn{this, printerId, jobId};
  queue.process(pending);
}

void JobStarts::close() {
  std::unique_lock<std::mutex> lock(mutex_);
  closed_ = true;
  changed_.notify_all();
  changed_.wait(lock, [&] { return callingQueue_ == 0; });
}

size_t JobStarts::waitingStarts(int printerId) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto printer = printers_.find(printerId);
  return printer == printers_.end() ? 0 : printer->second.turns.size();
}

}  // namespace wqapp
