// Runs CUPS filters as the scheduler does: each stage a program started with "job-id user title
// copies options [file]", the PPD in the PPD environment variable, its input type in
// CONTENT_TYPE, each stage reading the one before on standard input; the last stage's output goes
// to a sink (the device). Messages on standard error are passed on line by line.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace wqapp {

struct FilterStage {
  std::string program;      // absolute path
  std::string contentType;  // the type it reads
};

struct FilterJob {
  std::vector<FilterStage> stages;  // REQUIRES: at least one
  std::string inputFile;            // the job's document, given to the first stage, or
  int inputFd = -1;                 // when there is no file, what the first stage reads
  std::string ppdPath;
  std::string jobId, user, title;
  int copies = 1;
  std::string options;  // "Key=Value Key2=Value2", as cupsParseOptions reads it
  std::string printerName;
  std::string finalContentType = "application/vnd.cups-postscript";
};

struct FilterCallbacks {
  // Takes the output; false stops the chain (the device refused it).
  std::function<bool(const char* data, size_t size)> write;
  // A stage's message line ("ERROR: ...", "DEBUG: ..."), with the stage's program name.
  std::function<void(const std::string& stage, const std::string& line)> message;
  // Polled while the chain runs; true stops it (the job was cancelled).
  std::function<bool()> stopped;
};

enum class ChainOutcome { kPrinted, kStageFailed, kDeviceFailed, kStopped, kNotStarted };

struct ChainResult {
  ChainOutcome outcome = ChainOutcome::kNotStarted;
  std::string error;  // in words: the failing stage and its last ERROR: line
  size_t bytes = 0;   // what reached the sink
};

// Runs the chain to its end, or until the sink refuses, a stage fails or `stopped` says so (then
// every stage still running is ended). Every stage is waited for.
ChainResult runFilterChain(const FilterJob& job, const FilterCallbacks& callbacks);

}  // namespace wqapp
