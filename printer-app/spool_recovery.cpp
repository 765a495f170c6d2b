// Jobs and spool files a killed server left half way.
#include "spool_recovery.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace wqapp {

namespace {

using JobKey = std::pair<int, int>;  // printer id, job id

// Filled through the void* data of the two callbacks below, then asked by removeEndedJobsFiles.
// The key holds both ids because spool file names are read back as the same pair.
struct Known {
  std::set<JobKey> jobs;
};

// A job not yet ended keeps its files (its document and PAPPL's record of its attributes). All
// jobs are asked: one still receiving its document is not among PAPPL's active jobs yet.
void noteActiveJob(pappl_job_t* job, void* data) {
  // IPP numbers the ended states last: canceled 7, aborted 8, completed 9. One comparison
  // therefore drops all three and keeps pending 3 to stopped 6.
  if (papplJobGetState(job) >= IPP_JSTATE_CANCELED) return;
  auto* known = static_cast<Known*>(data);
  known->jobs.insert({papplPrinterGetID(papplJobGetPrinter(job)), papplJobGetID(job)});
}

void notePrinter(pappl_printer_t* printer, void* data) {
  // From the first job (1) with no limit (0).
  papplPrinterIterateAllJobs(printer, noteActiveJob, data, 1, 0);
}

// One key="value" of a state file line, as PAPPL writes them (backslash escapes in the value).
struct Field {
  // The value has its escapes removed, so it can be shorter than its text in the line: edits must
  // cut by begin and end.
  std::string key, value;
  size_t begin = 0, end = 0;  // the span of ` key="value"` in the line
};

// Starts at the first space, which skips the line's leading word, and stops at the first thing
// that is not a field, keeping those already read. In `Job id="3" state="5"` the id spans 3 to 10,
// its leading space included, and the next field begins at 10.
std::vector<Field> fieldsOf(const std::string& line) {
  std::vector<Field> fields;
  size_t at = line.find(' ');
  while (at != std::string::npos && at < line.size()) {
    Field field;
    field.begin = at;
    const size_t equals = line.find('=', at + 1);
    if (equals == std::string::npos || equals + 1 >= line.size() || line[equals + 1] != '"') break;
    field.key = line.substr(at + 1, equals - at - 1);
    size_t i = equals + 2;
    for (; i < line.size() && line[i] != '"'; ++i) {
      // The character after a backslash is taken as it is, so an escaped quote does not end the
      // value.
      if (line[i] == '\\' && i + 1 < line.size()) ++i;
      field.value += line[i];
    }
    if (i >= line.size()) break;  // no closing quote: not a line of PAPPL's
    field.end = i + 1;
    fields.push_back(field);
    at = field.end;
  }
  return fields;
}

// The first of several equal keys wins. The result points into `fields` and is valid only as long
// as that vector.
const Field* findField(const std::vector<Field>& fields, const std::string& key) {
  for (const Field& field : fields)
    if (field.key == key) return &field;
  return nullptr;
}

// 0 stands for a missing field and for a value that is not a number to its end: "12" gives 12, but
// "12a" gives 0, since only 2 of its 3 characters are consumed.
int numberOf(const Field* field) {
  if (field == nullptr) return 0;
  int number = 0;
  int consumed = 0;
  return sscanf(field->value.c_str(), "%d%n", &number, &consumed) == 1 &&
                 consumed == static_cast<int>(field->value.size())
             ? number
             : 0;
}

// What a job's record says happened to it, or none when it needs nothing.
std::optional<InterruptedJob::Kind> interruption(
    int printerId, int jobId, const std::vector<Field>& fields,
    const std::function<bool(const std::string&)>& fileExists) {
  // A missing or unreadable state reads as 0 and, like the ended states, falls through to "needs
  // nothing".
  const int state = numberOf(findField(fields, "state"));
  const Field* file = findField(fields, "filename");
  if (state == IPP_JSTATE_PROCESSING || state == IPP_JSTATE_STOPPED) {
    // Raster that PAPPL decodes as it comes in is printed without a spool file, or a mark: some
    // of it may have reached the device, and it cannot be printed again.
    if (file == nullptr) return InterruptedJob::Kind::Printing;
    if (!fileExists(file->value)) return InterruptedJob::Kind::DocumentMissing;
    // The folder keeps its final slash. Without any slash, npos + 1 wraps to 0 and the folder is
    // empty.
    const std::string folder = file->value.substr(0, file->value.rfind('/') + 1);
    // markReachingDevice puts the mark beside the document, so its presence alone decides between
    // aborting the job and printing it again.
    return fileExists(folder + deviceMarkName(printerId, jobId))
               ? InterruptedJob::Kind::Printing
               : InterruptedJob::Kind::NothingPrinted;
  }
  if (state != IPP_JSTATE_PENDING && state != IPP_JSTATE_HELD) return std::nullopt;
  if (file == nullptr) return InterruptedJob::Kind::DocumentNotKept;
  if (!fileExists(file->value)) return InterruptedJob::Kind::DocumentMissing;
  return std::nullopt;
}

// `line` (a job's record) with its state set to `state`.
std::string withState(const std::string& line, const std::vector<Field>& fields, int state) {
  // REQUIRES: a state field. The caller comes here only for a kind that interruption() drew from a
  // state it could read, so the pointer is not null.
  const Field* field = findField(fields, "state");
  return line.substr(0, field->begin) + " state=\"" + std::to_string(state) + "\"" +
         line.substr(field->end);
}

// `line` (a job's record) as that of a job aborted at `now`, its document no longer named.
std::string abortedRecord(const std::string& line, const std::vector<Field>& fields, long now) {
  // Copies the text between the dropped fields unchanged, so every other attribute survives. `
  // state="5" filename="/a"` becomes ` state="8"`, and a completion time is added at the end
  // unless the record has one.
  std::string record;
  size_t copied = 0;
  for (const Field& field : fields) {
    if (field.key != "state" && field.key != "filename") continue;
    record += line.substr(copied, field.begin - copied);
    if (field.key == "state") record += " state=\"" + std::to_string(IPP_JSTATE_ABORTED) + "\"";
    copied = field.end;
  }
  record += line.substr(copied);
  if (findField(fields, "completed") == nullptr)
    record += " completed=\"" + std::to_string(now) + "\"";
  return record;
}

// Only a regular file counts: a directory of that name is no document.
bool fileExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

const char* interruptedJobMessage(InterruptedJob::Kind kind) {
  switch (kind) {
    case InterruptedJob::Kind::Printing:
      return "The printer application stopped while this job was printing: it may have been "
             "printed in part or in full. Check the printer before you print it again.";
    case InterruptedJob::Kind::DocumentNotKept:
      return "The printer application stopped before it kept this job's document: nothing of it "
             "was printed. Print it again.";
    case InterruptedJob::Kind::DocumentMissing:
      return "This job's document was gone when the printer application started again: nothing "
             "of it was printed. Print it again.";
    case InterruptedJob::Kind::NothingPrinted:
      return "The printer application stopped before anything of this job reached the printer: "
             "it is printed again.";
  }
  // Reached only for a value outside the enumeration. The switch has no default, so compilers can
  // warn when a new kind lacks its message.
  return "";
}

// Goes through the text line by line, remembering the printer whose block it is in, because a
// job's line carries only its own id. Lines that need no change are copied byte for byte, and each
// changed job is appended to `jobs`.
std::string endInterruptedJobs(const std::string& text,
                               const std::function<bool(const std::string&)>& exists, long now,
                               std::vector<InterruptedJob>* jobs) {
  std::string result;
  int printerId = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    // A last line without a newline ends at the text's end; `at` then passes the size and the loop
    // stops.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (line.rfind("<Printer ", 0) == 0) {
      // The temporary vector lives until the end of this statement, just long enough for the
      // pointer into it.
      printerId = numberOf(findField(fieldsOf(line), "id"));
    } else if (line.rfind("</Printer>", 0) == 0) {
      // Back to 0, so that a job line outside a printer's block is left alone.
      printerId = 0;
    } else if (line.rfind("Job ", 0) == 0 && printerId > 0) {
      const std::vector<Field> fields = fieldsOf(line);
      const int jobId = numberOf(findField(fields, "id"));
      // A record without a usable job id stays as it is, since it could not be reported or matched
      // to a mark.
      if (const auto kind = interruption(printerId, jobId, fields, exists); kind && jobId > 0) {
        line = *kind == InterruptedJob::Kind::NothingPrinted
                   ? withState(line, fields, IPP_JSTATE_PENDING)
                   : abortedRecord(line, fields, now);
        jobs->push_back({printerId, jobId, *kind});
      }
    }
    result += line;
    if (end < text.size()) result += '\n';
    at = end + 1;
  }
  return result;
}

