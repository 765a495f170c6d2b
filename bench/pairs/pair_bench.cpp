// Benchmark helper: runs two commands as whole processes in alternating pairs (A B, B A, ...) and
// prints, for the pairs' ratios A/B, the minimum, median and maximum of wall time and of CPU
// time, and each side's median peak resident memory with their ratio.
//
// Usage: pair_bench [--runs N] [--warmup N] [--stdin FILE] [--stdout FILE] [--label TEXT]
//                   COMMAND... --vs COMMAND...
// Each command runs without a shell; --stdin and --stdout name its standard input and output
// (default: /dev/null for both; --stdout is truncated before each run). What it writes to
// standard error is thrown away.
#include <fcntl.h>
#include <sys/resource.h>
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

struct Run {
  double wall = 0;
  double cpu = 0;
  long peak_kib = 0;
};

struct Setup {
  std::string in = "/dev/null";
  std::string out = "/dev/null";
};

Run RunOnce(const std::vector<char*>& command, const Setup& setup) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int in = open(setup.in.c_str(), O_RDONLY);
    const int out = open(setup.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) _exit(126);
    const int err = open("/dev/null", O_WRONLY);
    dup2(in, 0);
    dup2(out, 1);
    if (err >= 0) dup2(err, 2);
    close(in);
    close(out);
    execvp(command[0], command.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  wait4(child, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "pair_bench: %s failed (status %d)\n", command[0], status);
    exit(1);
  }
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return {std::chrono::duration<double>(end - start).count(),
          seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_maxrss};
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void PrintRatios(const char* what, const std::vector<double>& ratios) {
  printf("  A/B %-5s min %.3f  median %.3f  max %.3f\n", what,
         *std::min_element(ratios.begin(), ratios.end()), Median(ratios),
         *std::max_element(ratios.begin(), ratios.end()));
}

[[noreturn]] void Usage() {
  fputs(
      "usage: pair_bench [--runs N] [--warmup N] [--stdin FILE] [--stdout FILE] [--label TEXT] "
      "COMMAND... --vs COMMAND...\n",
      stderr);
  exit(2);
}

}  // namespace

int main(int argc, char* argv[]) {
  int runs = 11, warmup = 1;
  Setup setup;
  std::string label;
  int i = 1;
  for (; i + 1 < argc && strncmp(argv[i], "--", 2) == 0 && strcmp(argv[i], "--vs") != 0; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--runs")
      runs = std::max(1, atoi(argv[i + 1]));
    else if (flag == "--warmup")
      warmup = std::max(0, atoi(argv[i + 1]));
    else if (flag == "--stdin")
      setup.in = argv[i + 1];
    else if (flag == "--stdout")
      setup.out = argv[i + 1];
    else if (flag == "--label")
      label = argv[i + 1];
    else
      Usage();
  }
  std::vector<char*> a, b;
  for (; i < argc && strcmp(argv[i], "--vs") != 0; ++i) a.push_back(argv[i]);
  for (++i; i < argc; ++i) b.push_back(argv[i]);
  if (a.empty() || b.empty()) Usage();
  a.push_back(nullptr);
  b.push_back(nullptr);

  for (int w = 0; w < warmup; ++w) {
    RunOnce(a, setup);
    RunOnce(b, setup);
  }
  std::vector<double> wall, cpu, peak_a, peak_b;
  for (int r = 0; r < runs; ++r) {
    // Alternate which side goes first, so neither always finds the caches as the other left them.
    Run ra, rb;
    if (r % 2 == 0) {
      ra = RunOnce(a, setup);
      rb = RunOnce(b, setup);
    } else {
      rb = RunOnce(b, setup);
      ra = RunOnce(a, setup);
    }
    wall.push_back(ra.wall / rb.wall);
    cpu.push_back(rb.cpu > 0 ? ra.cpu / rb.cpu : 0);
    peak_a.push_back(static_cast<double>(ra.peak_kib));
    peak_b.push_back(static_cast<double>(rb.peak_kib));
  }
  if (!label.empty()) printf("%s\n", label.c_str());
  printf("  A: %s   B: %s   (%d pairs)\n", a[0], b[0], runs);
  PrintRatios("wall", wall);
  PrintRatios("cpu", cpu);
  const double ma = Median(peak_a), mb = Median(peak_b);
  printf("  peak RSS  A %.0f KiB  B %.0f KiB  A/B %.3f\n", ma, mb, ma / mb);
  return 0;
}
