// The chain of filter processes.
#include "filter_chain.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// Starts a row of filter processes joined by pipes, pumps the last one's output to a callback,
// splits their standard error into message lines and turns their exit states into one outcome.
// runFilterChain works in three steps whose order matters: start the stages, poll until the output
// and error pipes are closed, and only then wait for the processes. Fd owns the parent's pipe
// ends; a pipe reports its end only when no process holds its write end, so closing them on time
// is what lets the loop finish.
extern char** environ;

namespace wqapp {

namespace {

constexpr size_t kBufferSize = 64 * 1024;
constexpr int kPollMilliseconds = 200;  // how often `stopped` is asked while nothing happens

// Closes a descriptor once, on every path.
struct Fd {
  int fd = -1;
  Fd() = default;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  // The source is left at -1, so just one of the two objects closes the descriptor.
  Fd(Fd&& other) noexcept : fd(other.fd) { other.fd = -1; }
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      reset();
      fd = other.fd;
      other.fd = -1;
    }
    return *this;
  }
  ~Fd() { reset(); }
  void reset() {
    if (fd >= 0) close(fd);
    fd = -1;
  }
};

// Both ends must come in empty, as their old descriptors would be overwritten unclosed. O_CLOEXEC
// keeps a stage from inheriting the pipes of other stages: a stray copy of a write end would hold
// back the end of file its reader waits for.
bool makePipe(Fd* readEnd, Fd* writeEnd) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  readEnd->fd = fds[0];
  writeEnd->fd = fds[1];
  return true;
}

std::string baseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What a stage keeps of the program's environment: its PATH and temporary folder, and what a
// CUPS filter reads. Read once, before any thread runs, as the application changes its
// environment only before then (printer_strings.h): every job's stages get the same.
std::vector<std::string> keptEnvironment() {
  std::vector<std::string> env;
  for (const char* keep :
       {"PATH", "TMPDIR", "HOME", "CUPS_DATADIR", "CUPS_SERVERBIN", "CUPS_FONTPATH",
        "LD_LIBRARY_PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    // A variable that is unset is left out, while one set to nothing is passed on as "NAME=".
    if (const char* value = getenv(keep); value != nullptr)
      env.push_back(std::string(keep) + "=" + value);
  }
  if (getenv("PATH") == nullptr) env.push_back("PATH=/usr/bin:/bin");
  return env;
}
const std::vector<std::string> kKeptEnvironment = keptEnvironment();

// The environment of a stage.
std::vector<std::string> stageEnvironment(const FilterJob& job, const FilterStage& stage) {
  // Works on a copy. None of the names added below is among the kept ones, so no variable appears
  // twice.
  std::vector<std::string> env = kKeptEnvironment;
  env.push_back("PPD=" + job.ppdPath);
  env.push_back("CONTENT_TYPE=" + stage.contentType);
  env.push_back("FINAL_CONTENT_TYPE=" + job.finalContentType);
  env.push_back("PRINTER=" + job.printerName);
  env.push_back("CHARSET=utf-8");
  env.push_back("LANG=C");
  env.push_back("SOFTWARE=wqseries-printer-app");
  return env;
}

// The parent's record of one stage. A pid of -1 marks a stage that never started, which the later
// kill and wait loops skip.
struct Running {
  pid_t pid = -1;
  std::string name;
  Fd err;               // its standard error
  std::string partial;  // an unfinished message line
  std::string lastError;
};

}  // namespace

