// What the application keeps of each printer beyond PAPPL's own state: its installed options
// (the accessories), the defaults IPP carries as collections (finishings and covers), and its
// presets. One file for all printers, beside PAPPL's state file, read at start and written
// whole (to a temporary file, then renamed) after every change.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "finishings_table.h"

namespace wqapp {

using wqclient::Mark;

struct Preset {
  std::string name;
  std::vector<Mark> marks;  // the choices, as PPD marks
};

struct PrinterExtras {
  std::vector<Mark> installed;  // installable options as set on the Accessories page
  std::vector<Mark> defaults;   // the finishing and cover options' default marks
  std::vector<Preset> presets;
};

// The file's text for `extras` by printer ID, and back. Names and choices are written escaped,
// so any name survives; a damaged line is skipped with a message in *warnings.
std::string formatExtras(const std::map<int, PrinterExtras>& extras);
std::map<int, PrinterExtras> parseExtras(const std::string& text,
                                         std::vector<std::string>* warnings);

// The store, shared by the pages and the start-up.
class ExtrasStore {
 public:
  explicit ExtrasStore(std::string path) : path_(std::move(path)) {}
  // Reads the file (a missing one is empty); messages for what is skipped.
  std::vector<std::string> load();
  PrinterExtras get(int printerID);
  // Stores and writes the file; false with *error when it cannot be written (the change is
  // kept in memory all the same).
  bool put(int printerID, const PrinterExtras& extras, std::string* error);
  void forget(int printerID, std::string* error);

 private:
  bool write(std::string* error);

  std::mutex mutex_;
  std::string path_;
  std::map<int, PrinterExtras> extras_;
};

}  // namespace wqapp
