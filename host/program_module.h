// What only one output of wqprint needs lives in a module of its own, loaded when that output
// is asked for: cairo and fontconfig for the pictures (--render), readline for the terminal
// session (-i), GTK for the window (--gui). Every other run starts without loading them, and
// the dynamic loader has that many fewer libraries to search for every symbol.
#pragma once

#include <string>

namespace wqhost {

// The path of module `fileName` ("wqprint-pictures.so"): in the program's private folder when
// the program is installed (the folder is there, whether or not the module is: an installed
// program never names a folder of the machine that built it), else the build tree's
// (`buildDir`).
std::string programModulePath(const std::string& fileName, const std::string& buildDir);

// Whether the program runs from an installed tree (its private folder is beside it).
bool runsInstalled();

// Loads module `fileName` once (it stays loaded until the program ends) and answers its entry
// point `symbol`, or null with *error saying why.
void* programModuleEntry(const std::string& fileName, const char* symbol, std::string* error);

}  // namespace wqhost
