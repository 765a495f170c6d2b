// The file: device scheme.
#include "file_device.h"

#include <fcntl.h>
#include <pappl/pappl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

// PAPPL 1.3.1 registers its own schemes (socket, usb, dnssd, snmp) only when no scheme was added
// before its first device look-up, so once the file scheme is added it adds none, and a printer
// on socket:// is refused ("Unsupported device-uri"). Its registration functions are exported,
// though not in its headers; PAPPL's own file scheme, which comes separately, is left out.
extern "C" void _papplDeviceAddNetworkSchemes(void);
extern "C" void _papplDeviceAddUSBScheme(void);

namespace wqapp {

namespace {

// What an open file device holds: the path, and the descriptor once the first bytes came.
struct FileDevice {
  std::string path;
  bool folder = false;
  int fd = -1;
  bool failed = false;  // a write or the file's creation failed
};

bool openFile(pappl_device_t* device, const char* uri, const char* /*name*/) {
  const std::string path = filePathOfURI(uri);
  if (path.empty()) {
    papplDeviceError(device, "Not a file URI: \"%s\".", uri);
    return false;
  }
  auto* file = new FileDevice;
  file->path = path;
  struct stat info {};
  file->folder = path.back() == '/' || (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode));
  papplDeviceSetData(device, file);
  return true;
}

bool createFile(pappl_device_t* device, FileDevice* file) {
  if (file->folder) {
    std::string pattern = file->path + (file->path.back() == '/' ? "" : "/") + "job-XXXXXX.prn";
    file->fd = mkstemps(pattern.data(), 4);
  } else {
    file->fd = open(file->path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  }
  if (file->fd < 0) {
    papplDeviceError(device, "Unable to create \"%s\": %s", file->path.c_str(), strerror(errno));
    return false;
  }
  return true;
}

void closeFile(pappl_device_t* device) {
  auto* file = static_cast<FileDevice*>(papplDeviceGetData(device));
  if (file == nullptr) return;
  if (file->fd >= 0) close(file->fd);
  delete file;
  papplDeviceSetData(device, nullptr);
}

ssize_t readFile(pappl_device_t* /*device*/, void* /*buffer*/, size_t /*bytes*/) {
  return 0;  // a file says nothing back
}

ssize_t writeFile(pappl_device_t* device, const void* buffer, size_t bytes) {
  auto* file = static_cast<FileDevice*>(papplDeviceGetData(device));
  if (file == nullptr) return -1;
  if (file->failed) return -1;
  if (file->fd < 0 && !createFile(device, file)) {
    file->failed = true;
    return -1;
  }
  const char* data = static_cast<const char*>(buffer);
  size_t written = 0;
  while (written < bytes) {
    const ssize_t n = write(file->fd, data + written, bytes - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      file->failed = true;
      papplDeviceError(device, "Unable to write to \"%s\": %s", file->path.c_str(),
                       n < 0 ? strerror(errno) : "nothing written");
      return -1;
    }
    written += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(written);
}

pappl_preason_t fileStatus(pappl_device_t* /*device*/) {
  return PAPPL_PREASON_NONE;
}

}  // namespace

std::string filePathOfURI(const std::string& uri) {
  const std::string scheme = std::string(kFileScheme) + ":";
  if (uri.compare(0, scheme.size(), scheme) != 0) return "";
  std::string rest = uri.substr(scheme.size());
  if (rest.compare(0, 2, "//") == 0) {
    const size_t slash = rest.find('/', 2);
    if (slash == std::string::npos) return "";
    const std::string host = rest.substr(2, slash - 2);
    if (!host.empty() && host != "localhost") return "";
    rest = rest.substr(slash);
  }
  if (rest.empty() || rest[0] != '/' || rest.find('\0') != std::string::npos) return "";
  // Percent escapes as a URI carries them ("My%20Jobs").
  std::string path;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%' && i + 2 < rest.size() &&
        isxdigit(static_cast<unsigned char>(rest[i + 1])) &&
        isxdigit(static_cast<unsigned char>(rest[i + 2]))) {
      const char c = static_cast<char>(std::strtol(rest.substr(i + 1, 2).c_str(), nullptr, 16));
      if (c == '\0') return "";
      path += c;
      i += 2;
    } else {
      path += rest[i];
    }
  }
  return path;
}

pappl_device_t* openJobFileDevice(const std::string& uri, const std::string& jobName) {
  if (filePathOfURI(uri).empty()) return nullptr;
  return papplDeviceOpen(uri.c_str(), jobName.c_str(), nullptr, nullptr);
}

bool deviceWriteFailed(pappl_device_t* device, const std::string& uri) {
  if (uri.compare(0, strlen(kFileScheme) + 1, std::string(kFileScheme) + ":") != 0) return false;
  const auto* file = static_cast<const FileDevice*>(papplDeviceGetData(device));
  return file != nullptr && file->failed;
}

void addDeviceSchemes() {
  papplDeviceAddScheme(kFileScheme, PAPPL_DEVTYPE_FILE, nullptr, openFile, closeFile, readFile,
                       writeFile, fileStatus, nullptr);
  _papplDeviceAddNetworkSchemes();
  _papplDeviceAddUSBScheme();
}

}  // namespace wqapp
