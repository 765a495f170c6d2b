// The job pipeline.
#include "job_pipeline.h"

#include <algorithm>
#include <cstring>

#include "file_device.h"
#include "job_request.h"
#include "page_language.h"
#include "spool_recovery.h"

namespace wqapp {

// A type listed here also needs a branch in stagesFor, or prepareChain stops its jobs with a
// document-format error. stagesFor takes one more type, image/pwg-raster, which comes in by
// startStreamedJob.
const char* const kInputFormats[] = {"application/pdf", "application/postscript", "image/jpeg"};
const size_t kInputFormatCount = std::size(kInputFormats);

namespace {

constexpr const char kPdf[] = "application/pdf";
constexpr const char kCupsPdf[] = "application/vnd.cups-pdf";
constexpr const char kCupsPostScript[] = "application/vnd.cups-postscript";
constexpr size_t kWritePiece = 8 * 1024;  // the most one device write is given

}  // namespace

// Each stage pairs a program with the type of the data it reads, in running order. A PDF gets four
// stages: pdftopdf, then the three of the PDF road.
std::vector<FilterStage> stagesFor(const std::string& format, const AppPaths& paths) {
  const std::string cups = paths.cupsFilterDir + "/";
  const std::string family = paths.familyFilterDir + "/";
  // The PDF road, from a PDF laid out by pdftopdf (or made so by imagetopdf) to PostScript.
  const std::vector<FilterStage> pdfRoad = {{family + "QVBrellinPDFBorders", kCupsPdf},
                                            {cups + "pdftops", kCupsPdf},
                                            {family + "QVBrellinFilter", kCupsPostScript}};
  std::vector<FilterStage> stages;
  // PostScript never becomes a PDF, so this branch returns its own two stages and does not reach
  // the insert at the end.
  if (format == "application/postscript") {
    return {{cups + "pstops", "application/postscript"},
            {family + "QVBrellinFilter", kCupsPostScript}};
  } else if (format == kPdf) {
    stages = {{cups + "pdftopdf", kPdf}};
  } else if (format == "image/jpeg") {
    stages = {{cups + "imagetopdf", "image/jpeg"}};
  } else if (format == "image/pwg-raster") {
    // rastertops writes the pages as PostScript images and pstops adds the PPD's set-up, as for
    // any PostScript job. (A CUPS queue takes rastertopdf and the PDF road instead, whose
    // Ghostscript stage spends seconds on every 600 dpi page; the printer gets the same code.)
    return {{cups + "rastertops", format},
            {cups + "pstops", "application/postscript"},
            {family + "QVBrellinFilter", kCupsPostScript}};
  } else {
    // The empty list is the sign for an unsupported type; prepareChain tests for it before it
    // reads any job option.
    return {};
  }
  // Only PDF and JPEG come this far, each with the one stage that lays its pages out as PDF.
  stages.insert(stages.end(), pdfRoad.begin(), pdfRoad.end());
  return stages;
}

// Marks come first, then the layout options that differ from their defaults. A mark Duplex=None
// with numberUp 2 gives "Duplex=None number-up=2".
std::string filterOptions(const std::vector<Mark>& marks, const LayoutOptions& layout) {
  std::string text;
  auto add = [&text](const std::string& name, const std::string& value) {
    if (!text.empty()) text += ' ';
    text += name + "=" + value;
  };
  for (const Mark& mark : marks) add(mark.first, mark.second);
  // One page per sheet is the default and is left out. So is the 0 that atoi gives for a value
  // that is not a number.
  if (layout.numberUp > 1) add("number-up", std::to_string(layout.numberUp));
  if (!layout.pageBorder.empty() && layout.pageBorder != "none")
    add("page-border", layout.pageBorder);
  if (!layout.pageRanges.empty()) add("page-ranges", layout.pageRanges);
  // The enum runs from 3 (portrait) to 6 (reverse portrait), so the 0 of a job that asked for
  // nothing falls outside and adds no option.
  if (layout.orientation >= IPP_ORIENT_PORTRAIT &&
      layout.orientation <= IPP_ORIENT_REVERSE_PORTRAIT)
    add("orientation-requested", std::to_string(layout.orientation));
  if (!layout.printScaling.empty()) add("print-scaling", layout.printScaling);
  return text;
}

namespace {

// PAPPL's texts, which may be missing.
std::string textOf(const char* text, const char* missing = "") {
  // Building a std::string from a null pointer is undefined, hence the replacement text.
  return text != nullptr ? text : missing;
}

// Ends the job with `message` as its job-state-message; false for PAPPL, which aborts it.
bool stopJob(pappl_job_t* job, pappl_jreason_t reasons, const std::string& message) {
  // The message goes in as an argument, not as the format, because a percent sign in it would be
  // read as a conversion.
  papplJobSetMessage(job, "%s", message.c_str());
  papplJobSetReasons(job, reasons, PAPPL_JREASON_NONE);
  papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "%s", message.c_str());
  return false;
}

}  // namespace

