// Work that must not block the window (asking the scheduler, drawing a preview) runs on a
// thread of its own; what it finds comes back to the main loop. A new request replaces one that
// has not started yet, so the last request wins and a burst of changes costs one run.
#pragma once

#include <glib.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

namespace wqgui {

class BackgroundWork {
 public:
  // Runs on the worker thread; answers what then runs on the main loop (may be empty).
  using Work = std::function<std::function<void()>()>;

  BackgroundWork();
  // Waits for the work running now to end; results not yet delivered are dropped.
  ~BackgroundWork();
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  // Queues `work` in place of any queued work that has not started.
  void post(Work work);
  // Whether work is queued or running or its result is yet to be delivered (main loop only).
  bool busy();

 private:
  void run();
  static gboolean deliver(gpointer data);

  std::mutex mutex_;
  std::condition_variable wake_;
  Work queued_;
  bool running_ = false;
  bool stopping_ = false;
  std::set<guint> deliveries_;  // main-loop sources not yet run
  std::thread thread_;
};

}  // namespace wqgui
