// Raster jobs through the filter chain.
#include "raster_job.h"

#include <cups/raster.h>
#include <fcntl.h>
#include <unistd.h>

#include <thread>

#include "spool_recovery.h"

namespace wqapp {

namespace {

AppContext* rasterContext = nullptr;

// One raster job on its way: the chain runs on its own thread, reading what the callbacks write.
struct RasterJob {
  FilterJob chain;
  int readFd = -1;
  int writeFd = -1;
  cups_raster_t* raster = nullptr;
  std::thread runner;
  ChainResult result;
  bool failed = false;  // a write was refused: the chain has ended
};

RasterJob* rasterJobOf(pappl_job_t* job) {
  return static_cast<RasterJob*>(papplJobGetData(job));
}

// Ends the stream and waits for the chain; the job's data is gone afterwards.
ChainResult finish(pappl_job_t* job, RasterJob* raster) {
  if (raster->raster != nullptr) cupsRasterClose(raster->raster);
  if (raster->writeFd >= 0) close(raster->writeFd);
  if (raster->runner.joinable()) raster->runner.join();
  if (raster->readFd >= 0) close(raster->readFd);
  ChainResult result = raster->result;
  delete raster;
  papplJobSetData(job, nullptr);
  return result;
}

bool failWrite(pappl_job_t* job) {
  RasterJob* raster = rasterJobOf(job);
  if (raster == nullptr) return false;
  raster->failed = true;
  return false;
}

}  // namespace

void setRasterContext(AppContext* context) {
  rasterContext = context;
}

bool rasterStartJob(pappl_job_t* job, pappl_pr_options_t* /*options*/, pappl_device_t* device) {
  if (rasterContext == nullptr) return false;
  // A second start of a job PAPPL runs twice (job_runs.h) waits for the first to end and goes no
  // further: its pages are the first run's.
  bool printed = false;
  if (rasterContext->runs != nullptr && !rasterContext->runs->begin(job, &printed)) return false;
  auto* raster = new RasterJob;
  if (!startStreamedJob(job, rasterContext, "image/pwg-raster", &raster->chain)) {
    delete raster;
    if (rasterContext->runs != nullptr) rasterContext->runs->end(job, false);
    return false;
  }
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    delete raster;
    papplJobSetMessage(job, "%s", "The job cannot be started: no pipe.");
    if (rasterContext->runs != nullptr) rasterContext->runs->end(job, false);
    return false;
  }
  raster->readFd = fds[0];
  raster->writeFd = fds[1];
  raster->chain.inputFd = raster->readFd;
  raster->raster = cupsRasterOpen(raster->writeFd, CUPS_RASTER_WRITE_PWG);
  papplJobSetData(job, raster);
  if (rasterContext->keeper != nullptr) rasterContext->keeper->jobStarting(job);
  markReachingDevice(job);
  raster->runner = std::thread([job, device, raster]() {
    raster->result = runToDevice(job, device, raster->chain, rasterContext->watch);
    // The chain has read all it will: nothing more can be written.
    close(raster->readFd);
    raster->readFd = -1;
  });
  if (raster->raster != nullptr) return true;
  // PAPPL may not end a job whose start failed: its first run ends here too.
  if (rasterContext->runs != nullptr) rasterContext->runs->end(job, false);
  return failWrite(job);
}

bool rasterStartPage(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* /*device*/,
                     unsigned /*page*/) {
  RasterJob* raster = rasterJobOf(job);
  if (raster == nullptr || raster->failed) return false;
  return cupsRasterWriteHeader2(raster->raster, &options->header) != 0 || failWrite(job);
}

bool rasterWriteLine(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* /*device*/,
                     unsigned /*y*/, const unsigned char* line) {
  RasterJob* raster = rasterJobOf(job);
  if (raster == nullptr || raster->failed) return false;
  const unsigned bytes = options->header.cupsBytesPerLine;
  return cupsRasterWritePixels(raster->raster, const_cast<unsigned char*>(line), bytes) == bytes ||
         failWrite(job);
}

bool rasterEndPage(pappl_job_t* job, pappl_pr_options_t* /*options*/, pappl_device_t* /*device*/,
                   unsigned /*page*/) {
  RasterJob* raster = rasterJobOf(job);
  return raster != nullptr && !raster->failed;
}

bool rasterEndJob(pappl_job_t* job, pappl_pr_options_t* /*options*/, pappl_device_t* /*device*/) {
  RasterJob* raster = rasterJobOf(job);
  if (raster == nullptr) return false;
  const bool printed = finishJob(job, finish(job, raster));
  if (rasterContext->runs != nullptr) rasterContext->runs->end(job, printed);
  return printed;
}

}  // namespace wqapp
