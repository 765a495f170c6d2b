// The private CUPS scheduler for tests.
#include "private_cupsd.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "run_program.h"

namespace wqtest {

namespace {

namespace fs = std::filesystem;

// The constructor builds a folder tree, writes two configuration files that point into it, forks
// cupsd and polls its port until a connection succeeds; the destructor stops the process and then
// removes the tree. pid_ carries the outcome: a failed start leaves it at -1 with error_ set.
// root_ is set as soon as the folder exists, so the tree is removed after a failed start too.
// addQueue reaches the scheduler through server_, so it needs a start that succeeded.
constexpr auto kStartTimeout = std::chrono::seconds(15);
constexpr auto kStopTimeout = std::chrono::seconds(5);
constexpr auto kPollInterval = std::chrono::milliseconds(50);

// A port that was free a moment ago on 127.0.0.1; 0 when none could be had.
int freeLoopbackPort() {
  // The port in the address stays 0, which makes the kernel choose a free one at bind; getsockname
  // then reads the choice back. The socket is closed again so that cupsd can bind the same number.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  close(fd);
  return port;
}

// Whether `port` can be bound on ::1 (the machine may have no IPv6 loopback).
bool ipv6LoopbackFree(int port) {
  const int fd = socket(AF_INET6, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in6 address{};
  address.sin6_family = AF_INET6;
  address.sin6_port = htons(static_cast<uint16_t>(port));
  address.sin6_addr = in6addr_loopback;
  const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return bound;
}

// A completed TCP connection counts as an answer; no request is sent. While nothing listens,
// loopback refuses the connection and this gives false, so the caller polls.
bool answers(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

// The output ends in a newline, which would break the configuration line this path is pasted into.
// When cups-config cannot be run the output is empty and the usual folder is used.
std::string systemServerBin() {
  ProgramResult result = runProgram("/usr/bin/cups-config", {"--serverbin"});
  std::string path = result.out;
  while (!path.empty() && (path.back() == '\n' || path.back() == ' ')) path.pop_back();
  return path.empty() ? "/usr/lib/cups" : path;
}

std::string systemDataDir() {
  ProgramResult result = runProgram("/usr/bin/cups-config", {"--datadir"});
  std::string path = result.out;
  while (!path.empty() && (path.back() == '\n' || path.back() == ' ')) path.pop_back();
  return path.empty() ? "/usr/share/cups" : path;
}

}  // namespace

PrivateCupsd::PrivateCupsd(const std::string& serverBin, bool alsoIPv6) {
  std::string pattern = (fs::temp_directory_path() / "wq-cupsd-XXXXXX").string();
  // mkdtemp replaces the X's inside pattern's own buffer, so pattern holds the real name
  // afterwards. root_ is assigned only after success; while it is empty the destructor removes
  // nothing.
  if (mkdtemp(pattern.data()) == nullptr) {
    error_ = "cannot make a temporary folder";
    return;
  }
  root_ = pattern;
  // cupsd runs filters as user lp: they must be able to reach the spool and the PPDs.
  chmod(root_.c_str(), 0755);
  for (const char* dir : {"conf/ppd", "spool/tmp", "cache", "state", "log", "out"})
    fs::create_directories(fs::path(root_) / dir);
  // create_directories is subject to the umask: under 077 these folders would come out as 0700,
  // closed to user lp. chmod sets the mode regardless.
  for (const char* dir : {"conf", "conf/ppd", "out", "log"})
    chmod((fs::path(root_) / dir).c_str(), 0755);
  const int port = freeLoopbackPort();
  if (port == 0) {
    error_ = "no free port on 127.0.0.1";
    return;
  }
  server_ = "127.0.0.1:" + std::to_string(port);
  // ipv6Server_ stays empty when ::1 cannot be bound, and the Listen and Allow lines for IPv6
  // below are then left out.
  if (alsoIPv6 && ipv6LoopbackFree(port)) ipv6Server_ = "[::1]:" + std::to_string(port);

  // Each ofstream is a temporary that dies at the end of its statement, so both files are flushed
  // and closed before the fork.
  std::ofstream(root_ + "/conf/cups-files.conf")
      << "ServerRoot " << root_ << "/conf\n"
      << "ServerBin " << (serverBin.empty() ? systemServerBin() : serverBin) << "\n"
      << "DataDir " << systemDataDir() << "\n"
      << "RequestRoot " << root_ << "/spool\n"
      << "TempDir " << root_ << "/spool/tmp\n"
      << "CacheDir " << root_ << "/cache\n"
      << "StateDir " << root_ << "/state\n"
      << "ErrorLog " << root_ << "/log/error_log\n"
      << "AccessLog " << root_ << "/log/access_log\n"
      << "PageLog " << root_ << "/log/page_log\n"
      << "FileDevice Yes\nUser lp\nGroup lp\nSystemGroup root\n";
  std::ofstream(root_ + "/conf/cupsd.conf")
      << "LogLevel debug\nListen " << server_ << "\n"
      << (ipv6Server_.empty() ? "" : "Listen " + ipv6Server_ + "\n")
      << "Browsing No\nBrowseLocalProtocols none\nDefaultAuthType None\nWebInterface No\n"
      << "JobRetryLimit 0\nMaxJobs 0\n"
      << "<Location />\n  Order allow,deny\n  Allow 127.0.0.1\n"
      << (ipv6Server_.empty() ? "" : "  Allow [::1]\n") << "</Location>\n"
      << "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";

  const std::string conf = root_ + "/conf/cupsd.conf";
  const std::string files = root_ + "/conf/cups-files.conf";
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child == 0) {
    // The scheduler must not outlive a test that crashes.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died between fork and prctl, no death signal would ever come. The parent's id,
    // taken before the fork, no longer matches in that case and the child leaves.
    if (getppid() != parent) _exit(127);
    const std::string log = root_ + "/log/cupsd.out";
    if (!freopen("/dev/null", "r", stdin) || !freopen(log.c_str(), "w", stdout) ||
        !freopen(log.c_str(), "a", stderr))
      _exit(127);
    // With -f cupsd stays in the foreground, so pid_ remains the scheduler's own process, the one
    // to wait for and signal. A failed exec ends in status 127, which the polling loop notices as
    // an early exit.
    execlp("cupsd", "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  if (child < 0) {
    error_ = "cannot start cupsd";
    return;
  }
  pid_ = child;
  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  while (!answers(port)) {
    int status = 0;
    // A scheduler that exits early is noticed at the next poll, without waiting out the 15
    // seconds.
    if (waitpid(pid_, &status, WNOHANG) == pid_ || std::chrono::steady_clock::now() > deadline) {
      error_ = "cupsd did not start: " + readFile(root_ + "/log/cupsd.out") + errorLog();
      // This tells the two failures apart: 0 means the child still runs after the deadline and
      // must be killed and reaped. A child already reaped above gives -1, so no signal goes to a
      // process id that is no longer ours.
      if (waitpid(pid_, &status, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
      }
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

// SIGTERM gives cupsd 5 seconds to end by itself before SIGKILL. The process is reaped before the
// tree goes, so it cannot write there during the removal.
PrivateCupsd::~PrivateCupsd() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kStopTimeout;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(kPollInterval);
    }
  }
  if (!root_.empty()) {
    // The error_code overload reports failures without throwing, which matters in a destructor.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
}

bool PrivateCupsd::addQueue(const std::string& name, const std::string& ppd,
                            std::string* devicePath, std::string* error,
                            const std::vector<std::string>& extra) {
  *devicePath = root_ + "/out/" + name;
  std::vector<std::string> args = {"-h", server_, "-p", name, "-E", "-v", "file://" + *devicePath,
                                   "-P", ppd};
  args.insert(args.end(), extra.begin(), extra.end());
  ProgramResult result = runProgram("/usr/sbin/lpadmin", args);
  if (result.status != 0) {
    *error = "lpadmin failed (" + std::to_string(result.status) + "): " + result.err;
    return false;
  }
  return true;
}

std::string PrivateCupsd::errorLog() const {
  return readFile(root_ + "/log/error_log");
}

}  // namespace wqtest
