// wqprint and the scheduler's connection: a server named by an IPv6 address, a server that
// accepts connections but never answers, and a queue named in another case than its own.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>

#include "host_test_support.h"
#include "private_cupsd.h"

#if defined(WQ_HAVE_SetupPane) && defined(WQ_HAVE_FinishingPane) && defined(WQ_HAVE_ImageLayoutPane)

namespace wqtest {
namespace {

using nlohmann::json;

constexpr const char* kQueue = "wqsched";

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
  const std::string job = dir_.write("job.ps", "%!PS\nshowpage\n");
  ProgramResult picked =
      run(cupsd_->server(), {"-d", "WQSched", "--set", "MediaType=Thick", "--dry-run", job});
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

// An X display that accepts connections and never answers (a listening socket nobody accepts
// from): the window gives up within the timeout instead of waiting in GTK for ever.
TEST(WqprintSilentDisplay, IsReportedAsNotAnsweringAfterTheTimeout) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int display = 100;  // X displays listen on TCP port 6000 + N: the first free N from here
  for (; display < 2000; ++display) {
    address.sin_port = htons(static_cast<uint16_t>(6000 + display));
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) break;
  }
  ASSERT_LT(display, 2000);
  ASSERT_EQ(listen(fd, 8), 0);
  const std::string name = "127.0.0.1:" + std::to_string(display);

  TempDir dir;
  const auto started = std::chrono::steady_clock::now();
  ProgramResult result = runProgram(
      "/usr/bin/timeout",
      {"60", WQPRINT_PATH, "--gui", "--ppd", WQ_FAMILY_PPD, "--plugins", WQ_REAL_PLUGIN_DIR},
      {{"HOME", dir.path()},
       {"XDG_CONFIG_HOME", dir.path()},
       {"DISPLAY", name},
       {"WAYLAND_DISPLAY", ""},
       {"GDK_BACKEND", "x11"},
       {"WQPRINT_SERVER_TIMEOUT", "1"}});
  const auto took = std::chrono::steady_clock::now() - started;
  close(fd);
  EXPECT_EQ(result.status, 2) << result.err;
  EXPECT_NE(result.err.find("wqprint: --gui cannot open the display \"" + name +
                            "\": it did not answer within 1 s"),
            std::string::npos)
      << result.err;
  EXPECT_LT(took, std::chrono::seconds(20));
}

}  // namespace
}  // namespace wqtest

#endif
