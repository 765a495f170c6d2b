// The terminal session of wqprint -i: shows the panes and takes one command a line, so that a
// person can explore a queue's options and conflicts. An input error is answered and the session
// goes on; "quit" or the end of input ends it, after a warning first when choices would be lost
// (say "save" to keep them). Ctrl-C clears the line being typed.
#pragma once

#include <functional>
#include <istream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "dialog_session.h"

namespace wqhost {

using wqdialog::DialogSession;

// What the session asks of the program for the commands that reach beyond the panes.
struct SessionHooks {
  // Prints files; *report is the scheduler's answer ("request id is ...").
  std::function<bool(const std::vector<std::string>& files, std::string* report,
                     std::string* error)>
      print;
  // Saves the current settings as a preset.
  std::function<bool(const std::string& name, std::string* error)> savePreset;
  // The job options printing would send now.
  std::function<std::string()> jobOptions;
  // A "set" pick (null: a plain pick, refused when current choices rule it out).
  std::function<bool(const std::string& key, const std::string& choice, std::string* error)> pick;
  // The choices moved since the last command that the user did not pick (`picked` are the keys
  // the command picked), each as one line; null: none are told.
  std::function<std::vector<std::string>(const std::set<std::string>& picked)> moves;
  // Told after every command that changed the queue's choices (a pick, a reported change, the
  // duplex mode, the paper): the session's changes are what it saves at the end.
  std::function<void()> changed;
  // "save": remembers the session's choices now, by the remembering rule (null: there is no
  // memory to save in).
  std::function<bool(std::string* error)> save;
  // How many choices leaving now would lose (null: none).
  std::function<size_t()> unremembered;
  // The choices are remembered when the session ends (a settings file the user named), so
  // leaving loses nothing.
  bool savedAtEnd = false;
};

// Runs commands from `in` until "quit" or the end of input. `log` is the live list of NSLog
// messages; new ones are shown after each command. A prompt is written when `prompt`.
void runInteractiveSession(DialogSession& session, const SessionHooks& hooks,
                           const std::vector<std::string>& log, std::istream& in, std::ostream& out,
                           bool prompt);

// Splits a command line into words; "double quotes" keep spaces, \ escapes the next character.
// False when a quote is left open.
bool splitCommandLine(const std::string& line, std::vector<std::string>* words);

}  // namespace wqhost
