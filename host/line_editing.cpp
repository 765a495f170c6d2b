// readline behind the terminal session.
#include "line_editing.h"

#include <readline/history.h>
#include <readline/readline.h>

#include <cstdlib>
#include <cstring>

#include "interactive_session.h"

namespace wqhost {

namespace {

WordCompleter* activeCompleter = nullptr;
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
  std::vector<std::string> before;
  splitCommandLine(std::string(rl_line_buffer, static_cast<size_t>(start)), &before);
  matches = (*activeCompleter)(before);
  if (matches.empty()) return nullptr;  // readline's file-name completion
  rl_attempted_completion_over = 1;
  return rl_completion_matches(text, nextMatch);
}

}  // namespace

LineEditor::LineEditor(WordCompleter completer) {
  activeCompleter = new WordCompleter(std::move(completer));
  rl_readline_name = "wqprint";
  rl_attempted_completion_function = complete;
}

LineEditor::~LineEditor() {
  rl_attempted_completion_function = nullptr;
  delete activeCompleter;
  activeCompleter = nullptr;
  matches.clear();
  clear_history();
}

bool LineEditor::readLine(const char* prompt, std::string* line) {
  char* read = readline(prompt);
  if (read == nullptr) return false;
  *line = read;
  if (*read != '\0') add_history(read);
  std::free(read);
  return true;
}

}  // namespace wqhost
