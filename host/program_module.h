// What only one output of wqprint needs lives in a module of its own, loaded when that output
// is asked for: cairo and fontconfig for the pictures (--render), readline for the terminal
// session (-i), GTK for the window (--gui). Every other run starts without loading them, and
// the dynamic loader has that many fewer libraries to search for every symbol.
#pragma once

#include <string>

namespace wqhost {

// The path of module `fileName` ("wqprint-pictures.so"): the installed one in the program's
// private folder when it is there, else the build tree's (`buildDir`).
std::string programModulePath(const std::string& fileName, const std::string& buildDir);

// Loads module `fileName` once (it stays loaded until the program ends) and answers its entry
// point `symbol`, or null with *error saying why.
void* programModuleEntry(const std::string& fileName, const char* symbol, std::string* error);

}  // namespace wqhost
