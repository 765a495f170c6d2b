// The interactive command loop.
#include "interactive_session.h"

#include <cstdlib>

#include "host_events.h"
#include "pane_actions.h"
#include "pane_names.h"
#include "text_rendering.h"

namespace wqhost {

using wqdialog::changeOption;
using wqdialog::setDestinationPaper;
using wqdialog::setDuplexMode;
using wqdialog::setOption;

namespace {

constexpr const char* kPrompt = "wqprint> ";
constexpr const char* kHelp =
    "Commands:\n"
    "  show [PANE]             the panes (or one, by number, title or name) with their controls\n"
    "  set KEY CHOICE          pick CHOICE in the control bound to KEY (check box: True/False)\n"
    "  changed KEY CHOICE      report KEY changed outside the panes\n"
    "  summary                 each pane's summary\n"
    "  duplex 1|2|3            simplex, long edge, short edge\n"
    "  paper NAME              change the destination paper\n"
    "  options                 the job options printing would send\n"
    "  print FILE...           print the files on the queue\n"
    "  save-preset NAME        save the current settings as a preset\n"
    "  help                    this text\n"
    "  quit                    end the session (the settings are remembered)\n";

class Session {
 public:
  Session(DialogSession& session, const SessionHooks& hooks, const std::vector<std::string>& log,
          std::ostream& out)
      : session_(session), hooks_(hooks), log_(log), out_(out), logShown_(log.size()) {}

  // Runs one command; false when the session ends.
  bool execute(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    const size_t args = words.size() - 1;
    std::string error;
    if (command == "quit" || command == "exit") {
      return false;
    } else if (command == "help") {
      out_ << kHelp;
    } else if (command == "show" && args <= 1) {
      show(args == 1 ? words[1] : std::string());
    } else if (command == "set" && args == 2) {
      if (setOption(session_, words[1], words[2], &error)) {
        noteChange();
        out_ << "ok: " << words[1] << "=" << words[2] << "\n";
      } else
        out_ << "refused: " << error << "\n";
    } else if (command == "changed" && args == 2) {
      std::string note;
      noteChange();  // as on the command line: the panes may have stored it either way
      if (changeOption(session_, words[1], words[2], &note))
        out_ << "ok: reported " << words[1] << "=" << words[2] << "\n";
      else
        out_ << "note: " << note << "\n";
    } else if (command == "summary" && args == 0) {
      summary();
    } else if (command == "duplex" && args == 1 &&
               (words[1] == "1" || words[1] == "2" || words[1] == "3")) {
      setDuplexMode(session_, words[1][0] - '0');
      noteChange();
      out_ << "ok: duplex " << words[1] << "\n";
    } else if (command == "paper" && args == 1) {
      if (setDestinationPaper(session_, words[1], &error)) {
        noteChange();
        out_ << "ok: paper " << words[1] << "\n";
      } else
        out_ << "error: " << error << "\n";
    } else if (command == "options" && args == 0) {
      out_ << hooks_.jobOptions();
    } else if (command == "print" && args >= 1) {
      std::string report;
      if (hooks_.print(std::vector<std::string>(words.begin() + 1, words.end()), &report, &error))
        out_ << report;
      else
        out_ << "error: " << error << "\n";
    } else if (command == "save-preset" && args == 1) {
      if (hooks_.savePreset(words[1], &error))
        out_ << "ok: saved preset " << words[1] << "\n";
      else
        out_ << "error: " << error << "\n";
    } else {
      out_ << "error: cannot read \"" << command << "\" with " << args
           << " argument(s); type help for the commands\n";
    }
    showNewLog();
    return true;
  }

 private:
  void noteChange() {
    if (hooks_.changed) hooks_.changed();
  }
  void show(const std::string& which) {
    for (size_t i = 0; i < session_.panes().size(); ++i) {
      const LoadedPane& pane = session_.panes()[i];
      if (!which.empty() && which != pane.title && which != paneName(pane) &&
          which != std::to_string(i + 1))
        continue;
      session_.bringUp(i);
      out_ << boxed(std::to_string(i + 1) + ". " + pane.title, paneLines(pane, session_.ppd()));
      if (!which.empty()) return;
    }
    if (!which.empty()) out_ << "error: no pane \"" << which << "\"\n";
  }
  void summary() {
    for (LoadedPane& pane : session_.panes()) {
      out_ << pane.title << ":\n";
      wq::OwnedRef<CFDictionaryRef> info(pane.panel->summaryInfo());
      CFTypeRef order = info ? CFDictionaryGetValue(info, CFSTR("Summary Display Order")) : nullptr;
      if (order != nullptr && CFGetTypeID(order) == CFArrayGetTypeID()) {
        auto array = static_cast<CFArrayRef>(order);
        for (CFIndex k = 0; k < CFArrayGetCount(array); ++k) {
          CFTypeRef title = CFArrayGetValueAtIndex(array, k);
          CFTypeRef value = CFDictionaryGetValue(info, title);
          if (CFGetTypeID(title) == CFStringGetTypeID() && value != nullptr &&
              CFGetTypeID(value) == CFStringGetTypeID())
            out_ << "  " << WQStringToUTF8(static_cast<CFStringRef>(title)) << ": "
                 << WQStringToUTF8(static_cast<CFStringRef>(value)) << "\n";
        }
      }
    }
  }
  void showNewLog() {
    for (; logShown_ < log_.size(); ++logShown_) out_ << "log: " << log_[logShown_] << "\n";
  }

  DialogSession& session_;
  const SessionHooks& hooks_;
  const std::vector<std::string>& log_;
  std::ostream& out_;
  size_t logShown_;
};

}  // namespace

bool splitCommandLine(const std::string& line, std::vector<std::string>* words) {
  words->clear();
  std::string word;
  bool inWord = false, quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\\' && i + 1 < line.size()) {
      word += line[++i];
      inWord = true;
    } else if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
      if (inWord) words->push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quoted) return false;
  if (inWord) words->push_back(word);
  return true;
}

void runInteractiveSession(DialogSession& session, const SessionHooks& hooks,
                           const std::vector<std::string>& log, std::istream& in, std::ostream& out,
                           bool prompt) {
  Session commands(session, hooks, log, out);
  out << "Queue " << session.queue() << ": " << session.panes().size()
      << " pane(s). Type help for the commands.\n";
  commands.execute({"show"});
  std::string line;
  while (true) {
    if (prompt) out << kPrompt << std::flush;
    if (!std::getline(in, line)) break;
    std::vector<std::string> words;
    if (!splitCommandLine(line, &words)) {
      out << "error: a quote is left open\n";
      continue;
    }
    if (words.empty() || words[0][0] == '#') continue;
    if (!commands.execute(words)) break;
  }
}

}  // namespace wqhost
