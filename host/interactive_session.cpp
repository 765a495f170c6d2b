// The interactive command loop.
#include "interactive_session.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "explain_text.h"
#include "host_events.h"
#include "line_editing.h"
#include "option_names.h"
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

// Reads command lines and runs them against one dialog session until the user leaves.
// runInteractiveSession() gets a line from the line editor or the stream, splitCommandLine() cuts
// it into words, and Session::execute() runs them and prints the answer, then the choices that
// moved and new log lines. Work that belongs to the caller, such as printing and saving, goes
// through the hooks. The kCommands table feeds the help, the completion and the answers to wrong
// arguments, but the commands themselves are branches of execute(), so a new one needs both.
constexpr const char* kPrompt = "wqprint> ";

// Every command with what it takes, as help shows it and as a command given the wrong
// arguments is answered.
struct CommandUsage {
  const char* name;
  // Empty for a command that takes nothing. It must not be null, as its first character is read.
  const char* arguments;
  const char* what;
};
constexpr CommandUsage kCommands[] = {
    {"show", "[PANE]", "the panes (or one, by number, title or name) with their controls"},
    {"set", "KEY CHOICE", "pick CHOICE in the control bound to KEY (check box: True/False)"},
    {"changed", "KEY CHOICE", "report KEY changed outside the panes"},
    {"why", "KEY [CHOICE]", "what rules out the control bound to KEY (or one choice)"},
    {"summary", "", "each pane's summary"},
    {"duplex", "1|2|3", "one-sided (1), two-sided long edge (2), two-sided short edge (3)"},
    {"paper", "NAME", "change the destination paper"},
    {"options", "", "the job options printing would send"},
    {"print", "FILE...", "print the files on the queue (the choices are remembered first)"},
    {"save", "", "remember the choices for the next time"},
    {"save-preset", "NAME", "save the current settings as a preset"},
    {"help", "", "this text"},
    {"quit", "", "end the session (choices not saved are not remembered)"},
    {"exit", "", "the same as quit"},
};

// Asked only after no branch of execute() took the command, which tells wrong arguments from an
// unknown command.
const CommandUsage* commandNamed(const std::string& word) {
  for (const CommandUsage& command : kCommands)
    if (word == command.name) return &command;
  return nullptr;
}

std::string helpText() {
  std::string text = "Commands:\n";
  for (const CommandUsage& command : kCommands) {
    std::string head = std::string("  ") + command.name;
    if (*command.arguments != '\0') head += std::string(" ") + command.arguments;
    // Pads to 26 columns so that the descriptions line up, with one space at the least: "  show
    // [PANE]" has 13 characters and gets 13 spaces, while a head of 30 would get one.
    head.resize(std::max<size_t>(head.size() + 1, 26), ' ');
    text += head + command.what + "\n";
  }
  return text;
}

// Runs the commands of one interactive session. It keeps references to the dialog session, the
// hooks, the log and the output, so these must outlive it. Its own state is how much of the log
// has been printed, starting at the log's length on construction, and whether leaving was warned
// about.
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
      // mayLeave() says whether to end and execute() whether to go on, hence the negation.
      return !mayLeave();
    } else if (command == "help") {
      out_ << helpText();
    } else if (command == "show") {
      // A pane's title may hold spaces ("show image layout").
      std::string which;
      for (size_t i = 1; i < words.size(); ++i) which += (i > 1 ? " " : "") + words[i];
      show(which);
    } else if (command == "set" && args == 2) {
      // A pick hook, when the caller gives one, takes the place of setOption().
      if (hooks_.pick ? hooks_.pick(words[1], words[2], &error)
                      : setOption(session_, words[1], words[2], &error)) {
        noteChange();
        out_ << "ok: " << words[1] << "=" << words[2] << "\n";
      } else
        out_ << "refused: " << error << settingHint(words[1], true) << "\n";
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
    } else if (command == "save" && args == 0) {
      if (hooks_.save && hooks_.save(&error)) {
        warned_ = false;
        out_ << "ok: the choices are remembered\n";
      } else {
        out_ << "error: " << (hooks_.save ? error : "nothing can be remembered here") << "\n";
      }
    } else if (command == "save-preset" && args == 1) {
      if (hooks_.savePreset(words[1], &error))
        out_ << "ok: saved preset " << words[1] << "\n";
      else
        out_ << "error: " << error << "\n";
    } else if (const CommandUsage* usage = commandNamed(command)) {
      // The conditions above also test the arguments, so a known command lands here when they do
      // not fit: "duplex 4" is answered with "duplex takes 1|2|3" and the description.
      out_ << "error: " << command
           << (*usage->arguments == '\0' ? std::string(" takes nothing")
                                         : std::string(" takes ") + usage->arguments)
           << ": " << usage->what << "\n";
    } else {
      out_ << "error: cannot read \"" << command << "\": there is no such command; type help "
           << "for the commands\n";
    }
    // The keyword the user named is passed on so that it is not reported as moved; after other
    // commands nothing counts as picked.
    showMoves((command == "set" || command == "changed") && args >= 1
                  ? std::set<std::string>{words[1]}
                  : std::set<std::string>{});
    showNewLog();
    return true;
  }

  // Whether the session may end now: at once when leaving loses nothing, else on the second
  // time of asking, after the first said how many choices would be lost.
  bool mayLeave() {
    // Nothing counts as lost when the caller saves at the end or gives no way to count. Otherwise,
    // with 3 choices open, the first call prints the note and returns false and the second returns
    // true, unless a change or a save in between has reset warned_.
    const size_t lost = hooks_.savedAtEnd || !hooks_.unremembered ? 0 : hooks_.unremembered();
    if (lost == 0 || warned_) return true;
    warned_ = true;
    out_ << "note: " << lost << " choice(s) not remembered yet: type save to keep them, or quit "
         << "again to leave without them\n";
    return false;
  }

 private:
  // A new change outdates the earlier warning, so the next attempt to leave warns again.
  void noteChange() {
    warned_ = false;
    if (hooks_.changed) hooks_.changed();
  }
  // An empty name brings up the panes in turn, which leaves the last one on show; a name stops at
  // the first match. Each pane gets willShow before it is drawn, so that what it updates then is
  // in the output.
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
  // Prints only the titles in the "Summary Display Order" array, in its order, since a dictionary
  // has none of its own. A pane without that array gets just its heading, and a title whose value
  // is missing or not a string is left out.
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
  // Advances logShown_ as it prints, so a line comes out once; this relies on the log only
  // growing.
  void showNewLog() {
    for (; logShown_ < log_.size(); ++logShown_) out_ << "log: " << log_[logShown_] << "\n";
  }

  DialogSession& session_;
  const SessionHooks& hooks_;
  const std::vector<std::string>& log_;
  std::ostream& out_;
  size_t logShown_;
  bool warned_ = false;  // leaving was asked once and said what it would lose
};

