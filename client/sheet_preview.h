// A picture of a sheet as this driver prints it: the document goes through the chain a job
// takes on the family's queue (PostScript: pstops, then QVBrellinFilter; PDF: pdftopdf, then
// QVBrellinPDFBorders), with the job's options, and Ghostscript draws the sheet asked for as a
// PNG. Pages per sheet, border, orientation and paper are seen as they will print, the borders
// inset as the filters inset them. Nothing here needs a display; it may run on any thread.
#pragma once

#include <string>
#include <vector>

#include "job_options.h"

namespace wqclient {

struct PreviewRequest {
  std::string document;            // PostScript or PDF; empty: a sample document
  std::string ppdPath;             // the PPD the filters read
  std::vector<JobOption> options;  // the job's options, as printing would send them
  int sheet = 1;                   // which sheet, from 1
  double resolution = 72;          // dots per inch of the picture
};

struct PreviewResult {
  std::string png;  // the picture file's bytes
  int sheets = 0;   // how many sheets the job has (also when the sheet asked for is not there)
};

// Runs the chain and draws the sheet. False with *error when a stage cannot be found or fails,
// the document is neither PostScript nor PDF, or the job has no such sheet.
bool renderPreview(const PreviewRequest& request, PreviewResult* result, std::string* error);

// The folders the driver's filters are looked for in, in order: the installed tree beside the
// program, the build tree's, then CUPS's own filter folder (where CUPS's stages are too).
std::vector<std::string> filterDirectories();

// Writes `bytes` to a new file of its own beside `path` and renames it into place, as the pane
// pictures are written: a link at `path` is replaced, never written through, and a failed write
// leaves nothing half written. False with *error.
bool writeFileInPlaceOf(const std::string& path, const std::string& bytes, std::string* error);

// A document of `pages` numbered pages (PostScript), shown when there is none to print.
std::string samplePostScript(int pages);

}  // namespace wqclient