ChainResult runFilterChain(const FilterJob& job, const FilterCallbacks& callbacks) {
  ChainResult result;
  std::vector<Running> stages(job.stages.size());
  Fd previousOut;  // the read end of the stage before
  const std::string copies = std::to_string(job.copies);
  bool startFailed = false;
  for (size_t i = 0; i < job.stages.size() && !startFailed; ++i) {
    const FilterStage& stage = job.stages[i];
    Running& running = stages[i];
    running.name = baseName(stage.program);
    Fd outRead, outWrite, errRead, errWrite;
    if (!makePipe(&outRead, &outWrite) || !makePipe(&errRead, &errWrite)) {
      result.error = "cannot make a pipe: " + std::string(strerror(errno));
      startFailed = true;
      break;
    }
    std::vector<std::string> args = {running.name, job.jobId, job.user,
                                     job.title,    copies,    job.options};
    // Only the first stage gets the file name as a sixth argument; the others get five and so read
    // standard input.
    if (i == 0 && !job.inputFile.empty()) args.push_back(job.inputFile);
    std::vector<char*> argv;
    // These pointers reach into the strings of `args`, which must not change or go away before
    // posix_spawn returns.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = stageEnvironment(job, stage);
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A file name wins over inputFd. Without a descriptor to read, the first stage gets /dev/null,
    // so it cannot consume the server's own standard input.
    if (i == 0 && job.inputFile.empty() && job.inputFd >= 0)
      posix_spawn_file_actions_adddup2(&actions, job.inputFd, 0);
    else if (i == 0)
      posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    else
      posix_spawn_file_actions_adddup2(&actions, previousOut.fd, 0);
    // The duplicates on 1 and 2 do not carry the close-on-exec flag, so they survive into the
    // filter while the original pipe ends close.
    posix_spawn_file_actions_adddup2(&actions, outWrite.fd, 1);
    posix_spawn_file_actions_adddup2(&actions, errWrite.fd, 2);
    posix_spawnattr_t attrs;
    posix_spawnattr_init(&attrs);
    // The filters start with default signal handling, whatever the server ignores.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attrs, &defaults);
    sigset_t none;
    sigemptyset(&none);
    // A signal mask is inherited across the spawn, so SIGTERM blocked in the calling thread would
    // stay blocked in the filter and endStages could not end it.
    posix_spawnattr_setsigmask(&attrs, &none);
    posix_spawnattr_setflags(&attrs, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    const int spawned = posix_spawn(&running.pid, stage.program.c_str(), &actions, &attrs,
                                    argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attrs);
    // posix_spawn returns the error number itself instead of setting errno. The pid is unspecified
    // after a failure, hence the reset to -1.
    if (spawned != 0) {
      running.pid = -1;
      result.error = "cannot start " + stage.program + ": " + strerror(spawned);
      startFailed = true;
      break;
    }
    running.err = std::move(errRead);
    // The move closes the parent's copy of the previous read end, so an earlier stage gets SIGPIPE
    // once its reader is gone. The write ends close as this round's Fd objects go out of scope.
    previousOut = std::move(outRead);
  }

  // Reads the last stage's output and every stage's messages until all are closed.
  std::vector<char> buffer(kBufferSize);
  bool sinkFailed = false, stopped = false;
  // After a failed start nothing goes to the sink. Closing the read end leaves the loop just the
  // messages of the stages that did start.
  if (startFailed) previousOut.reset();
  // Processes are waited for only after the loop, so a pid signalled here cannot have been reused
  // by another process.
  auto endStages = [&stages]() {
    for (Running& running : stages)
      if (running.pid > 0) kill(running.pid, SIGTERM);
  };
  for (;;) {
    std::vector<pollfd> fds;
    if (previousOut.fd >= 0) fds.push_back({previousOut.fd, POLLIN, 0});
    for (Running& running : stages)
      if (running.err.fd >= 0) fds.push_back({running.err.fd, POLLIN, 0});
    if (fds.empty()) break;
    const int ready = poll(fds.data(), fds.size(), kPollMilliseconds);
    if (ready < 0 && errno != EINTR) break;
    // Asked in every round, not only on a timeout, so a chain that prints without pause can be
    // stopped too.
    if (!stopped && callbacks.stopped && callbacks.stopped()) {
      stopped = true;
      endStages();
    }
    // On a timeout or an interrupted poll there are no events to read.
    if (ready <= 0) continue;
    for (const pollfd& ready_fd : fds) {
      if ((ready_fd.revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      const ssize_t n = read(ready_fd.fd, buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (ready_fd.fd == previousOut.fd) {
        // Output that arrives after a stop is still read but dropped, until the pipe closes.
        if (n <= 0) {
          previousOut.reset();
        } else if (!sinkFailed && !stopped) {
          // Only blocks the sink accepted are counted in `bytes`.
          if (callbacks.write(buffer.data(), static_cast<size_t>(n))) {
            result.bytes += static_cast<size_t>(n);
          } else {
            sinkFailed = true;
            previousOut.reset();
            endStages();
          }
        }
        continue;
      }
      for (Running& running : stages) {
        if (running.err.fd != ready_fd.fd) continue;
        if (n <= 0) {
          running.err.reset();
          // A last message without a line end gets one, so the loop below delivers it like the
          // others.
          if (!running.partial.empty()) running.partial += '\n';
        } else {
          running.partial.append(buffer.data(), static_cast<size_t>(n));
        }
        size_t newline;
        // One read may carry several lines or part of one: "DEBUG: a\nERR" delivers "DEBUG: a" and
        // keeps "ERR" for the next read.
        while ((newline = running.partial.find('\n')) != std::string::npos) {
          const std::string line = running.partial.substr(0, newline);
          running.partial.erase(0, newline + 1);
          if (line.compare(0, 6, "ERROR:") == 0) running.lastError = line.substr(6);
          if (callbacks.message) callbacks.message(running.name, line);
        }
      }
    }
  }

  std::string failed;
  for (Running& running : stages) {
    if (running.pid <= 0) continue;
    int status = 0;
    while (waitpid(running.pid, &status, 0) < 0 && errno == EINTR) {
    }
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // The first failing stage in chain order gives the error text. Its last ERROR: line is
    // preferred, then the signal or exit status.
    if (!ok && failed.empty()) {
      failed = running.name;
      std::string detail = running.lastError;
      while (!detail.empty() && detail.front() == ' ') detail.erase(0, 1);
      if (detail.empty())
        detail = WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status))
                                     : "exit status " + std::to_string(WEXITSTATUS(status));
      failed += ": " + detail;
    }
  }
  // The order of these tests matters: stages ended by endStages also count as failed, so a stop or
  // a refused write must be looked at before `failed`.
  if (startFailed) {
    result.outcome = ChainOutcome::kNotStarted;
  } else if (stopped) {
    result.outcome = ChainOutcome::kStopped;
    result.error = "the job was stopped";
  } else if (sinkFailed) {
    result.outcome = ChainOutcome::kDeviceFailed;
    result.error = "the printer refused the job's data";
  } else if (!failed.empty()) {
    result.outcome = ChainOutcome::kStageFailed;
    result.error = failed;
  } else {
    result.outcome = ChainOutcome::kPrinted;
  }
  return result;
}

}  // namespace wqapp
