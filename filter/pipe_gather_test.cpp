// Tests of read pacing on pipes: when reads wait, and that a paced pass over a pipe fed in small
// writes still hands on the job byte for byte.
#include "pipe_gather.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>

#include "border_pass.h"
#include "fd_test_util.h"

TEST(PipeGather, WaitsOnlyAfterAReadThatDrainedALargePipe) {
  EXPECT_EQ(PipeGather::PolicyFor(-1).delay_ns, 0);         // not a pipe
  EXPECT_EQ(PipeGather::PolicyFor(64 * 1024).delay_ns, 0);  // a writer would fill it meanwhile
  const PipeGather::Policy large = PipeGather::PolicyFor(1024 * 1024);
  EXPECT_GT(large.delay_ns, 0);
  EXPECT_LE(large.delay_ns, 1000 * 1000);
  EXPECT_EQ(large.short_read, 256u * 1024);
  EXPECT_LE(PipeGather::PolicyFor(256L * 1024 * 1024).delay_ns, 2 * 1000 * 1000);

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  if (fcntl(fds[0], F_SETPIPE_SZ, 1024 * 1024) < 0) GTEST_SKIP() << "pipe cannot grow here";
  PipeGather gather(fds[0]);
  const struct {
    ssize_t got;
    size_t asked;
    bool waits;
  } reads[] = {
      {100, 4096, true},             // little, and the pipe was emptied
      {4096, 4096, false},           // the room was filled: more may be waiting
      {300 * 1024, 1 << 20, false},  // a large chunk: the writer is fast
      {0, 4096, false},              // end of input
      {-1, 4096, false},             // failure
  };
  for (const auto& read : reads) {
    gather.AfterRead(read.got, read.asked);
    EXPECT_EQ(gather.WillWait(), read.waits) << read.got << " of " << read.asked;
  }
  close(fds[0]);
  close(fds[1]);

  const int file = MemoryFd("x");
  PipeGather on_file(file);
  on_file.AfterRead(1, 4096);
  EXPECT_FALSE(on_file.WillWait());
  close(file);
}

TEST(PipeGather, PacedPassOverATricklingPipeCopiesEveryByte) {
  std::string job = "%!PS\n0 0 translate 0.5 0.5 scale\n";
  for (int i = 0; i < 3000; ++i) job += "1 2 moveto 3 4 lineto stroke\n10 20 100 50 ESPrs\n";
  const int in = MemoryFd(job);
  const int reference = MemoryFd("");
  ASSERT_EQ(RunBorderPass(in, reference, 1024 * 1024), PassResult::kDone);
  close(in);

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  fcntl(fds[0], F_SETPIPE_SZ, 1024 * 1024);
  std::thread writer([&] {
    // Small writes with pauses, as a stage that produces its output line by line.
    for (size_t at = 0; at < job.size(); at += 700) {
      const size_t n = std::min<size_t>(700, job.size() - at);
      ASSERT_EQ(write(fds[1], job.data() + at, n), static_cast<ssize_t>(n));
      if (at % (70 * 700) == 0) usleep(200);
    }
    close(fds[1]);
  });
  const int out = MemoryFd("");
  EXPECT_EQ(RunBorderPass(fds[0], out, 1024 * 1024), PassResult::kDone);
  writer.join();
  close(fds[0]);
  EXPECT_EQ(ReadAllFd(out), ReadAllFd(reference));
  close(out);
  close(reference);
}
