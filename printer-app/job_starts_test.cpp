// Jobs started by PAPPL's racing checks: each processed once, one at a time, none left waiting.
#include "job_starts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace wqapp {
namespace {

constexpr int kPrinter = 1;

// One printer's jobs, started as PAPPL 1.3.1 starts them when two threads look for the next job
// at once: every look starts the printer's first pending job twice, each on a thread of its own,
// whether or not another job is being processed. A processing ends by looking again.
class RacingPrinter : public JobQueue {
 public:
  enum class State { Pending, Processing, Ended, Canceled };
  struct Job {
    int id = 0;
    State state = State::Pending;
    int runs = 0;
    bool held = false;            // its processing waits for release()
    std::function<void()> atEnd;  // called once it has looked for the next job
  };

  RacingPrinter(JobStarts& starts, int jobs) : starts_(starts), jobs_(jobs) {
    for (int i = 0; i < jobs; ++i) jobs_[i].id = i + 1;
  }
  ~RacingPrinter() override { joinAll(); }

  Job& job(int id) { return jobs_[id - 1]; }

  // PAPPL looking for the printer's next job (a job submitted, a printer resumed): the starts
  // it made, and how many of them have returned.
  struct Look {
    int starts = 0;
    std::atomic<int> returned{0};
  };
  std::shared_ptr<Look> lookForNextJob() {
    auto look = std::make_shared<Look>();
    std::lock_guard<std::mutex> lock(mutex_);
    for (Job& job : jobs_) {
      if (job.state != State::Pending) continue;
      for (look->starts = 0; look->starts < 2; ++look->starts)
        threads_.emplace_back([this, &job, look] {
          starts_.start(*this, handleOf(job));
          ++look->returned;
        });
      break;
    }
    return look;
  }

  void cancel(int id) {
    std::lock_guard<std::mutex> lock(mutex_);
    job(id).state = State::Canceled;
  }

  void waitUntilProcessing(int id) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return job(id).state == State::Processing; });
  }

  void release(int id) {
    std::lock_guard<std::mutex> lock(mutex_);
    job(id).held = false;
    changed_.notify_all();
  }

  // Joins every start's thread, those started meanwhile included.
  void joinAll() {
    for (;;) {
      std::thread thread;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (threads_.empty()) return;
        thread = std::move(threads_.back());
        threads_.pop_back();
      }
      thread.join();
    }
  }

  // The most jobs processed at one time, and calls from a start after the system had gone.
  int mostAtOnce() const { return mostAtOnce_; }
  int callsAfterClose() const { return callsAfterClose_; }
  void systemGone() {
    std::lock_guard<std::mutex> lock(mutex_);
    gone_ = true;
  }

  std::pair<int, int> idsOf(pappl_job_t* handle) override {
    std::lock_guard<std::mutex> lock(mutex_);
    noteCall();
    return {kPrinter, jobOf(handle).id};
  }

  pappl_job_t* findPending(int printerId, int jobId) override {
    std::lock_guard<std::mutex> lock(mutex_);
    noteCall();
    EXPECT_EQ(printerId, kPrinter);
    return job(jobId).state == State::Pending ? handleOf(job(jobId)) : nullptr;
  }

  void process(pappl_job_t* handle) override {
    Job& job = jobOf(handle);
    {
      std::unique_lock<std::mutex> lock(mutex_);
      ++job.runs;
      job.state = State::Processing;
      mostAtOnce_ = std::max(mostAtOnce_, ++atOnce_);
      changed_.notify_all();
      changed_.wait(lock, [&] { return !job.held; });
      job.state = State::Ended;
      --atOnce_;
    }
    // A processing looks for the next job from inside: at worst its starts have come, and
    // returned or begun to wait, before the processing returns.
    const auto look = lookForNextJob();
    while (look->returned + static_cast<int>(starts_.waitingStarts(kPrinter)) < look->starts)
      std::this_thread::yield();
    if (job.atEnd) job.atEnd();
  }

  void checkJobs(int printerId) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      noteCall();
      EXPECT_EQ(printerId, kPrinter);
    }
    lookForNextJob();
  }

  void noteExtraStart(int /*printerId*/, int /*jobId*/) override {
    std::lock_guard<std::mutex> lock(mutex_);
    noteCall();
  }

 private:
  static pappl_job_t* handleOf(Job& job) { return reinterpret_cast<pappl_job_t*>(&job); }
  static Job& jobOf(pappl_job_t* handle) { return *reinterpret_cast<Job*>(handle); }
  void noteCall() {
    if (gone_) ++callsAfterClose_;
  }

  JobStarts& starts_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Job> jobs_;
  std::vector<std::thread> threads_;
  int atOnce_ = 0, mostAtOnce_ = 0, callsAfterClose_ = 0;
  bool gone_ = false;
};

using State = RacingPrinter::State;

void waitForWaitingStarts(JobStarts& starts, size_t count) {
  while (starts.waitingStarts(kPrinter) != count) std::this_thread::yield();
}

TEST(JobStarts, EveryJobIsProcessedOnceAndAloneHoweverOftenPAPPLStartsIt) {
  JobStarts starts;
  RacingPrinter printer(starts, 20);
  for (int look = 0; look < 3; ++look) printer.lookForNextJob();
  printer.joinAll();
  for (int id = 1; id <= 20; ++id) {
    EXPECT_EQ(printer.job(id).runs, 1) << "job " << id;
    EXPECT_EQ(printer.job(id).state, State::Ended) << "job " << id;
  }
  EXPECT_EQ(printer.mostAtOnce(), 1);
}

TEST(JobStarts, AStartWhoseJobWasCanceledWhileItWaitedStartsThePrintersNextJob) {
  JobStarts starts;
  RacingPrinter printer(starts, 3);
  // Job 1's end starts job 2, which waits until job 1's processing has returned; by then job 2
  // is canceled, and job 3 must still be started.
  printer.job(1).atEnd = [&printer] { printer.cancel(2); };
  printer.lookForNextJob();
  printer.joinAll();
  EXPECT_EQ(printer.job(2).runs, 0);
  EXPECT_EQ(printer.job(3).runs, 1);
  EXPECT_EQ(printer.job(3).state, State::Ended);
}

TEST(JobStarts, WaitingStartsLeaveWithoutTouchingPAPPLWhenTheSystemGoes) {
  JobStarts starts;
  RacingPrinter printer(starts, 2);
  printer.job(1).held = true;
  printer.lookForNextJob();
  printer.waitUntilProcessing(1);
  printer.lookForNextJob();  // job 2's starts: one waits, the other is an extra
  waitForWaitingStarts(starts, 1);
  // The system goes while job 1 is still processed: close does not wait for it.
  starts.close();
  printer.systemGone();
  printer.release(1);
  printer.joinAll();
  EXPECT_EQ(printer.job(1).runs, 1);
  EXPECT_EQ(printer.job(2).runs, 0);
  EXPECT_EQ(printer.job(2).state, State::Pending);
  EXPECT_EQ(printer.callsAfterClose(), 0);
}

}  // namespace
}  // namespace wqapp
