// The filter program's flow: arguments, job options, PPD, the border pass and clean-up.
#include "run_filter.h"

#include <cups/cups.h>
#include <cups/ppd.h>
#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "border_pass.h"

namespace {

constexpr int kPipeSize = 1024 * 1024;

// Releases what the run acquired, on every path.
struct FilterResources {
  FILE* input = nullptr;
  int num_options = 0;
  cups_option_t* options = nullptr;
  ppd_file_t* ppd = nullptr;

  ~FilterResources() {
    if (input != nullptr) fclose(input);
    if (options != nullptr) cupsFreeOptions(num_options, options);
    if (ppd != nullptr) ppdClose(ppd);
  }
};

}  // namespace

int RunQVBrellinFilter(int argc, char* argv[], int in_fd, int out_fd, FILE* err) {
  if (argc != 6 && argc != 7) {
    fputs("ERROR: QVBrellinFilter job-id user title copies options [file]\n", err);
    return 1;
  }
  FilterResources res;
  if (argc == 7) {
    res.input = fopen(argv[6], "rb");
    if (res.input == nullptr) {
      fprintf(err, "ERROR: unable to open print file.: %s\n", strerror(errno));
      return 1;
    }
    in_fd = fileno(res.input);
  }

  res.num_options = cupsParseOptions(argv[5], 0, &res.options);

  // A queue whose PPD cannot be read cannot print this job; the spooler must see a failure.
  const char* ppd_path = getenv("PPD");
  res.ppd = ppd_path ? ppdOpenFile(ppd_path) : nullptr;
  if (res.ppd == nullptr) {
    fprintf(err, "ERROR: ppeOpenFile(%s)\n",
            ppd_path ? ppd_path : "PPD environment variable not set");
    return 1;
  }
  ppdMarkDefaults(res.ppd);
  cupsMarkOptions(res.ppd, res.num_options, res.options);

  // The scheduler joins filters with pipes; larger pipes mean fewer hand-overs between the
  // stages. Where that is not allowed (or the descriptors are files) nothing changes.
  fcntl(in_fd, F_SETPIPE_SZ, kPipeSize);
  fcntl(out_fd, F_SETPIPE_SZ, kPipeSize);

  switch (RunBorderPass(in_fd, out_fd, kPipeSize)) {
    case PassResult::kDone:
      return 0;
    case PassResult::kEmptyJob:
      // Nothing reached this stage: the stage before lost the job, or it was empty to begin
      // with. Either way nothing was printed, so the job must not end as completed.
      fputs("ERROR: Empty print file!\n", err);
      return 1;
    case PassResult::kReadFailed:
      fprintf(err, "ERROR: unable to read print file: %s\n", strerror(errno));
      return 1;
    case PassResult::kWriteFailed:
      fprintf(err, "ERROR: unable to write print data: %s\n", strerror(errno));
      return 1;
  }
  return 1;
}
