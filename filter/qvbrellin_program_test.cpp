// Tests of the filter as the program the scheduler starts: what it does when the next stage
// has gone away.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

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
