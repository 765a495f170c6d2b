// A printer of the family's Printer Application, reached over IPP (its printer URI, or a
// scheduler queue whose device is that URI, as `lpadmin -m everywhere` makes it): the family PPD
// the application serves and names in the printer's wqseries-ppd-uri attribute, which is the
// authority on the printer's options and constraints (a scheduler's PPD generated from the IPP
// attributes keeps neither); the printer's installed accessories, from its
// `...-installed-default` attributes; a job's choices as the application's IPP attributes; and
// the job itself, sent to the printer URI.
#pragma once

#include <cups/ppd.h>

#include <map>
#include <string>
#include <vector>

#include "ipp_printer_model.h"
#include "job_options.h"

namespace wqclient {

// The printer attribute that names the family PPD's URI.
inline constexpr const char kPPDURIAttribute[] = "wqseries-ppd-uri";

// Whether `uri` is an IPP printer URI (ipp:// or ipps://).
bool isPrinterURI(const std::string& uri);

// What the printer at a URI says of itself.
struct ApplicationPrinter {
  bool named = false;   // it names a family PPD: it is the application's printer
  std::string ppdPath;  // that PPD, fetched into a temporary file (the caller removes it)
  // Its attributes that end in "-default", as text ("finisher-installed" -> "staple").
  std::map<std::string, std::string> defaults;
  // The job attributes it takes (job-creation-attributes-supported).
  std::vector<std::string> jobAttributes;
};

// Asks the printer at `uri` for its attributes and, when it names a family PPD, fetches it. The
// PPD is fetched from the server that answered, at the path the attribute names (the URI holds
// the application's own host name, which a client on loopback may not reach). False with *error
// when the printer cannot be asked or the PPD it names cannot be had; `named` false, with no
// error, for an IPP printer that names none. Each request is bounded (WQPRINT_SERVER_TIMEOUT).
bool askApplicationPrinter(const std::string& uri, ApplicationPrinter* printer, std::string* error);

// The PPD marks of the printer's installed options, from its defaults: what it has.
std::vector<JobOption> installedChoices(const PrinterModel& model,
                                        const std::map<std::string, std::string>& defaults);

// The job's options as the application's IPP attributes: each PPD option of the model as the
// attribute that stands for it (media, media-type, sides, output-bin, printer-resolution,
// sheet-collate, finishings, cover-front/cover-back, the vendor attributes); the installable
// options left out (printer settings, not job attributes); every other option (copies,
// number-up, page-border, ...) as it is, but the scheduler's own job-sheets; a finishings
// option given as it is joins the choices' own.
std::vector<JobOption> applicationJobOptions(const PrinterModel& model,
                                             const std::vector<JobOption>& options);

// Submits `files` to the printer at `uri` as one job (Create-Job, then Send-Document for each
// file). Returns the job id, or 0 with *error.
int submitToPrinter(const std::string& uri, const std::vector<std::string>& files,
                    const std::string& title, const std::vector<JobOption>& options,
                    std::string* error);

}  // namespace wqclient
