// The interactive command loop.
#include "interactive_session.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "explain_text.h"
#include "host_events.h"
#include "line_editing.h"
#include "pane_actions.h"
#include "pane_names.h"
#include "text_rendering.h"
#include "user_actions.h"
#include "view_walk.h"

namespace wqhost {

using wqdialog::changeOption;
using wqdialog::ChangeOutcome;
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
    "  why KEY [CHOICE]        what rules out the control bound to KEY (or one choice)\n"
    "  summary                 each pane's summary\n"
    "  duplex 1|2|3            simplex, long edge, short edge\n"
    "  paper NAME              change the destination paper\n"
    "  options                 the job options printing would send\n"
    "  print FILE...           print the files on the queue\n"
    "  save-preset NAME        save the current settings as a preset\n"
    "  help                    this text\n"
    "  quit                    end the session (the settings are remembered)\n";

// The commands, for recognising and completing them.
constexpr const char* kCommands[] = {"show",        "set",   "changed", "summary",
                                     "duplex",      "paper", "options", "print",
                                     "save-preset", "help",  "quit",    "exit"};

bool isCommand(const std::string& word) {
  for (const char* command : kCommands)
    if (word == command) return true;
  return false;
}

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
    } else if (command == "show") {
      // A pane's title may hold spaces ("show image layout").
      std::string which;
      for (size_t i = 1; i < words.size(); ++i) which += (i > 1 ? " " : "") + words[i];
      show(which);
    } else if (command == "set" && args == 2) {
      if (hooks_.pick ? hooks_.pick(words[1], words[2], &error)
                      : setOption(session_, words[1], words[2], &error)) {
        noteChange();
        out_ << "ok: " << words[1] << "=" << words[2] << "\n";
      } else
        out_ << "refused: " << error << "\n";
    } else if (command == "changed" && args == 2) {
      std::string message;
      const ChangeOutcome outcome = changeOption(session_, words[1], words[2], &message);
      if (outcome == ChangeOutcome::kRefused) {
        out_ << "refused: " << message << "\n";
      } else {
        noteChange();  // as on the command line: the panes may have stored it either way
        if (outcome == ChangeOutcome::kReported)
          out_ << "ok: reported " << words[1] << "=" << words[2] << "\n";
        else
          out_ << "note: " << message << "\n";
      }
    } else if (command == "why" && (args == 1 || args == 2)) {
      std::string line;
      if (explainChoice(session_, words[1], args == 2 ? &words[2] : nullptr, &line, &error))
        out_ << line << "\n";
      else
        out_ << "error: " << error << "\n";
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
    } else if (!isCommand(command)) {
      out_ << "error: cannot read \"" << command << "\": there is no such command; type help "
           << "for the commands\n";
    } else {
      out_ << "error: cannot read \"" << command << "\" with " << args
           << " argument(s); type help for the commands\n";
    }
    showMoves(command == "set" || command == "changed" ? std::set<std::string>{words[1]}
                                                       : std::set<std::string>{});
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
      if (!which.empty() && !paneNamed(pane, i, which)) continue;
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
  // The choices the command moved that the user did not pick.
  void showMoves(const std::set<std::string>& picked) {
    if (!hooks_.moves) return;
    for (const std::string& move : hooks_.moves(picked)) out_ << "moved: " << move << "\n";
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

// What a partly typed word of a command line may become: a command, a pane, the keyword of a
// shown control, one of its choices. Empty for file names (print) and free words.
std::vector<std::string> completions(DialogSession& session,
                                     const std::vector<std::string>& before) {
  std::vector<std::string> words;
  if (before.empty()) {
    words.assign(std::begin(kCommands), std::end(kCommands));
    return words;
  }
  const std::string& command = before[0];
  std::vector<NSView*> roots;
  for (const LoadedPane& pane : session.panes()) roots.push_back(pane.view);
  if (command == "show" && before.size() == 1) {
    for (const LoadedPane& pane : session.panes()) words.push_back(paneName(pane));
  } else if ((command == "set" || command == "changed" || command == "why") && before.size() == 1) {
    for (NSView* root : roots)
      for (const wqdialog::WalkedView& entry : wqdialog::walkViewTree(root))
        if (entry.shown && !wqdialog::ppdKeyOf(entry.view).empty())
          words.push_back(wqdialog::ppdKeyOf(entry.view));
  } else if ((command == "set" || command == "why") && before.size() == 2) {
    NSControl* control = wqdialog::findBoundControl(roots, before[1]).control;
    if (auto* popUp = dynamic_cast<NSPopUpButton*>(control)) {
      for (NSInteger i = 0; i < popUp->numberOfItems(); ++i)
        words.push_back(wqdialog::representedText(popUp->itemAtIndex(i)));
    } else if (control != nullptr) {
      words = {"True", "False"};
    }
  } else if (command == "duplex" && before.size() == 1) {
    words = {"1", "2", "3"};
  }
  return words;
}

// Ctrl-C leaves at once; the settings are remembered only at quit or the end of input.
void leaveOnInterrupt(int) {
  static const char kMessage[] = "\ninterrupted: the choices of this session were not saved\n";
  const ssize_t ignored = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  (void)ignored;
  _exit(128 + SIGINT);
}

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
  struct sigaction interrupt {
  }, before{};
  interrupt.sa_handler = leaveOnInterrupt;
  sigemptyset(&interrupt.sa_mask);
  sigaction(SIGINT, &interrupt, &before);
  // A terminal gets line editing, history and completion; other input is read line by line.
  std::unique_ptr<LineEditor> editor;
  if (prompt) {
    out << std::flush;
    editor = std::make_unique<LineEditor>(
        [&session](const std::vector<std::string>& words) { return completions(session, words); });
  }
  std::string line;
  while (true) {
    out << std::flush;  // what the last command said, before waiting for the next
    if (editor) {
      if (!editor->readLine(kPrompt, &line)) break;
    } else if (!std::getline(in, line)) {
      break;
    }
    std::vector<std::string> words;
    if (!splitCommandLine(line, &words)) {
      out << "error: a quote is left open\n";
      continue;
    }
    if (words.empty() || words[0][0] == '#') continue;
    if (!commands.execute(words)) break;
  }
  sigaction(SIGINT, &before, nullptr);
}

}  // namespace wqhost
