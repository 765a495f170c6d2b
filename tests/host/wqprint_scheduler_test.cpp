// wqprint and the scheduler's connection: a server named by an IPv6 address, a server that
// accepts connections but never answers or stalls later, a queue named in another case than its
// own, and an X display that never answers.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "host_test_support.h"
#include "private_cupsd.h"

#if defined(WQ_HAVE_SetupPane) && defined(WQ_HAVE_FinishingPane) && defined(WQ_HAVE_ImageLayoutPane)

namespace wqtest {
namespace {

using nlohmann::json;

constexpr const char* kQueue = "wqsched";

// tests/host/stalling_scheduler.py in `mode` (in front of the scheduler at `upstream`, a port,
// for the modes that pass requests on), on 127.0.0.1 at a free port. Stopped by its pid when
// this goes, and by itself after two minutes in any case.
class StallingScheduler {
 public:
  explicit StallingScheduler(const std::string& mode, const std::string& upstream = "") {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      execl("/usr/bin/python3", "python3", WQ_STALLING_SCHEDULER, mode.c_str(), "120",
            upstream.empty() ? nullptr : upstream.c_str(), nullptr);
      _exit(127);
    }
    close(out[1]);
    char c = 0;
    while (read(out[0], &c, 1) == 1 && c != '\n') port_ += c;
    close(out[0]);
  }
  ~StallingScheduler() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  StallingScheduler(const StallingScheduler&) = delete;
  StallingScheduler& operator=(const StallingScheduler&) = delete;

  // "127.0.0.1:PORT"; empty when it did not start.
  std::string server() const { return port_.empty() ? "" : "127.0.0.1:" + port_; }

 private:
  pid_t pid_ = -1;
  std::string port_;
};

using Clock = std::chrono::steady_clock;

class WqprintScheduler : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (geteuid() != 0 || access("/usr/sbin/cupsd", X_OK) != 0) return;
    cupsd_ = std::make_unique<PrivateCupsd>("", /*alsoIPv6=*/true);
    std::string device;
    ready_ = cupsd_->ok() && cupsd_->addQueue(kQueue, WQ_FAMILY_PPD, &device, &setupError_);
    if (!cupsd_->ok()) setupError_ = cupsd_->error();
  }
  static void TearDownTestSuite() { cupsd_.reset(); }
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "the private scheduler needs root";
    ASSERT_TRUE(ready_) << setupError_;
  }
  ProgramResult run(const std::string& server, std::vector<std::string> args) {
    std::vector<std::string> all = {"-h", server, "--plugins", WQ_REAL_PLUGIN_DIR};
    all.insert(all.end(), args.begin(), args.end());
    return runWqprint(dir_, all);
  }

  static inline std::unique_ptr<PrivateCupsd> cupsd_;
  static inline std::string setupError_;
  static inline bool ready_ = false;
  TempDir dir_;
};

TEST_F(WqprintScheduler, ReachesAServerNamedByItsIPv6Address) {
  if (cupsd_->ipv6Server().empty()) GTEST_SKIP() << "this machine cannot bind ::1";
  ProgramResult result = run(cupsd_->ipv6Server(), {"-d", kQueue, "--json"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(parseJson(result.out)["queue"], kQueue);
}

// The scheduler finds a queue whatever the case of its name; so must the remembered choices.
TEST_F(WqprintScheduler, AQueueIsOneQueueWhateverCaseItIsNamedIn) {
  ProgramResult picked =
      run(cupsd_->server(), {"-d", "WQSched", "--set", "MediaType=Thick", "--remember"});
  ASSERT_EQ(picked.status, 0) << picked.err;
  ProgramResult shown = run(cupsd_->server(), {"-d", kQueue, "--json"});
  ASSERT_EQ(shown.status, 0) << shown.err;
  const json document = parseJson(shown.out);
  EXPECT_EQ(document["queue"], kQueue);
  EXPECT_EQ(document["printSettings"]["WQSeries"].size(), 1u) << document["printSettings"];
  EXPECT_EQ(document["printSettings"]["WQSeries"][kQueue]["MediaType"], "Thick");
}

// A listening socket that nobody ever accepts from: the kernel completes the connection, and no
// answer ever comes.
TEST(WqprintSilentServer, IsReportedAsNotAnsweringAfterTheTimeout) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(fd, 8), 0);
  ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string server = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));

  TempDir dir;
  const auto started = std::chrono::steady_clock::now();
  ProgramResult result = runProgram(
      WQPRINT_PATH, {"-h", server, "-d", "Office", "--plugins", WQ_REAL_PLUGIN_DIR},
      {{"HOME", dir.path()}, {"XDG_CONFIG_HOME", dir.path()}, {"WQPRINT_SERVER_TIMEOUT", "1"}});
  const auto took = std::chrono::steady_clock::now() - started;
  close(fd);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("the CUPS server " + server +
                            " accepted the connection but did not answer within 1 s"),
            std::string::npos)
      << result.err;
  EXPECT_LT(took, std::chrono::seconds(20));
}