namespace {

// The chain for `job` in `format`, once its options are read and checked; false (the job
// stopped with its message) when it must not print.
bool prepareChain(pappl_job_t* job, AppContext* context, const std::string& format,
                  FilterJob* chain) {
  pappl_printer_t* printer = papplJobGetPrinter(job);
  pappl_pr_driver_data_t driver;
  papplPrinterGetDriverData(printer, &driver);
  // The model is borrowed through the driver data's extension pointer and is not freed here.
  const auto* model = static_cast<const PrinterModel*>(driver.extension);
  if (model == nullptr)
    return stopJob(job, PAPPL_JREASON_ABORTED_BY_SYSTEM, "The printer has no driver.");
  const std::vector<FilterStage> stages = stagesFor(format, context->paths);
  if (stages.empty())
    return stopJob(job, PAPPL_JREASON_DOCUMENT_FORMAT_ERROR,
                   "Documents of type " + format + " cannot be printed.");

  const JobSettings settings = jobSettings(job, *model);
  // A request that could not be mapped ends here, so the constraint check only sees marks that
  // were mapped without error.
  if (!settings.error.empty()) return stopJob(job, PAPPL_JREASON_ERRORS_DETECTED, settings.error);
  // A conflict is told in the language of the job's client, when the job keeps it (PAPPL 1.3.1
  // keeps no natural language on a job: there it is English).
  ipp_attribute_t* language = papplJobGetAttribute(job, "attributes-natural-language");
  const CheckResult check = context->checker->check(
      model->ppdPath, textOf(papplPrinterGetName(printer)), settings.installed, settings.marks,
      pageLanguage(language != nullptr ? ippGetString(language, 0, nullptr) : nullptr));
  // An error means the check itself could not be made, which is the system's failure; a conflict
  // means it was made and the job's choices clash.
  if (!check.error.empty())
    return stopJob(job, PAPPL_JREASON_ABORTED_BY_SYSTEM,
                   "The job's options cannot be checked: " + check.error);
  if (check.conflict)
    return stopJob(job, PAPPL_JREASON_ERRORS_DETECTED, check.conflict->message + ".");

  // The chain is filled only after every refusal, so a false return leaves it untouched. inputFile
  // is left to the caller.
  chain->stages = stages;
  chain->ppdPath = model->ppdPath;
  chain->jobId = std::to_string(papplJobGetID(job));
  chain->user = textOf(papplJobGetUsername(job), "anonymous");
  chain->title = textOf(papplJobGetName(job), "Untitled");
  chain->copies = settings.copies;
  chain->options = filterOptions(settings.marks, settings.layout);
  chain->printerName = textOf(papplPrinterGetName(printer));
  papplLogJob(job, PAPPL_LOGLEVEL_INFO, "Printing through %d stages with options \"%s\".",
              static_cast<int>(stages.size()), chain->options.c_str());
  return true;
}

}  // namespace

