// The terminal session's line editing, reached through the terminal module, which is loaded
// when the first editor is made. Without the module, lines are read as they come, with the
// prompt shown.
#include "line_editing.h"

#include <iostream>

#include "interactive_session.h"
#include "program_module.h"
#include "terminal_module.h"

namespace wqhost {

namespace {

const TerminalFunctions* terminal() {
  static const TerminalFunctions* loaded = [] {
    std::string error;
    auto entry = reinterpret_cast<TerminalEntryPoint>(
        programModuleEntry(kTerminalModule, kTerminalEntryPoint, &error));
    if (entry == nullptr) std::cerr << "wqprint: warning: no line editing: " << error << "\n";
    return entry != nullptr ? entry() : nullptr;
  }();
  return loaded;
}

}  // namespace

LineEditor::LineEditor(WordCompleter completer, volatile sig_atomic_t* interrupted) {
  if (const TerminalFunctions* module = terminal()) {
    module->open(
        [completer = std::move(completer)](const std::string& lineBefore) {
          std::vector<std::string> before;
          splitCommandLine(lineBefore, &before);
          return completer(before);
        },
        interrupted);
  }
}

LineEditor::~LineEditor() {
  if (const TerminalFunctions* module = terminal()) module->close();
}

bool LineEditor::readLine(const char* prompt, std::string* line) {
  if (const TerminalFunctions* module = terminal()) return module->readLine(prompt, line);
  std::cout << prompt << std::flush;
  return static_cast<bool>(std::getline(std::cin, *line));
}

}  // namespace wqhost
