// Line editing for the terminal session: GNU readline's editing keys and history, with tab
// completion of the words the session asks for (commands, keywords, choices, pane names, files).
#pragma once

#include <csignal>
#include <functional>
#include <string>
#include <vector>

namespace wqhost {

// The words a partly typed word may become, given the words before it on the line; an empty
// answer completes file names.
using WordCompleter =
    std::function<std::vector<std::string>(const std::vector<std::string>& before)>;

// Reads lines from the terminal through readline. Only one exists at a time (readline keeps its
// state in globals).
class LineEditor {
 public:
  // `interrupted` is set by the program's SIGINT handler (Ctrl-C): the line being typed is then
  // dropped and readLine answers an empty line.
  LineEditor(WordCompleter completer, volatile sig_atomic_t* interrupted);
  ~LineEditor();
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  // Shows `prompt` and reads one line, added to the history when it is not empty. False at the
  // end of input (Ctrl-D on an empty line); an empty line when Ctrl-C cleared it.
  bool readLine(const char* prompt, std::string* line);
};

}  // namespace wqhost
