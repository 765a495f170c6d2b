// The application's own per-printer state file.
#include "printer_extras.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace wqapp {

namespace {

// Percent-escapes spaces, '%' and control characters, so that a field holds no blank.
std::string escaped(const std::string& text) {
  std::string out;
  // The unsigned type matters: bytes from 0x80 up would compare below a space as signed char, and
  // UTF-8 names would be escaped needlessly.
  for (unsigned char c : text) {
    if (c <= ' ' || c == '%' || c == 0x7f) {
      // Room for the percent sign, two digits and the terminator: a newline becomes %0A.
      char hex[4];
      snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Undoes escaped(). Empty text decodes to empty and succeeds, so parseExtras finds missing fields
// by their emptiness, not by this result.
bool unescaped(const std::string& text, std::string* out) {
  out->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      *out += text[i];
      continue;
    }
    // Both digits must be there before stoi runs, which would otherwise throw. In "Left%G" the
    // percent sign is at index 4 of 6 characters, so 4 + 2 >= 6 rejects it.
    if (i + 2 >= text.size() || !isxdigit(static_cast<unsigned char>(text[i + 1])) ||
        !isxdigit(static_cast<unsigned char>(text[i + 2])))
      return false;
    *out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
    i += 2;
  }
  return true;
}

}  // namespace

std::string formatExtras(const std::map<int, PrinterExtras>& extras) {
  std::string out = "# wqseries-printer-app: installed options, defaults and presets\n";
  for (const auto& [id, printer] : extras) {
    // Order carries the structure: lines belong to the printer line above them, and choices to the
    // preset line above them.
    out += "printer " + std::to_string(id) + "\n";
    for (const Mark& mark : printer.installed)
      out += "installed " + escaped(mark.first) + " " + escaped(mark.second) + "\n";
    for (const Mark& mark : printer.defaults)
      out += "default " + escaped(mark.first) + " " + escaped(mark.second) + "\n";
    for (const Preset& preset : printer.presets) {
      out += "preset " + escaped(preset.name) + "\n";
      for (const Mark& mark : preset.marks)
        out += "choice " + escaped(mark.first) + " " + escaped(mark.second) + "\n";
    }
  }
  return out;
}

std::map<int, PrinterExtras> parseExtras(const std::string& text,
                                         std::vector<std::string>* warnings) {
  std::map<int, PrinterExtras> extras;
  // Points into the map. It stays valid as printers are added, since std::map never moves its
  // elements.
  PrinterExtras* printer = nullptr;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string word, first, second, extra;
    // Words that are not there leave their strings empty, and a fourth word lands in extra, which
    // marks the line as damaged.
    words >> word >> first >> second >> extra;
    std::string a, b;
    const bool fields = unescaped(first, &a) && unescaped(second, &b) && extra.empty();
    auto skip = [&](const char* why) {
      if (warnings != nullptr)
        warnings->push_back("line " + std::to_string(number) + ": " + why + ", skipped");
    };
    if (word == "printer") {
      char* end = nullptr;
      const long id = strtol(first.c_str(), &end, 10);
      if (first.empty() || *end != '\0' || id <= 0 || !second.empty()) {
        // Forgetting the current printer makes the lines below a bad printer line skipped, not
        // credited to the printer before it.
        printer = nullptr;
        skip("not a printer ID");
        continue;
      }
      // A repeated ID goes on filling the same entry.
      printer = &extras[static_cast<int>(id)];
    } else if (printer == nullptr) {
      skip("no printer before it");
    } else if (!fields) {
      skip("damaged");
    } else if (word == "installed" && !a.empty() && !b.empty()) {
      printer->installed.emplace_back(a, b);
    } else if (word == "default" && !a.empty() && !b.empty()) {
      printer->defaults.emplace_back(a, b);
    } else if (word == "preset" && !a.empty() && second.empty()) {
      printer->presets.push_back({a, {}});
    } else if (word == "choice" && !a.empty() && !b.empty() && !printer->presets.empty()) {
      printer->presets.back().marks.emplace_back(a, b);
    } else {
      skip("not understood");
    }
  }
  return extras;
}

std::vector<std::string> ExtrasStore::load() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> warnings;
  std::ifstream in(path_);
  // Without a readable file the store stays as it was and nothing is reported.
  if (!in) return warnings;
  std::stringstream text;
  text << in.rdbuf();
  extras_ = parseExtras(text.str(), &warnings);
  for (std::string& warning : warnings) warning = path_ + ": " + warning;
  return warnings;
}

// Returns a copy, so the caller can use it without the lock. Changes take effect only through
// put(), which replaces the printer's whole entry.
PrinterExtras ExtrasStore::get(int printerID) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = extras_.find(printerID);
  return found != extras_.end() ? found->second : PrinterExtras{};
}

bool ExtrasStore::put(int printerID, const PrinterExtras& extras, std::string* error) {
  std::lock_guard<std::mutex> lock(mutex_);
  extras_[printerID] = extras;
  return write(error);
}

void ExtrasStore::forget(int printerID, std::string* error) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The file is rewritten only if the printer had an entry. *error is touched only when that write
  // fails.
  if (extras_.erase(printerID) > 0) write(error);
}

// Called with mutex_ held, by put() and forget(). It must not lock it again, as std::mutex is not
// recursive.
bool ExtrasStore::write(std::string* error) {
  const std::string temporary = path_ + ".new";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << formatExtras(extras_);
    // Pushes the buffered text out now, so that a full disk shows in the stream's state before the
    // rename.
    out.flush();
    if (!out) {
      *error = "cannot write " + temporary;
      return false;
    }
  }
  // The temporary file lies beside the real one, so the rename swaps it in as one step. Any
  // failure before this leaves the old file as it was.
  if (std::rename(temporary.c_str(), path_.c_str()) != 0) {
    *error = "cannot replace " + path_;
    return false;
  }
  return true;
}

}  // namespace wqapp
