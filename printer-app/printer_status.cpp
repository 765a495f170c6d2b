// Printer status.
#include "printer_status.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace wqapp {

namespace {

// Where the Avahi daemon, the DNS-SD responder PAPPL talks to, listens.
constexpr const char kAvahiSocket[] = "/run/avahi-daemon/socket";

bool avahiAnswers() {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  strncpy(address.sun_path, kAvahiSocket, sizeof(address.sun_path) - 1);
  const bool answered = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  close(fd);
  return answered;
}

}  // namespace

bool updatePrinterStatus(pappl_printer_t* printer) {
  // The device's own reasons are gathered by PAPPL while a job runs; between jobs the printer
  // keeps the reasons the last one left, and no device is opened just to ask.
  (void)printer;
  return true;
}

void noteDNSSD(pappl_system_t* system) {
  if (avahiAnswers()) return;
  papplLog(system, PAPPL_LOGLEVEL_INFO,
           "No DNS-SD daemon answers (%s): the printers are served on their URIs but not "
           "advertised.",
           kAvahiSocket);
}

}  // namespace wqapp
