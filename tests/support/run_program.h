// Runs a program as a subprocess for end-to-end tests: arguments, environment changes and
// standard input in; exit status, standard output and standard error out.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "testing/temp_dir.h"

namespace wqtest {

struct ProgramResult {
  int status = -1;  // exit status; 128 + signal when killed
  std::string out;
  std::string err;
};

// Where the program's standard streams come from and go, and the limits it runs under, for
// tests of failed writes and of runs that overlap.
struct ProgramStreams {
  std::string stdoutPath = {};   // empty: captured in ProgramResult::out
  long long fileSizeLimit = -1;  // RLIMIT_FSIZE in bytes; negative: unchanged
  std::string stdinPath = {};    // read instead of `input` (a FIFO the test feeds), when set
};

// Runs `program` with `args`. `env` sets variables (an empty value removes one). The program
// reads `input` on its standard input.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env = {},
                         const std::string& input = "", const ProgramStreams& output = {});

using wq::testing::TempDir;

std::string readFile(const std::string& path);
bool fileExists(const std::string& path);

}  // namespace wqtest