// Changes only the file, so it has to run before the state is loaded from it. The list returned
// names just the jobs whose new record was saved: it is empty when nothing needed changing or the
// file could not be replaced.
std::vector<InterruptedJob> endInterruptedJobsInStateFile(const std::string& path) {
  std::vector<InterruptedJob> jobs;
  std::ifstream in(path, std::ios::binary);
  if (!in) return jobs;  // a first start
  std::ostringstream text;
  text << in.rdbuf();
  in.close();
  const std::string fixed = endInterruptedJobs(text.str(), fileExists, time(nullptr), &jobs);
  if (jobs.empty()) return jobs;
  // Replaced whole, as the state is always saved.
  const std::string next = path + ".new";
  std::ofstream out(next, std::ios::binary | std::ios::trunc);
  out << fixed;
  out.close();
  // Checked after close(), which writes out what is still buffered and so also shows a full disk.
  // Until the rename succeeds the old state file is untouched.
  if (!out || rename(next.c_str(), path.c_str()) != 0) {
    unlink(next.c_str());
    jobs.clear();
  }
  return jobs;
}

// Needs the printers and jobs already loaded. A job that cannot be found is still logged.
void reportInterruptedJobs(pappl_system_t* system, const std::vector<InterruptedJob>& jobs) {
  for (const InterruptedJob& interrupted : jobs) {
    pappl_printer_t* printer =
        papplSystemFindPrinter(system, nullptr, interrupted.printerId, nullptr);
    pappl_job_t* job =
        printer != nullptr ? papplPrinterFindJob(printer, interrupted.jobId) : nullptr;
    const char* message = interruptedJobMessage(interrupted.kind);
    // A job that will be printed again must not carry the reasons of an aborted one; its message
    // goes to the log only.
    if (job != nullptr && interrupted.kind != InterruptedJob::Kind::NothingPrinted) {
      papplJobSetMessage(job, "%s", message);
      papplJobSetReasons(job, PAPPL_JREASON_ABORTED_BY_SYSTEM | PAPPL_JREASON_ERRORS_DETECTED,
                         PAPPL_JREASON_NONE);
    }
    papplLog(system, PAPPL_LOGLEVEL_WARN, "Job %d of printer %d: %s", interrupted.jobId,
             interrupted.printerId, message);
  }
}

