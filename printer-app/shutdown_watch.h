// A shutdown (the `shutdown` sub-command, SIGTERM) that a printer which has stopped taking data
// cannot hold. PAPPL 1.3.1 waits for every printing job before it stops, and after a minute gives
// up and deletes the jobs under the threads still printing them; a job whose device takes nothing
// (a jammed or paused network printer with a full TCP window, a FIFO nobody reads) held every
// shutdown that long.
//
// Here, once the system is shutting down and every job on its way to a device is waiting on a
// device write that has taken nothing for kStalled, the state is saved and the process ends, as
// if killed at that moment with nothing unsaved: those jobs are on record as printing, so at the
// next start they end aborted as stopped while printing and are not printed again, and the jobs
// not yet started print then (spool_recovery.h). A job whose device still takes data goes on, as
// PAPPL lets it (for its minute).
//
// PAPPL 1.3.1 takes SIGTERM and SIGINT for a shutdown of its own, which papplSystemIsShutdown does
// not report (nor anything else): the watch takes these signals instead and asks for the shutdown
// the `shutdown` sub-command asks for, which PAPPL carries out the same way.
#pragma once

#include <pappl/pappl.h>

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "state_keeper.h"

namespace wqapp {

class ShutdownWatch {
 public:
  // How long a device write may take nothing before a shutdown stops waiting for its job.
  static constexpr std::chrono::seconds kStalled{10};

  ShutdownWatch() = default;
  ShutdownWatch(const ShutdownWatch&) = delete;
  ShutdownWatch& operator=(const ShutdownWatch&) = delete;

  // Looks every second while `system` runs; `keeper` saves its state. REQUIRES: the system not
  // yet running.
  void attach(pappl_system_t* system, StateKeeper* keeper);

  // A job's data on its way to its device, for as long as it lives. `watch` may be null.
  class Sending {
   public:
    Sending(ShutdownWatch* watch, pappl_job_t* job);
    Sending(const Sending&) = delete;
    Sending& operator=(const Sending&) = delete;
    ~Sending();

    // Runs `write`, a device write or flush, which may wait for the device; its result.
    template <class Write>
    auto write(Write&& write) {
      waiting(true);
      auto result = write();
      waiting(false);
      return result;
    }

   private:
    void waiting(bool waiting);
    ShutdownWatch* watch_;
    pappl_job_t* job_;
  };

 private:
  using Clock = std::chrono::steady_clock;
  struct Job {
    std::string name;                               // "job 3 on office"
    std::optional<Clock::time_point> waitingSince;  // in a device write since
  };
  static bool onTimer(pappl_system_t* system, void* data);

  StateKeeper* keeper_ = nullptr;
  std::mutex mutex_;
  std::map<pappl_job_t*, Job> sending_;
};

}  // namespace wqapp
