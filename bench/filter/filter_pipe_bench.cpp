// Benchmark: QVBrellinFilter as one stage of a pipe, the way the scheduler chains filters,
// against cat in the same place. A producer writes a generated N-up job into the pipe and a
// consumer reads the stage's output. Prints throughput of both, their ratio, and the stage's
// peak resident memory for a small and a large job.
//
// Usage: filter_pipe_bench FILTER PPD [LARGE_MB] [SMALL_MB] [ROUNDS]
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One four-up sheet as pstops writes it, with page content of typical line lengths.
std::string Sheet(int n) {
  std::string s;
  // Origins in PostScript coordinates, where y grows upwards: top left, top right, bottom left,
  // bottom right. All four faces share the single showpage after the loop.
  const char* origins[] = {"0.0 411.5", "285.5 411.5", "0.0 2.5", "285.5 2.5"};
  for (int face = 0; face < 4; ++face) {
    // Pages are numbered across sheets: sheet n = 2 yields pages 9 to 12.
    s += "%%Page: " + std::to_string(n * 4 + face + 1) + " " + std::to_string(n * 4 + face + 1) +
         "\ngsave\n12.0 12.0 translate\n" + origins[face] +
         " translate 0.480 0.480 scale\n0 0 583.0 830.0 ESPrc\ngsave\n0.2 setlinewidth\n"
         "4.7 4.7 585.6 832.6 ESPrs\ngrestore\n/Helvetica findfont 11 scalefont setfont\n";
    for (int line = 0; line < 60; ++line) {
      s += "72 " + std::to_string(760 - line * 12) +
           " moveto (The quick brown fox jumps over the lazy dog, line " + std::to_string(line) +
           ") show\n";
      if (line % 10 == 0) s += "0.5 setgray 72 700 m 540 700 l stroke 0 setgray\n";
    }
    s += "grestore\n";
  }
  s += "showpage\n";
  return s;
}

// Loops because write() may accept only part of the data. A failure ends the process through
// _exit(), so this is for the forked producer only.
void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n <= 0) _exit(1);
    data += n;
    size -= static_cast<size_t>(n);
  }
}

struct StageRun {
  double seconds;
  size_t bytes_out;
  long max_rss_kb;
};

// Producer -> stage -> consumer (this process). The stage gets the filter command line.
StageRun RunStage(const std::vector<std::string>& command, size_t job_bytes) {
  int to_stage[2], from_stage[2];
  if (pipe(to_stage) != 0 || pipe(from_stage) != 0) exit(1);
  const auto start = std::chrono::steady_clock::now();

  const pid_t producer = fork();
  if (producer == 0) {
    close(to_stage[0]);
    close(from_stage[0]);
    close(from_stage[1]);
    const std::string head = "%!PS-Adobe-3.0\n%%Pages: (atend)\n%%EndComments\n";
    WriteAll(to_stage[1], head.data(), head.size());
    std::string block;
    // Whole sheets are built up to at least 1 MiB once and then sent repeatedly, so page numbers
    // start over with each block.
    for (int n = 0; block.size() < (1 << 20); ++n) block += Sheet(n);
    // The header counts towards the job size; a job no larger than the header consists of the
    // header alone.
    size_t left = job_bytes > head.size() ? job_bytes - head.size() : 0;
    while (left > 0) {
      const size_t n = std::min(left, block.size());
      WriteAll(to_stage[1], block.data(), n);
      left -= n;
    }
    _exit(0);
  }
  const pid_t stage = fork();
  if (stage == 0) {
    dup2(to_stage[0], 0);
    dup2(from_stage[1], 1);
    // The originals must go once duplicated: a stage still holding to_stage[1] would never see the
    // end of its own input.
    for (int fd : {to_stage[0], to_stage[1], from_stage[0], from_stage[1]}) close(fd);
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  // The parent's copies keep the pipes open too: without these closes the stage would wait for
  // more input and the read loop below for more output.
  close(to_stage[0]);
  close(to_stage[1]);
  close(from_stage[1]);
  static char buffer[1 << 17];
  size_t out = 0;
  for (ssize_t n; (n = read(from_stage[0], buffer, sizeof buffer)) > 0;)
    out += static_cast<size_t>(n);
  close(from_stage[0]);
  // Taken at the end of the output, before reaping. The time includes both forks and the producer
  // building its block.
  const auto end = std::chrono::steady_clock::now();
  int status = 0;
  struct rusage usage {};
  // Waiting for this pid gives the peak memory of the stage alone, not mixed with the producer's.
  wait4(stage, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "%s failed (status %d)\n", command[0].c_str(), status);
    exit(1);
  }
  waitpid(producer, &status, 0);
  return {std::chrono::duration<double>(end - start).count(), out, usage.ru_maxrss};
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s FILTER PPD [LARGE_MB] [SMALL_MB] [ROUNDS]\n", argv[0]);
    return 2;
  }
  const std::string filter = argv[1];
  setenv("PPD", argv[2], 1);
  const size_t large = (argc > 3 ? strtoul(argv[3], nullptr, 10) : 500) << 20;
  const size_t small = (argc > 4 ? strtoul(argv[4], nullptr, 10) : 5) << 20;
  const int rounds = argc > 5 ? atoi(argv[5]) : 3;
  // Job, user, title, copies and options, with no file name after them, so the job comes from
  // standard input.
  const std::vector<std::string> filter_cmd = {filter, "1", "bench", "job", "1", "number-up=4"};
  const std::vector<std::string> cat_cmd = {"cat"};

  double best_cat = 1e9, best_filter = 1e9;
  StageRun big{};
  for (int r = 0; r < rounds; ++r) {
    best_cat = std::min(best_cat, RunStage(cat_cmd, large).seconds);
    // Output size and peak memory are reported from the last round, the time from the fastest.
    big = RunStage(filter_cmd, large);
    best_filter = std::min(best_filter, big.seconds);
  }
  // Run for its memory only: a stage that streams should peak about the same for both sizes.
  const StageRun little = RunStage(filter_cmd, small);
  const double mb = static_cast<double>(large) / (1 << 20);
  printf("job: %.0f MB four-up PostScript, best of %d rounds\n", mb, rounds);
  printf("cat             %8.0f MB/s\n", mb / best_cat);
  printf("QVBrellinFilter %8.0f MB/s  (output %zu bytes)\n", mb / best_filter, big.bytes_out);
  // Times are inversely proportional to throughput, hence cat on top: 0.4 s for cat and 0.8 s for
  // the filter give 0.50.
  printf("throughput ratio filter/cat: %.2f (goal >= 0.50)\n", best_cat / best_filter);
  printf("peak RSS: %ld KiB for %zu MB, %ld KiB for %zu MB, difference %ld KiB (goal <= 1024)\n",
         little.max_rss_kb, small >> 20, big.max_rss_kb, large >> 20,
         std::labs(big.max_rss_kb - little.max_rss_kb));
  return 0;
}
