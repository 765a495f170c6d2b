// Copying a job between every kind of descriptor the scheduler hands a filter.
#include "job_copy.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <thread>

namespace {

// Numbered lines make a lost, repeated or reordered block change the text. At just over 3 MiB the
// job is far larger than a pipe normally holds, so copies through pipes need the other end served
// at the same time.
std::string Job() {
  std::string job;
  for (int i = 0; job.size() < 3 * 1024 * 1024 + 17; ++i) job += "line " + std::to_string(i) + "\n";
  return job;
}

// The name is unlinked at once, so the file lives only until the caller closes the descriptor. A
// short write gives -1.
int FileWith(const std::string& bytes) {
  char name[] = "/tmp/job-copy-XXXXXX";
  const int fd = mkstemp(name);
  unlink(name);
  if (!bytes.empty() && write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    return -1;
  lseek(fd, 0, SEEK_SET);
  return fd;
}

// Reads from the current position; on a pipe it returns only once every write end is closed.
std::string ReadAll(int fd) {
  std::string out;
  char block[65536];
  for (ssize_t n; (n = read(fd, block, sizeof block)) > 0;)
    out.append(block, static_cast<size_t>(n));
  return out;
}

}  // namespace

TEST(JobCopy, CopiesBetweenFilesAndPipes) {
  const std::string job = Job();
  for (const bool in_pipe : {false, true}) {
    for (const bool out_pipe : {false, true}) {
      int in = -1, out = -1, feed = -1, drain = -1;
      std::thread writer, reader;
      std::string got;
      if (in_pipe) {
        int p[2];
        ASSERT_EQ(pipe(p), 0);
        in = p[0];
        feed = p[1];
        writer = std::thread([&] {
          for (size_t done = 0; done < job.size();)
            done += static_cast<size_t>(write(feed, job.data() + done, job.size() - done));
          // Gives CopyJob its end of input; with the write end open it would wait for more.
          close(feed);
        });
      } else {
        in = FileWith(job);
      }
      if (out_pipe) {
        int p[2];
        ASSERT_EQ(pipe(p), 0);
        drain = p[0];
        out = p[1];
        reader = std::thread([&] { got = ReadAll(drain); });
      } else {
        out = FileWith("");
      }
      EXPECT_EQ(CopyJob(in, out), CopyResult::kDone) << in_pipe << out_pipe;
      if (writer.joinable()) writer.join();
      if (out_pipe) {
        // Must come before the join: the reader sees the end only when this last write end closes.
        close(out);
        reader.join();
        close(drain);
      } else {
        lseek(out, 0, SEEK_SET);
        got = ReadAll(out);
        close(out);
      }
      close(in);
      EXPECT_TRUE(got == job) << "pipe in " << in_pipe << ", pipe out " << out_pipe;
    }
  }
}

TEST(JobCopy, StartsWhereTheInputStandsAndReportsAClosedOutput) {
  const int in = FileWith("skipped|kept");
  // "skipped|" is 8 bytes, so the copy starts at the "k" of "kept".
  lseek(in, 8, SEEK_SET);
  const int out = FileWith("");
  EXPECT_EQ(CopyJob(in, out), CopyResult::kDone);
  lseek(out, 0, SEEK_SET);
  EXPECT_EQ(ReadAll(out), "kept");
  close(out);

  // Otherwise writing to a pipe without a reader would kill the process instead of failing with
  // EPIPE.
  signal(SIGPIPE, SIG_IGN);
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  close(p[0]);
  // The first copy left the input at its end, where there would be nothing to write and so no
  // failure.
  lseek(in, 0, SEEK_SET);
  EXPECT_EQ(CopyJob(in, p[1]), CopyResult::kWriteFailed);
  EXPECT_EQ(errno, EPIPE);
  close(p[1]);
  close(in);
}
