// The terminal module (wqprint-terminal.so): GNU readline behind line_editing.h, in a module of
// its own so that only the terminal session (-i on a terminal) loads readline. Its one entry
// point hands over the table below.
#pragma once

#include <csignal>
#include <functional>
#include <string>
#include <vector>

namespace wqhost {

// The words a partly typed word may become, given the line up to that word.
using LineCompleter = std::function<std::vector<std::string>(const std::string& lineBefore)>;

// The module's functions: open takes the completer for the lines read until close, and the flag
// the program's SIGINT handler sets (Ctrl-C drops the line being typed); readLine does what
// LineEditor::readLine says.
struct TerminalFunctions {
  void (*open)(LineCompleter completer, volatile sig_atomic_t* interrupted);
  bool (*readLine)(const char* prompt, std::string* line);
  void (*close)();
};

constexpr const char kTerminalModule[] = "wqprint-terminal.so";
constexpr const char kTerminalEntryPoint[] = "wqprint_terminal_functions";
using TerminalEntryPoint = const TerminalFunctions* (*)();

}  // namespace wqhost
