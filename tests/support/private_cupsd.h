// A private CUPS scheduler for tests: its own configuration, spool, cache and logs under a
// temporary folder, listening on 127.0.0.1 at a free port only, and stopped (with everything it
// made removed) when the object goes, or killed by the kernel if the test process dies first.
#pragma once

#include <string>
#include <vector>

namespace wqtest {

class PrivateCupsd {
 public:
  // Starts cupsd and waits until it answers. `serverBin` is the ServerBin folder it runs
  // filters and backends from (empty: the system's). ok() says whether it came up.
  // With `alsoIPv6` it listens on [::1] at the same port too, where the machine allows it.
  explicit PrivateCupsd(const std::string& serverBin = "", bool alsoIPv6 = false);
  ~PrivateCupsd();
  PrivateCupsd(const PrivateCupsd&) = delete;
  PrivateCupsd& operator=(const PrivateCupsd&) = delete;

  bool ok() const { return pid_ > 0; }
  const std::string& error() const { return error_; }
  // "127.0.0.1:PORT", for CUPS_SERVER, cupsSetServer or -h.
  const std::string& server() const { return server_; }
  // "[::1]:PORT" when it listens there too; empty otherwise.
  const std::string& ipv6Server() const { return ipv6Server_; }
  // The temporary folder holding everything; devices write into root()/out.
  const std::string& root() const { return root_; }

  // Makes an enabled queue with a file device (root()/out/NAME) from a PPD with lpadmin.
  // `extra` are more lpadmin arguments. False with *error (lpadmin's output).
  bool addQueue(const std::string& name, const std::string& ppd, std::string* devicePath,
                std::string* error, const std::vector<std::string>& extra = {});
  // The scheduler's error log, for failure messages.
  std::string errorLog() const;

 private:
  std::string root_;
  std::string server_;
  std::string ipv6Server_;
  std::string error_;
  int pid_ = -1;
};

}  // namespace wqtest