// What a partly typed word of a command line may become: a command, a pane, the keyword of a
// shown control, one of its choices. Empty for file names (print) and free words.
std::vector<std::string> completions(DialogSession& session,
                                     const std::vector<std::string>& before) {
  std::vector<std::string> words;
  // The size of before tells which argument is due: after "set MediaType " it is 2, and the
  // choices of that control are offered.
  if (before.empty()) {
    for (const CommandUsage& command : kCommands) words.push_back(command.name);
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
    // A pop-up offers its items; another bound control is treated as a check box, and a null one
    // offers nothing.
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

// Ctrl-C clears the line being typed, as shells do (the line editor sees the flag), and never
// ends the session.
volatile sig_atomic_t interruptedFlag = 0;
void noteInterrupt(int) {
  interruptedFlag = 1;
}

}  // namespace

// Splits on blanks outside double quotes. A backslash takes the next character as it is, inside
// quotes too, and at the very end of the line stands for itself. The line paper "A 4" gives two
// words, and a bare pair of quotes gives an empty one, because the quote itself sets inWord. With
// a quote left open the result is false, and *words holds only the words finished before.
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

// Shows the panes once, then loops until a quit or the end of input. The SIGINT handler is in
// place only around the loop, and the former one is put back on the way out.
void runInteractiveSession(DialogSession& session, const SessionHooks& hooks,
                           const std::vector<std::string>& log, std::istream& in, std::ostream& out,
                           bool prompt) {
  Session commands(session, hooks, log, out);
  out << "Queue " << session.queue() << ": " << session.panes().size()
      << " pane(s). Type help for the commands.\n";
  commands.execute({"show"});
  struct sigaction interrupt {
  }, before{};
  interrupt.sa_handler = noteInterrupt;
  interrupt.sa_flags = SA_RESTART;  // input from a pipe goes on being read
  sigemptyset(&interrupt.sa_mask);
  sigaction(SIGINT, &interrupt, &before);
  // A terminal gets line editing, history and completion; other input is read line by line.
  std::unique_ptr<LineEditor> editor;
  if (prompt) {
    out << std::flush;
    editor = std::make_unique<LineEditor>(
        [&session](const std::vector<std::string>& words) { return completions(session, words); },
        &interruptedFlag);
  }
  std::string line;
  while (true) {
    out << std::flush;  // what the last command said, before waiting for the next
    const bool read = editor ? editor->readLine(kPrompt, &line) : bool(std::getline(in, line));
    if (!read) {
      // The end of input (Ctrl-D) is a quit; a second one leaves whatever is not saved.
      if (editor) out << "\n";
      // At the end of a piped input with unsaved choices, the first pass prints the note, the next
      // read fails at once and the second call allows leaving, so the loop ends.
      if (commands.mayLeave()) break;
      // Otherwise the end-of-file state would stay set and std::getline would fail without trying
      // to read.
      in.clear();
      continue;
    }
    // A Ctrl-C noted up to now must not clear the next line.
    interruptedFlag = 0;
    std::vector<std::string> words;
    if (!splitCommandLine(line, &words)) {
      out << "error: a quote is left open\n";
      continue;
    }
    // execute() reads words[0] unchecked, so an empty line must stop here; a line whose first word
    // starts with # is a comment.
    if (words.empty() || words[0][0] == '#') continue;
    if (!commands.execute(words)) break;
  }
  sigaction(SIGINT, &before, nullptr);
}

}  // namespace wqhost
