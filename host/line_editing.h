// Line editing for the terminal session: GNU readline's editing keys and history, with tab
// completion of the words the session asks for (commands, keywords, choices, pane names, files).
#pragma once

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
  explicit LineEditor(WordCompleter completer);
  ~LineEditor();
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  // Shows `prompt` and reads one line, added to the history when it is not empty. False at the
  // end of input (Ctrl-D on an empty line).
  bool readLine(const char* prompt, std::string* line);
};

}  // namespace wqhost
