// PAPPL's job threads and the end of its system, taken over for JobStarts (job_starts.h).
// libpappl.so.1 (1.3.1) starts every job with pthread_create(..., _papplJobProcess, job), taking
// the function's address through its global offset table (the only place it takes it), and its
// main loop frees the system through papplSystemDelete's procedure linkage table entry. Both are
// exported by the library, so the program's own definitions, exported too (CMakeLists.txt), are
// the ones it reaches; they call the library's through dlsym(RTLD_NEXT). A libpappl that took
// them directly would bypass this file, and its extra runs would reach the print callbacks again
// (job_runs.h still prints each job once there). Linked into the program only: the unit tests
// keep PAPPL's own.
#include <dlfcn.h>
#include <pappl/pappl.h>

#include <cstdio>
#include <cstdlib>

#include "job_starts.h"

extern "C" {
// The library's own, exported for its tools but not in its headers.
void _papplPrinterCheckJobs(pappl_printer_t* printer);
void* _papplJobProcess(pappl_job_t* job);
}

namespace {

template <typename Function>
Function libraryFunction(const char* name) {
  auto* function = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
  if (function == nullptr) {
    fprintf(stderr, "wqseries-printer-app: libpappl has no %s\n", name);
    abort();
  }
  return function;
}

using ProcessFunction = void* (*)(pappl_job_t*);
using DeleteFunction = void (*)(pappl_system_t*);

ProcessFunction libraryProcess() {
  static const auto process = libraryFunction<ProcessFunction>("_papplJobProcess");
  return process;
}

// Never destroyed: PAPPL's job threads are detached and may end after main has returned.
wqapp::JobStarts& jobStarts() {
  static auto* starts = new wqapp::JobStarts;
  return *starts;
}

// One start's view of PAPPL: everything found again by id on the job's system.
class PapplQueue : public wqapp::JobQueue {
 public:
  std::pair<int, int> idsOf(pappl_job_t* job) override {
    pappl_printer_t* printer = papplJobGetPrinter(job);
    system_ = papplPrinterGetSystem(printer);
    return {papplPrinterGetID(printer), papplJobGetID(job)};
  }

  pappl_job_t* findPending(int printerId, int jobId) override {
    // As PAPPL's own look for a printer's next job: none on a stopped printer (paused while
    // the start waited).
    pappl_printer_t* printer = runningPrinter(printerId);
    if (printer == nullptr || papplPrinterGetState(printer) == IPP_PSTATE_STOPPED) return nullptr;
    pappl_job_t* job = papplPrinterFindJob(printer, jobId);
    return job != nullptr && papplJobGetState(job) == IPP_JSTATE_PENDING ? job : nullptr;
  }

  void process(pappl_job_t* job) override { libraryProcess()(job); }

  void checkJobs(int printerId) override {
    if (pappl_printer_t* printer = runningPrinter(printerId)) _papplPrinterCheckJobs(printer);
  }

  void noteExtraStart(int printerId, int jobId) override {
    papplLog(system_, PAPPL_LOGLEVEL_INFO,
             "PAPPL started job %d of printer %d a second time; the extra start is dropped.", jobId,
             printerId);
  }

 private:
  // The printer, unless it is being deleted or the system no longer runs (PAPPL would start
  // no job there either).
  pappl_printer_t* runningPrinter(int printerId) {
    if (!papplSystemIsRunning(system_)) return nullptr;
    pappl_printer_t* printer = papplSystemFindPrinter(system_, nullptr, printerId, nullptr);
    return printer != nullptr && !papplPrinterIsDeleted(printer) ? printer : nullptr;
  }

  pappl_system_t* system_ = nullptr;
};

}  // namespace

extern "C" void* _papplJobProcess(pappl_job_t* job) {
  PapplQueue queue;
  jobStarts().start(queue, job);
  return nullptr;
}

extern "C" void papplSystemDelete(pappl_system_t* system) {
  static const auto libraryDelete = libraryFunction<DeleteFunction>("papplSystemDelete");
  jobStarts().close();
  libraryDelete(system);
}
