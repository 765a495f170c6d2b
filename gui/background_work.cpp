// The worker thread and the deliveries to the main loop.
#include "background_work.h"

namespace wqgui {

namespace {

// Runs queued work one piece at a time on a worker thread and hands a non-empty result to the main
// loop as an idle source. post() fills a single slot and wakes run(), which calls the work
// unlocked and schedules deliver(). Both threads share the slot, the flags and the pending source
// ids under one mutex.
struct Delivery {
  BackgroundWork* owner;
  std::function<void()> result;
  guint source = 0;
};

}  // namespace

BackgroundWork::BackgroundWork() : thread_([this] { run(); }) {}

BackgroundWork::~BackgroundWork() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    queued_ = nullptr;
  }
  wake_.notify_all();
  thread_.join();
  // The destructor runs on the main loop's thread, so no delivery runs meanwhile.
  for (guint source : deliveries_) g_source_remove(source);
}

void BackgroundWork::post(Work work) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queued_ = std::move(work);
  }
  wake_.notify_all();
}

bool BackgroundWork::busy() {
  std::lock_guard<std::mutex> lock(mutex_);
  return queued_ != nullptr || running_ || !deliveries_.empty();
}

void BackgroundWork::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || queued_ != nullptr; });
    if (stopping_) return;
    Work work = std::move(queued_);
    // A moved-from std::function has no specified state, and the wait tests for null.
    queued_ = nullptr;
    running_ = true;
    lock.unlock();
    std::function<void()> result = work();
    lock.lock();
    running_ = false;
    if (stopping_) return;
    if (!result) continue;
    auto* delivery = new Delivery{this, std::move(result)};
    // The lock is held here, so deliver() cannot read source before it is set and recorded.
    delivery->source = g_idle_add_full(G_PRIORITY_DEFAULT, deliver, delivery,
                                       [](gpointer data) { delete static_cast<Delivery*>(data); });
    deliveries_.insert(delivery->source);
  }
}

gboolean BackgroundWork::deliver(gpointer data) {
  auto* delivery = static_cast<Delivery*>(data);
  {
    std::lock_guard<std::mutex> lock(delivery->owner->mutex_);
    // Erased before the result runs, so busy() no longer counts this delivery if the result asks.
    delivery->owner->deliveries_.erase(delivery->source);
  }
  delivery->result();
  return G_SOURCE_REMOVE;
}

}  // namespace wqgui
