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

// Only tries to connect and sends nothing. Any failure, from no socket to a refused connection,
// counts as no daemon.
bool avahiAnswers() {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copying at most one byte less than the field leaves the zeroed last byte as terminator.
  strncpy(address.sun_path, kAvahiSocket, sizeof(address.sun_path) - 1);
  const bool answered = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  close(fd);
  return answered;
}

}  // namespace

void identifyPrinter(pappl_printer_t* printer, pappl_identify_actions_t /*actions*/,
                     const char* message) {
  // A null message and an empty one are logged alike, so a null pointer never reaches the %s.
  papplLogPrinter(printer, PAPPL_LOGLEVEL_INFO, "Identify-Printer: %s",
                  message != nullptr && message[0] != '\0' ? message : "(no message)");
}

void setInitialSupplies(pappl_printer_t* printer) {
  // Starts zeroed, so the fields not set here stay zero and the description remains terminated.
  pappl_supply_t toner{};
  toner.color = PAPPL_SUPPLY_COLOR_BLACK;
  strncpy(toner.description, "Black Toner", sizeof(toner.description) - 1);
  toner.is_consumed = true;
  toner.level = -1;  // unknown: the device has not said
  toner.type = PAPPL_SUPPLY_TYPE_TONER;
  papplPrinterSetSupplies(printer, 1, &toner);
}

void noteDNSSD(pappl_system_t* system) {
  // Silent when the daemon answers. Its absence is logged as information, not an error, since the
  // printers still work by URI.
  if (avahiAnswers()) return;
  papplLog(system, PAPPL_LOGLEVEL_INFO,
           "No DNS-SD daemon answers (%s): the printers are served on their URIs but not "
           "advertised.",
           kAvahiSocket);
}

}  // namespace wqapp
