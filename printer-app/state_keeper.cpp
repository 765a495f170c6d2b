// Saving PAPPL's state as the jobs change.
#include "state_keeper.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace wqapp {

namespace {

// Job events come from threads that may hold PAPPL's printer and job locks (a job's start and
// end), where a save would wait on them for ever; those changes are saved by the timer.
constexpr int kSaveInterval = 1;  // seconds

}  // namespace

bool StateKeeper::save(pappl_system_t* system) {
  std::lock_guard<std::mutex> lock(saving_);
  changed_ = false;
  const std::string next = path_ + ".new";
  // Renamed over the old state once whole: a process killed in the middle leaves one or the
  // other. (Not synced to the disk, as the CUPS scheduler by default does not either: a job a
  // client has just been answered for may be lost when the machine loses power.)
  if (papplSystemSaveState(system, next.c_str()) && rename(next.c_str(), path_.c_str()) == 0)
    return true;
  const int error = errno;
  unlink(next.c_str());
  changed_ = true;  // tried again at the next tick
  papplLog(system, PAPPL_LOGLEVEL_ERROR, "Unable to save the state to \"%s\": %s", path_.c_str(),
           strerror(error));
  return false;
}

void StateKeeper::attach(pappl_system_t* system) {
  papplSystemSetSaveCallback(
      system,
      [](pappl_system_t* s, void* data) { return static_cast<StateKeeper*>(data)->save(s); }, this);
  papplSystemSetEventCallback(system, onEvent, this);
  papplSystemAddTimerCallback(system, 0, kSaveInterval, onTimer, this);
}

void StateKeeper::jobStarting(pappl_job_t* job) {
  save(papplPrinterGetSystem(papplJobGetPrinter(job)));
}

void StateKeeper::onEvent(pappl_system_t* system, pappl_printer_t* /*printer*/, pappl_job_t* job,
                          pappl_event_t event, void* data) {
  if (job == nullptr) return;
  auto* keeper = static_cast<StateKeeper*>(data);
  // A new job's event comes on its client's thread, free of PAPPL's locks, before the client is
  // answered. Its document comes after: the next tick records that.
  if (event & PAPPL_EVENT_JOB_CREATED) keeper->save(system);
  keeper->changed_ = true;
}

bool StateKeeper::onTimer(pappl_system_t* system, void* data) {
  auto* keeper = static_cast<StateKeeper*>(data);
  if (keeper->changed_) keeper->save(system);
  return true;
}

}  // namespace wqapp
