// Tests of the filters as the programs the scheduler starts: what they do when the next stage
// has gone away, or a standard stream is closed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
  return text;
}

}  // namespace

TEST(FilterProgram, ClosedOutputPipeIsAnErrorNotACrash) {
  int out[2];
  int err[2];
  ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(err, O_CLOEXEC), 0);
  close(out[0]);  // the next stage is gone before the first byte

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  // The scheduler starts filters with SIGPIPE at its default action; so does this test,
  // whatever its own runner does.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t pipeOnly;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &pipeOnly);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  setenv("PPD", WQ_FAMILY_PPD, 1);
  std::string program = WQ_FILTER_PROGRAM;
  std::string job = WQ_SAMPLE_JOB;
  std::vector<char*> argv = {program.data(),
                             const_cast<char*>("1"),
                             const_cast<char*>("user"),
                             const_cast<char*>("title"),
                             const_cast<char*>("1"),
                             const_cast<char*>("number-up=4"),
                             job.data(),
                             nullptr};
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(out[1]);
  close(err[1]);
  ASSERT_EQ(spawned, 0);
  const std::string messages = ReadAll(err[0]);
  close(err[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(messages.find("ERROR: unable to write print data: Broken pipe"), std::string::npos)
      << messages;
}

namespace {

struct Outcome {
  int status = -1;
  std::string out;
  std::string messages;
};

// Runs `program` (job from `job`, or standard input when empty) with descriptor `closed`
// closed, standard input otherwise on the sample job, output and messages each into a pipe.
Outcome RunWithClosed(const std::string& program, int closed, const std::string& job) {
  Outcome outcome;
  int out[2];
  int err[2];
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return outcome;
  const int in = open(WQ_SAMPLE_JOB, O_RDONLY | O_CLOEXEC);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const int sources[] = {in, out[1], err[1]};
  for (int fd = 0; fd <= 2; ++fd) {
    if (fd == closed)
      posix_spawn_file_actions_addclose(&actions, fd);
    else
      posix_spawn_file_actions_adddup2(&actions, sources[fd], fd);
  }
  setenv("PPD", WQ_FAMILY_PPD, 1);
  std::vector<std::string> args = {program, "1", "user", "title", "1", "number-up=4"};
  if (!job.empty()) args.push_back(job);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in);
  close(out[1]);
  close(err[1]);
  if (spawned == 0) {
    // The job is small: the messages fit the pipe while the output is read.
    outcome.out = ReadAll(out[0]);
    outcome.messages = ReadAll(err[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  }
  close(out[0]);
  close(err[0]);
  return outcome;
}

std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

// No closed stream is taken over by a file the filter opens; a stream the job needs fails the
// job with a message, never an empty job passed on as printed.
TEST(FilterProgram, ClosedStandardStreamsAreNeverTakenOverAndFailWhereNeeded) {
  const std::string job = WQ_SAMPLE_JOB;
  const struct {
    const char* what;
    const char* program;
    int closed;
    std::string job;
    int status;
    const char* message;
  } cases[] = {
      {"PostScript, input closed", WQ_FILTER_PROGRAM, STDIN_FILENO, "", 1,
       "ERROR: standard input is closed"},
      {"PostScript, output closed", WQ_FILTER_PROGRAM, STDOUT_FILENO, job, 1,
       "ERROR: standard output is closed"},
      {"PostScript, messages closed", WQ_FILTER_PROGRAM, STDERR_FILENO, job, 0, nullptr},
      {"PostScript, input closed, job in a file", WQ_FILTER_PROGRAM, STDIN_FILENO, job, 0, nullptr},
      {"PDF stage, input closed", WQ_PDF_FILTER_PROGRAM, STDIN_FILENO, "", 1,
       "ERROR: standard input is closed"},
      {"PDF stage, output closed", WQ_PDF_FILTER_PROGRAM, STDOUT_FILENO, job, 1,
       "ERROR: standard output is closed"},
      {"PDF stage, messages closed", WQ_PDF_FILTER_PROGRAM, STDERR_FILENO, job, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome outcome = RunWithClosed(c.program, c.closed, c.job);
    EXPECT_EQ(outcome.status, c.status) << outcome.messages;
    if (c.message != nullptr) {
      EXPECT_NE(outcome.messages.find(c.message), std::string::npos) << outcome.messages;
      EXPECT_EQ(outcome.out, "");
    } else if (std::string(c.program) == WQ_PDF_FILTER_PROGRAM) {
      EXPECT_EQ(outcome.out, FileText(job));  // not a PDF: passed byte for byte
    } else {
      EXPECT_NE(outcome.out.find("ESPrs"), std::string::npos);
    }
  }
}
