// Time from start to a mapped window titled "Print": wqprint's window (all three panes are made
// and drawn from their models before it is shown) against GTK's bare print dialog, on the same
// display in one run. Both sides are warmed up first (the first start of either pays for the
// accessibility bus and cold caches), then run in pairs whose order alternates, so that neither
// side always runs after the other. Prints each side's median and the minimum, median and
// maximum of the per-pair ratios (goal: a median of at most 1).
// Usage: window_startup_bench RUNS BASELINE -- COMMAND [ARGS...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kTitle = "Print";
constexpr auto kGiveUp = std::chrono::seconds(30);
constexpr int kWarmUpRounds = 2;

bool titled(Display* display, Window window) {
  char* name = nullptr;
  const bool match =
      XFetchName(display, window, &name) != 0 && name != nullptr && std::strcmp(name, kTitle) == 0;
  if (name != nullptr) XFree(name);
  return match;
}

// Milliseconds from fork to the MapNotify of a "Print" window; negative when none came.
double timeToMap(Display* display, const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  XSync(display, True);  // drop events of earlier runs
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[0], argv.data());
    _exit(127);
  }
  double elapsed = -1;
  while (std::chrono::steady_clock::now() - start < kGiveUp && elapsed < 0) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && titled(display, event.xmap.window)) {
        elapsed =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        break;
      }
    }
    if (elapsed < 0) usleep(500);
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  return elapsed;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || std::strcmp(argv[3], "--") != 0) {
    std::fprintf(stderr, "usage: window_startup_bench RUNS BASELINE -- COMMAND [ARGS...]\n");
    return 2;
  }
  const int runs = std::max(1, std::atoi(argv[1]));
  const std::vector<std::string> baseline = {argv[2]};
  const std::vector<std::string> window(argv + 4, argv + argc);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "window_startup_bench: cannot open the display\n");
    return 1;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  for (int i = 0; i < kWarmUpRounds; ++i) {
    if (timeToMap(display, baseline) < 0 || timeToMap(display, window) < 0) {
      std::fprintf(stderr, "window_startup_bench: a window did not appear (warm-up)\n");
      return 1;
    }
  }
  std::vector<double> ours, theirs, ratios;
  for (int i = 0; i < runs; ++i) {
    double b = 0, w = 0;
    if (i % 2 == 0) {
      b = timeToMap(display, baseline);
      w = timeToMap(display, window);
    } else {
      w = timeToMap(display, window);
      b = timeToMap(display, baseline);
    }
    if (b < 0 || w < 0) {
      std::fprintf(stderr, "window_startup_bench: a window did not appear (run %d)\n", i + 1);
      return 1;
    }
    theirs.push_back(b);
    ours.push_back(w);
    ratios.push_back(w / b);
  }
  std::printf("start to mapped window, %d pairs in alternating order after %d warm-up rounds:\n",
              runs, kWarmUpRounds);
  std::printf("  GtkPrintUnixDialog (bare), median   %8.1f ms\n", median(theirs));
  std::printf("  wqprint --gui (three panes), median %8.1f ms\n", median(ours));
  std::printf("  per-pair ratio wqprint / GTK dialog: min %.2f  median %.2f  max %.2f"
              "  (goal: median at most 1)\n",
              *std::min_element(ratios.begin(), ratios.end()), median(ratios),
              *std::max_element(ratios.begin(), ratios.end()));
  XCloseDisplay(display);
  return 0;
}
