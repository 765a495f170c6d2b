// readline behind the terminal session: the terminal module's functions.
#include <readline/history.h>
#include <readline/readline.h>
#include <sys/select.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "terminal_module.h"

namespace wqhost {

namespace {

LineCompleter* activeCompleter = nullptr;
volatile sig_atomic_t* interruptFlag = nullptr;
bool lineDropped = false;
std::vector<std::string> matches;

// readline's generator: the next candidate that starts with `text`, as a malloc'ed copy.
char* nextMatch(const char* text, int state) {
  static size_t next = 0;
  if (state == 0) next = 0;
  const size_t length = std::strlen(text);
  while (next < matches.size()) {
    const std::string& candidate = matches[next++];
    if (candidate.compare(0, length, text) == 0) return strdup(candidate.c_str());
  }
  return nullptr;
}

char** complete(const char* text, int start, int /*end*/) {
  matches = (*activeCompleter)(std::string(rl_line_buffer, static_cast<size_t>(start)));
  if (matches.empty()) return nullptr;  // readline's file-name completion
  rl_attempted_completion_over = 1;
  return rl_completion_matches(text, nextMatch);
}

// readline's own wait for a key checks for a caught signal and then waits: a signal that lands
// between the two (a Ctrl-C typed while the session is busy) waits unseen for the next key. Here
// the signals readline catches get in only during the wait itself, so one caught is always
// handled before waiting again. A Ctrl-C (the session's handler sets the flag) ends the line
// being typed as if Enter were pressed, and readLine drops it.
int readKey(FILE* stream) {
  sigset_t caught, outside;
  sigemptyset(&caught);
  for (int signal :
       {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGTSTP, SIGTTIN, SIGTTOU, SIGWINCH})
    sigaddset(&caught, signal);
  sigprocmask(SIG_BLOCK, &caught, &outside);
  const int fd = fileno(stream);
  while (true) {
    if (rl_pending_signal() != 0) {
      sigprocmask(SIG_SETMASK, &outside, nullptr);
      rl_check_signals();
      sigprocmask(SIG_BLOCK, &caught, nullptr);
      continue;
    }
    if (interruptFlag != nullptr && *interruptFlag != 0) {
      *interruptFlag = 0;
      lineDropped = true;
      sigprocmask(SIG_SETMASK, &outside, nullptr);
      return '\n';
    }
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(fd, &ready);
    const int result = pselect(fd + 1, &ready, nullptr, nullptr, nullptr, &outside);
    if (result > 0 || (result < 0 && errno != EINTR)) break;  // a key, or an error rl_getc reports
  }
  sigprocmask(SIG_SETMASK, &outside, nullptr);
  return rl_getc(stream);
}

void openEditor(LineCompleter completer, volatile sig_atomic_t* interrupted) {
  activeCompleter = new LineCompleter(std::move(completer));
  interruptFlag = interrupted;
  rl_readline_name = "wqprint";
  rl_attempted_completion_function = complete;
  rl_getc_function = readKey;
}

void closeEditor() {
  rl_attempted_completion_function = nullptr;
  rl_getc_function = rl_getc;
  delete activeCompleter;
  activeCompleter = nullptr;
  interruptFlag = nullptr;
  matches.clear();
  clear_history();
}

bool readLine(const char* prompt, std::string* line) {
  if (interruptFlag != nullptr) *interruptFlag = 0;  // a Ctrl-C while busy is no line's
  lineDropped = false;
  char* read = readline(prompt);
  if (read == nullptr) return false;
  *line = lineDropped ? "" : read;
  if (!line->empty()) add_history(read);
  std::free(read);
  return true;
}

}  // namespace

}  // namespace wqhost

extern "C" __attribute__((visibility("default"))) const wqhost::TerminalFunctions*
wqprint_terminal_functions() {
  static const wqhost::TerminalFunctions functions = {wqhost::openEditor, wqhost::readLine,
                                                      wqhost::closeEditor};
  return &functions;
}
