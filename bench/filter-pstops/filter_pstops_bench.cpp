// What the filter adds to a CUPS pstops stage on the same job: pstops alone against pstops
// piped into the filter, both writing to /dev/null, on an N-up job with page borders (the
// rectangles the filter rewrites).
//
//   filter_pstops_bench PSTOPS FILTER PPD [PAGES] [ROUNDS]
//
// Prints, as medians over the rounds:
//   wall ratio = wall(pstops | filter) / wall(pstops)
//   CPU ratio  = (CPU(pstops) + CPU(filter)) / CPU(pstops), CPU = user + system of a stage
// The goal is a ratio below 1.2 (the filter adds under a fifth to a pstops stage).
#include <fcntl.h>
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

// Options of the job as the spooler hands them to both filters: 4-up with single borders.
constexpr const char* kPstopsOptions = "number-up=4 page-border=single";
constexpr const char* kFilterOptions =
    "number-up=4 page-border=single com.apple.print.PrintSettings.PMLayoutRows..n.=2 "
    "com.apple.print.PrintSettings.PMLayoutColumns..n.=2";
// Drawing operations per page of the generated job, so that a page is of a typical size.
constexpr int kStrokesPerPage = 150;

std::string writeJob(int pages) {
  char name[] = "/tmp/wq-pstops-bench-XXXXXX";
  int fd = mkstemp(name);
  if (fd < 0) return "";
  FILE* out = fdopen(fd, "w");
  std::fprintf(out,
               "%%!PS-Adobe-3.0\n%%%%Pages: %d\n%%%%BoundingBox: 0 0 595 842\n%%%%EndComments\n"
               "%%%%BeginProlog\n%%%%EndProlog\n",
               pages);
  for (int p = 1; p <= pages; ++p) {
    std::fprintf(out, "%%%%Page: %d %d\n/Helvetica findfont 12 scalefont setfont\n", p, p);
    std::fprintf(out, "72 720 moveto (Page %d) show\n", p);
    for (int i = 0; i < kStrokesPerPage; ++i) {
      std::fprintf(out, "%d %d moveto %d %d lineto stroke\n", i % 500, (i * 3) % 700, i, p % 800);
    }
    std::fprintf(out, "showpage\n");
  }
  std::fprintf(out, "%%%%Trailer\n%%%%EOF\n");
  std::fclose(out);
  return name;
}

double cpuSeconds(const struct rusage& usage) {
  return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
         usage.ru_stime.tv_usec / 1e6;
}

// Starts `program` as a filter with the standard command line (or, with null options, with no
// arguments, as cat runs), standard input from `in`, standard output to `out`, standard error
// discarded.
pid_t startStage(const std::string& program, const char* options, const char* file, int in,
                 int out) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  if (in >= 0) dup2(in, 0);
  dup2(out, 1);
  int null = open("/dev/null", O_WRONLY);
  dup2(null, 2);
  std::vector<const char*> args = {program.c_str()};
  if (options != nullptr) args.insert(args.end(), {"1", "bench", "job", "1", options});
  if (file != nullptr) args.push_back(file);
  args.push_back(nullptr);
  execv(program.c_str(), const_cast<char* const*>(args.data()));
  _exit(127);
}

struct Run {
  double wall = 0;
  double pstopsCpu = 0;
  double filterCpu = 0;
  bool ok = true;
};

// pstops alone (no second stage), or piped into `second` (the filter, or cat with null
// options).
Run runOnce(const std::string& pstops, const std::string& second, const char* secondOptions,
            const std::string& job, bool piped) {
  Run run;
  int null = open("/dev/null", O_WRONLY);
  auto start = std::chrono::steady_clock::now();
  pid_t first;
  pid_t secondPid = -1;
  if (piped) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) std::exit(1);
    first = startStage(pstops, kPstopsOptions, job.c_str(), -1, pipeFds[1]);
    close(pipeFds[1]);
    secondPid = startStage(second, secondOptions, nullptr, pipeFds[0], null);
    close(pipeFds[0]);
  } else {
    first = startStage(pstops, kPstopsOptions, job.c_str(), -1, null);
  }
  int status = 0;
  struct rusage usage {};
  wait4(first, &status, 0, &usage);
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.pstopsCpu = cpuSeconds(usage);
  if (secondPid > 0) {
    wait4(secondPid, &status, 0, &usage);
    run.ok = run.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.filterCpu = cpuSeconds(usage);
  }
  run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  close(null);
  return run;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s PSTOPS FILTER PPD [PAGES] [ROUNDS]\n", argv[0]);
    return 2;
  }
  const std::string pstops = argv[1];
  const std::string filter = argv[2];
  setenv("PPD", argv[3], 1);
  const int pages = argc > 4 ? std::atoi(argv[4]) : 4000;
  const int rounds = argc > 5 ? std::atoi(argv[5]) : 5;
  std::string job = writeJob(pages);
  if (job.empty()) return 1;

  std::vector<double> aloneWall, pipeWall, aloneCpu, pipeCpu, filterCpu, cpuRatio, catCpu, catRatio;
  bool ok = true;
  // One unrecorded round first, so that every recorded one finds the job, the programs and their
  // libraries in the page cache alike.
  runOnce(pstops, "", nullptr, job, false);
  runOnce(pstops, filter, kFilterOptions, job, true);
  runOnce(pstops, "/bin/cat", nullptr, job, true);
  for (int r = 0; r < rounds; ++r) {
    Run alone = runOnce(pstops, "", nullptr, job, false);
    Run piped = runOnce(pstops, filter, kFilterOptions, job, true);
    Run cat = runOnce(pstops, "/bin/cat", nullptr, job, true);
    ok = ok && alone.ok && piped.ok && cat.ok;
    catCpu.push_back(cat.filterCpu);
    catRatio.push_back((cat.pstopsCpu + cat.filterCpu) / cat.pstopsCpu);
    aloneWall.push_back(alone.wall);
    pipeWall.push_back(piped.wall);
    aloneCpu.push_back(alone.pstopsCpu);
    pipeCpu.push_back(piped.pstopsCpu);
    filterCpu.push_back(piped.filterCpu);
    cpuRatio.push_back((piped.pstopsCpu + piped.filterCpu) / piped.pstopsCpu);
  }
  unlink(job.c_str());
  if (!ok) {
    std::fprintf(stderr, "a stage failed; check the PPD and the filter\n");
    return 1;
  }
  double wallRatio = median(pipeWall) / median(aloneWall);
  std::printf("job: %d pages, 4-up with borders; %d rounds (medians)\n", pages, rounds);
  std::printf("pstops alone:      wall %.3f s, CPU %.3f s\n", median(aloneWall), median(aloneCpu));
  std::printf("pstops | filter:   wall %.3f s, CPU pstops %.3f s + filter %.3f s\n",
              median(pipeWall), median(pipeCpu), median(filterCpu));
  std::printf("wall ratio (pstops|filter)/pstops = %.3f\n", wallRatio);
  std::printf("CPU ratio (pstops+filter)/pstops  = %.3f  (goal < 1.2: %s; rounds %.3f to %.3f)\n",
              median(cpuRatio), median(cpuRatio) < 1.2 ? "met" : "NOT met",
              *std::min_element(cpuRatio.begin(), cpuRatio.end()),
              *std::max_element(cpuRatio.begin(), cpuRatio.end()));
  std::printf(
      "reference, pstops | cat: cat CPU %.3f s, CPU ratio %.3f (the cost of any second "
      "stage on a pipe)\n",
      median(catCpu), median(catRatio));
  return 0;
}
