// Keeps PAPPL's saved state in step with the jobs, so that a server killed at any moment loses no
// job a client was given an id for and never prints one twice. PAPPL 1.3.1 itself saves only
// when the printers' settings change (and at a clean shutdown), so a killed server lost every job
// since, and handed out their ids again. Here the state is saved:
// - when a job is created: before its client gets the job's id (the record says "incoming");
// - before anything of a job reaches the device (the record says "processing"), so that a job
//   the device may have got is never taken for one still to print;
// - within a second of any other job change (the document kept, the job ended).
// Each save replaces the state file whole (written beside it, then renamed), so a kill in the
// middle leaves the last complete state. What a restart makes of the jobs a kill left half way
// is spool_recovery.h's.
#pragma once

#include <pappl/pappl.h>

#include <atomic>
#include <mutex>
#include <string>

namespace wqapp {

class StateKeeper {
 public:
  explicit StateKeeper(std::string stateFile) : path_(std::move(stateFile)) {}
  StateKeeper(const StateKeeper&) = delete;
  StateKeeper& operator=(const StateKeeper&) = delete;

  const std::string& path() const { return path_; }

  // Saves the system's state now, whole; false with a log line when it cannot. Safe from any
  // thread that holds none of PAPPL's locks (a client's request, a job's print callback, the
  // main loop).
  bool save(pappl_system_t* system);

  // Makes PAPPL save through save() and has the jobs' changes saved as above. REQUIRES: the
  // system not yet running.
  void attach(pappl_system_t* system);

  // Saves before the job's first byte goes to the device (its record then says "processing").
  void jobStarting(pappl_job_t* job);

 private:
  static void onEvent(pappl_system_t* system, pappl_printer_t* printer, pappl_job_t* job,
                      pappl_event_t event, void* data);
  static bool onTimer(pappl_system_t* system, void* data);

  std::string path_;
  std::mutex saving_;
  std::atomic<bool> changed_{false};
};

}  // namespace wqapp