ChainResult runToDevice(pappl_job_t* job, pappl_device_t* printerDevice, const FilterJob& chain,
                        ShutdownWatch* watch) {
  const std::string uri = textOf(papplPrinterGetDeviceURI(papplJobGetPrinter(job)));
  // A URI that names a job file gets a device of its own, opened and closed in this function.
  // Otherwise this is null and the caller's device is used, which stays open.
  pappl_device_t* own = openJobFileDevice(uri, chain.title);
  pappl_device_t* device = own != nullptr ? own : printerDevice;
  ShutdownWatch::Sending sending(watch, job);
  FilterCallbacks callbacks;
  // The callback holds `sending` by reference, so it must not outlive this function;
  // runFilterChain is done with it before the return.
  callbacks.write = [device, &sending](const char* bytes, size_t size) {
    // In pieces, so that a slow device is seen taking data.
    for (size_t done = 0; done < size; done += kWritePiece) {
      // For 20000 bytes the pieces are 8192, 8192 and 3616.
      const size_t piece = std::min(kWritePiece, size - done);
      // A short write counts as a failure just as -1 does; the rest is not tried again.
      if (sending.write([&] { return papplDeviceWrite(device, bytes + done, piece); }) !=
          static_cast<ssize_t>(piece))
        return false;
    }
    return true;
  };
  callbacks.message = [job](const std::string& stage, const std::string& line) {
    const bool error = line.compare(0, 6, "ERROR:") == 0;
    papplLogJob(job, error ? PAPPL_LOGLEVEL_ERROR : PAPPL_LOGLEVEL_DEBUG, "%s: %s", stage.c_str(),
                line.c_str());
  };
  callbacks.stopped = [job]() { return papplJobIsCanceled(job); };
  ChainResult result = runFilterChain(chain, callbacks);
  // The flush can stall like a write, so it goes through the watch too. It runs whatever the
  // outcome, and before the device is asked whether its writes failed.
  sending.write([device] {
    papplDeviceFlush(device);
    return true;
  });
  // Only a printed result is turned into a device failure, so that an earlier error keeps its own
  // message. The question comes before the close, while the device still exists.
  if (result.outcome == ChainOutcome::kPrinted && deviceWriteFailed(device, uri))
    result.outcome = ChainOutcome::kDeviceFailed;
  if (own != nullptr) papplDeviceClose(own);
  return result;
}

bool finishJob(pappl_job_t* job, const ChainResult& result) {
  switch (result.outcome) {
    case ChainOutcome::kPrinted:
      papplLogJob(job, PAPPL_LOGLEVEL_INFO, "Sent %ld bytes to the printer.",
                  static_cast<long>(result.bytes));
      return true;
    // A stopped chain adds no message or reason: the job was not at fault.
    case ChainOutcome::kStopped:
      return false;
    case ChainOutcome::kDeviceFailed:
      return stopJob(job, PAPPL_JREASON_ABORTED_BY_SYSTEM, "The printer refused the job's data.");
    case ChainOutcome::kStageFailed:
      return stopJob(job, PAPPL_JREASON_DOCUMENT_FORMAT_ERROR,
                     "The document cannot be printed: " + result.error);
    // Leaves the switch for the return below, which carries the error of a chain that never began.
    case ChainOutcome::kNotStarted:
      break;
  }
  return stopJob(job, PAPPL_JREASON_ABORTED_BY_SYSTEM,
                 "The job cannot be started: " + result.error);
}

namespace {

bool printOnce(pappl_job_t* job, pappl_device_t* device, AppContext* context) {
  FilterJob chain;
  const std::string file = textOf(papplJobGetFilename(job));
  // Without a document there is nothing to run, so the job ends before its options are read.
  if (file.empty())
    return stopJob(job, PAPPL_JREASON_JOB_DATA_INSUFFICIENT, "The job has no document.");
  if (!prepareChain(job, context, textOf(papplJobGetFormat(job)), &chain)) return false;
  chain.inputFile = file;
  // The state is saved once the job has passed its checks and before the first byte is sent. A
  // refused job does not get here.
  if (context->keeper != nullptr) context->keeper->jobStarting(job);
  markReachingDevice(job);
  return finishJob(job, runToDevice(job, device, chain, context->watch));
}

}  // namespace

bool printDocument(pappl_job_t* job, pappl_device_t* device, void* data) {
  auto* context = static_cast<AppContext*>(data);
  bool printed = false;
  // On false this is an extra run: `printed` already holds the first run's outcome, and end() must
  // not be called for it.
  if (context->runs != nullptr && !context->runs->begin(job, &printed)) return printed;
  printed = printOnce(job, device, context);
  // Needed after a refusal too. begin() marked the printer as printing, and its next job waits
  // until end() clears that.
  if (context->runs != nullptr) context->runs->end(job, printed);
  return printed;
}

bool startStreamedJob(pappl_job_t* job, AppContext* context, const std::string& format,
                      FilterJob* chain) {
  // The caller names the format, as the data is streamed, and runs the chain itself through
  // runToDevice and finishJob.
  return prepareChain(job, context, format, chain);
}

}  // namespace wqapp
