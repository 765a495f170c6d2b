// Reading a whole file into memory, for URLs and property lists.
#pragma once

#include <string>

namespace wq {

// Reads the regular file at `path`. False with *error set to the errno when it cannot (a
// directory gives EISDIR).
bool readWholeFile(const std::string& path, std::string* contents, int* error);

}  // namespace wq