// Printer 2, job 15 gives "p00002j000000015-reached-device". The prefix is the one spoolFileJob
// reads, so the mark is removed along with the job's other files once it has ended.
std::string deviceMarkName(int printerId, int jobId) {
  char name[64];
  snprintf(name, sizeof(name), "p%05dj%09d-reached-device", printerId, jobId);
  return name;
}

// To be called before the first data goes to the device: a kill in between then counts as perhaps
// printed, rather than causing a second print.
void markReachingDevice(pappl_job_t* job) {
  const char* document = papplJobGetFilename(job);
  // Without a spool file there is no mark, and interruption() takes such a job, if processing, as
  // printing.
  if (document == nullptr) return;
  const std::string path =
      std::string(document).substr(0, std::string(document).rfind('/') + 1) +
      deviceMarkName(papplPrinterGetID(papplJobGetPrinter(job)), papplJobGetID(job));
  // Only the file's existence matters, so one already there will do. A failure is logged and the
  // job goes on.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) {
    close(fd);
    return;
  }
  papplLogJob(job, PAPPL_LOGLEVEL_WARN, "Unable to mark the job as sent to the printer: %s",
              strerror(errno));
}

std::optional<SpoolFileJob> spoolFileJob(const std::string& name) {
  SpoolFileJob job;
  int consumed = 0;
  // The prefix is 1 + 5 + 1 + 9 + 1 = 17 characters. "p1j2-" matches the format but consumes only
  // 5, and without the dash `consumed` stays 0, so both are refused.
  if (sscanf(name.c_str(), "p%5dj%9d-%n", &job.printerId, &job.jobId, &consumed) != 2 ||
      consumed != 17 || job.printerId <= 0 || job.jobId <= 0)
    return std::nullopt;
  return job;
}

void removeEndedJobsFiles(pappl_system_t* system, const std::string& spoolDir) {
  // The folder first, then the jobs: a file listed belongs to a job made before the list, so a
  // job that is still active is among them.
  std::vector<std::string> names;
  if (DIR* dir = opendir(spoolDir.c_str()); dir != nullptr) {
    while (dirent* entry = readdir(dir))
      if (spoolFileJob(entry->d_name)) names.push_back(entry->d_name);
    closedir(dir);
  }
  // Spares asking every printer for its jobs when there is nothing to remove; an unreadable folder
  // ends here too.
  if (names.empty()) return;
  Known active;
  papplSystemIteratePrinters(system, notePrinter, &active);
  for (const std::string& name : names) {
    const std::optional<SpoolFileJob> job = spoolFileJob(name);
    // Whatever is not active counts as ended, even a job the system does not know, so the jobs
    // must be loaded before this first runs.
    if (active.jobs.count({job->printerId, job->jobId}) != 0) continue;
    const std::string path = spoolDir + "/" + name;
    if (unlink(path.c_str()) == 0)
      papplLog(system, PAPPL_LOGLEVEL_DEBUG,
               "Job %d of printer %d has ended: its spool file \"%s\" is removed.", job->jobId,
               job->printerId, name.c_str());
  }
}

// The timer keeps the address of `spoolDir`, not a copy: the string must outlive the running
// system, and a temporary must not be passed. Returning true keeps the timer going.
void keepSpoolClean(pappl_system_t* system, const std::string& spoolDir) {
  constexpr int kInterval = 2;  // seconds
  papplSystemAddTimerCallback(
      system, 0, kInterval,
      [](pappl_system_t* running, void* data) {
        removeEndedJobsFiles(running, *static_cast<const std::string*>(data));
        return true;
      },
      const_cast<std::string*>(&spoolDir));
}

// Runs once, from the main loop, as the callback returns false.
void startWaitingJobs(pappl_system_t* system) {
  papplSystemAddTimerCallback(
      system, 0, 0,
      [](pappl_system_t* running, void*) {
        papplSystemIteratePrinters(
            running,
            [](pappl_printer_t* printer, void*) {
              // Resuming would also lift a stop, so stopped printers are left as they are.
              if (papplPrinterGetState(printer) != IPP_PSTATE_STOPPED) papplPrinterResume(printer);
            },
            nullptr);
        return false;
      },
      nullptr);
}

}  // namespace wqapp