// Past the probe, a server that goes silent or answers a byte a second is bounded by the
// timeout too, and reported as not answering, never as a missing queue. A timeout outside
// 1 to 3600 s is warned about.
TEST(WqprintStallingServer, EveryRequestIsBoundedByTheTimeout) {
  TempDir dir;
  const std::map<std::string, std::string> env = {
      {"HOME", dir.path()}, {"XDG_CONFIG_HOME", dir.path()}, {"WQPRINT_SERVER_TIMEOUT", "2"}};
  for (const char* mode : {"silent", "trickle"}) {
    SCOPED_TRACE(mode);
    StallingScheduler stalling(mode);
    ASSERT_FALSE(stalling.server().empty());
    const auto started = Clock::now();
    ProgramResult result = runProgram("/usr/bin/timeout",
                                      {"60", WQPRINT_PATH, "-h", stalling.server(), "-d", "Office",
                                       "--plugins", WQ_REAL_PLUGIN_DIR},
                                      env);
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(30));
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("wqprint: cannot get the PPD of queue \"Office\" from " +
                              stalling.server() + ": the server did not answer within 2 s"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(result.err.find("does not exist"), std::string::npos) << result.err;
  }
  for (const char* value : {"0", "3601", "soon"}) {
    ProgramResult result = runProgram(
        WQPRINT_PATH, {"-h", "127.0.0.1:1", "-d", "Office"},
        {{"HOME", dir.path()}, {"XDG_CONFIG_HOME", dir.path()}, {"WQPRINT_SERVER_TIMEOUT", value}});
    EXPECT_NE(
        result.err.find(std::string("wqprint: warning: WQPRINT_SERVER_TIMEOUT is \"") + value +
                        "\", not a whole number of seconds from 1 to 3600: waiting 30 s"),
        std::string::npos)
        << result.err;
  }
}

// The PPD fetch and the submission through a relay that stalls at that request; an upload is
// bounded by the time without progress, so a slow one that keeps going completes.
TEST_F(WqprintScheduler, ThePpdFetchAndTheUploadAreBoundedToo) {
  const std::string upstream = cupsd_->server().substr(cupsd_->server().rfind(':') + 1);
  // PostScript padded with comments: the large one far more than the sockets between wqprint
  // and the relay hold, the other longer to read at the relay's slow pace than the timeout.
  const auto padded = [&](const std::string& name, size_t size) {
    std::string text = "%!PS-Adobe-3.0\n";
    const std::string line = "%" + std::string(1023, 'x') + "\n";
    while (text.size() < size) text += line;
    return dir_.write(name, text + "showpage\n");
  };
  const std::string large = padded("large.ps", 16 << 20);
  const std::string slow = padded("slow.ps", 10 << 20);
  const struct {
    const char* mode;
    std::vector<std::string> args;
    int status;
    std::string said;  // on standard error, or standard output for a printed job
  } cases[] = {
      {"ppd",
       {"-d", kQueue},
       1,
       std::string("cannot get the PPD of queue \"") + kQueue + "\" from "},
      {"upload-stall",
       {"-d", kQueue, large},
       1,
       std::string("cannot print on \"") + kQueue + "\" ("},
      {"upload-slow", {"-d", kQueue, slow}, 0, std::string("request id is ") + kQueue + "-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    StallingScheduler relay(c.mode, upstream);
    ASSERT_FALSE(relay.server().empty());
    std::vector<std::string> args = {"60",           WQPRINT_PATH, "-h",
                                     relay.server(), "--plugins",  WQ_REAL_PLUGIN_DIR};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto started = Clock::now();
    ProgramResult result = runProgram(
        "/usr/bin/timeout", args,
        {{"HOME", dir_.path()}, {"XDG_CONFIG_HOME", dir_.path()}, {"WQPRINT_SERVER_TIMEOUT", "4"}});
    const auto took = Clock::now() - started;
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_NE((c.status == 0 ? result.out : result.err).find(c.said), std::string::npos)
        << result.out << result.err;
    if (c.status != 0) {
      const std::string why = std::string(c.mode) == "ppd"
                                  ? "the server did not answer within 4 s"
                                  : "the server took none of the job for 4 s";
      EXPECT_NE(result.err.find(why), std::string::npos) << result.err;
      EXPECT_LT(took, std::chrono::seconds(30));
    } else {
      EXPECT_GT(took, std::chrono::seconds(4));  // longer than the timeout, yet it printed
    }
  }
}

// A socket listening on 127.0.0.1 for an X display, and the display's name ("127.0.0.1:N");
// fd is -1 when no display number was free.
struct DisplaySocket {
  int fd = -1;
  std::string name;
  DisplaySocket() {
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // X displays listen on TCP port 6000 + N: the first free N from here.
    for (int display = 100; fd >= 0 && display < 2000; ++display) {
      address.sin_port = htons(static_cast<uint16_t>(6000 + display));
      if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
          listen(fd, 8) == 0) {
        name = "127.0.0.1:" + std::to_string(display);
        return;
      }
    }
    if (fd >= 0) close(fd);
    fd = -1;
  }
  ~DisplaySocket() {
    if (fd >= 0) close(fd);
  }
  DisplaySocket(const DisplaySocket&) = delete;
  DisplaySocket& operator=(const DisplaySocket&) = delete;
};

