// Ending a shutdown that stalled devices would hold.
#include "shutdown_watch.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <string>
#include <thread>
#include <utility>

namespace wqapp {

namespace {

std::atomic<bool> signalled{false};

}  // namespace

void ShutdownWatch::attach(pappl_system_t* system, StateKeeper* keeper) {
  keeper_ = keeper;
  // Blocked here, on the main thread, and so on every thread PAPPL starts from it; taken on a
  // thread of the watch's own and told to the timer.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::thread([signals] {
    for (;;) {
      int signal = 0;
      if (sigwait(&signals, &signal) == 0) signalled = true;
    }
  }).detach();
  papplSystemAddTimerCallback(system, 0, 1, onTimer, this);
}

ShutdownWatch::Sending::Sending(ShutdownWatch* watch, pappl_job_t* job) : watch_(watch), job_(job) {
  if (watch_ == nullptr) return;
  const char* printer = papplPrinterGetName(papplJobGetPrinter(job_));
  std::string name =
      "job " + std::to_string(papplJobGetID(job_)) + " on " + (printer != nullptr ? printer : "");
  std::lock_guard<std::mutex> lock(watch_->mutex_);
  watch_->sending_[job_].name = std::move(name);
}

ShutdownWatch::Sending::~Sending() {
  if (watch_ == nullptr) return;
  std::lock_guard<std::mutex> lock(watch_->mutex_);
  watch_->sending_.erase(job_);
}

void ShutdownWatch::Sending::waiting(bool waiting) {
  if (watch_ == nullptr) return;
  std::lock_guard<std::mutex> lock(watch_->mutex_);
  auto& since = watch_->sending_[job_].waitingSince;
  if (waiting)
    since = Clock::now();
  else
    since.reset();
}

// On PAPPL's main loop, which holds none of its locks here (the save takes them).
bool ShutdownWatch::onTimer(pappl_system_t* system, void* data) {
  auto* watch = static_cast<ShutdownWatch*>(data);
  if (signalled && !papplSystemIsShutdown(system)) {
    papplLog(system, PAPPL_LOGLEVEL_INFO, "Shutting down on a signal.");
    papplSystemShutdown(system);
  }
  if (!papplSystemIsShutdown(system)) return true;
  std::string stalled;
  {
    std::lock_guard<std::mutex> lock(watch->mutex_);
    if (watch->sending_.empty()) return true;  // PAPPL ends once its jobs have
    const Clock::time_point now = Clock::now();
    for (const auto& sending : watch->sending_) {
      const Job& job = sending.second;
      if (!job.waitingSince || now - *job.waitingSince < kStalled) return true;
      stalled += (stalled.empty() ? "" : ", ") + job.name;
    }
  }
  papplLog(system, PAPPL_LOGLEVEL_WARN,
           "Shutting down without waiting for %s: their printers have taken no data for %d "
           "seconds. They end aborted at the next start.",
           stalled.c_str(), static_cast<int>(kStalled.count()));
  const bool saved = watch->keeper_->save(system);
  // Nothing of PAPPL's is ended: its threads wait on the devices. The jobs' filters end on their
  // closed pipes.
  _exit(saved ? 0 : 1);
}

}  // namespace wqapp