// wqprint --gui on the family PPD on `display`, its server timeout `timeout` seconds.
ProgramResult runWindowOn(const std::string& display, const std::string& timeout) {
  TempDir dir;
  return runProgram(
      "/usr/bin/timeout",
      {"60", WQPRINT_PATH, "--gui", "--ppd", WQ_FAMILY_PPD, "--plugins", WQ_REAL_PLUGIN_DIR},
      {{"HOME", dir.path()},
       {"XDG_CONFIG_HOME", dir.path()},
       {"DISPLAY", display},
       {"WAYLAND_DISPLAY", ""},
       {"GDK_BACKEND", "x11"},
       {"WQPRINT_SERVER_TIMEOUT", timeout}});
}

// An X display that accepts connections and never answers (a listening socket nobody accepts
// from): the window gives up within the timeout instead of waiting in GTK for ever.
TEST(WqprintSilentDisplay, IsReportedAsNotAnsweringAfterTheTimeout) {
  DisplaySocket listening;
  ASSERT_GE(listening.fd, 0) << "no free X display number";
  const std::string& name = listening.name;
  const auto started = std::chrono::steady_clock::now();
  ProgramResult result = runWindowOn(name, "1");
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(result.status, 2) << result.err;
  EXPECT_NE(result.err.find("wqprint: --gui cannot open the display \"" + name +
                            "\": it did not answer within 1 s"),
            std::string::npos)
      << result.err;
  EXPECT_LT(took, std::chrono::seconds(20));
}

// The check's connection stays open until GTK's own has been answered: an X server resets when
// its last client leaves and drops a client that connects meanwhile, so a check that hung up
// first made GTK fail now and then on a server with no other client (a test's Xvfb). This
// display refuses every connection's setup, noting whether the one before is still open.
TEST(WqprintDisplayCheck, HoldsItsConnectionUntilGtkHasOpenedItsOwn) {
  DisplaySocket listening;
  ASSERT_GE(listening.fd, 0) << "no free X display number";
  std::vector<bool> earlierOpen;  // for each connection after the first
  std::thread server([&] {
    std::vector<int> connections;
    pollfd ready{listening.fd, POLLIN, 0};
    while (poll(&ready, 1, 60000) == 1) {
      const int fd = accept4(listening.fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) break;
      if (!connections.empty()) {
        // Open: nothing to read yet. Closed: its end (or a reset, for an unread answer).
        char byte = 0;
        const ssize_t peeked = recv(connections.back(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        earlierOpen.push_back(peeked < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
      }
      connections.push_back(fd);
      // The setup's 12 bytes, answered "Failed" with the reason "test" (least significant byte
      // first, as the client asked).
      char setup[12];
      if (recv(fd, setup, sizeof setup, MSG_WAITALL) != sizeof setup) break;
      const char failed[] = {0, 4, 11, 0, 0, 0, 1, 0, 't', 'e', 's', 't'};
      if (send(fd, failed, sizeof failed, MSG_NOSIGNAL) != sizeof failed) break;
      if (connections.size() == 2) break;  // the check's and GTK's
    }
    for (const int fd : connections) close(fd);
  });
  ProgramResult result = runWindowOn(listening.name, "30");
  shutdown(listening.fd, SHUT_RDWR);  // ends the server's wait if fewer came
  server.join();
  if (result.err.find("cannot load the window module") != std::string::npos)
    GTEST_SKIP() << "no window module: " << result.err;
  EXPECT_EQ(result.status, 2) << result.err;
  EXPECT_NE(result.err.find("wqprint: --gui cannot open the display \"" + listening.name + "\""),
            std::string::npos)
      << result.err;
  ASSERT_EQ(earlierOpen.size(), 1u) << result.err;
  EXPECT_TRUE(earlierOpen[0]) << "the check hung up before GTK connected";
}

}  // namespace
}  // namespace wqtest

#endif
