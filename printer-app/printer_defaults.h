// A printer's defaults seen as the PPD's marks, and back: what the Defaults page shows the panes
// (the -default values PAPPL keeps, and the collections the application keeps: finishings and
// covers) and what its Save stores. Also the job attributes a set of marks stands for, as a
// preset publishes them. Names only: whether the marks go together is the panes' answer.
#pragma once

#include <pappl/pappl.h>

#include <string>
#include <utility>
#include <vector>

#include "ipp_mapping.h"

namespace wqapp {

// The printer's defaults as marks: the driver data's and the vendor attributes' (in `attrs`,
// the driver attributes), then `collectionDefaults` (the finishing and cover marks the
// application keeps). Options with no default anywhere are left out (the PPD's then holds).
std::vector<Mark> defaultMarks(const PrinterModel& model, const pappl_pr_driver_data_t& data,
                               ipp_t* attrs, const std::vector<Mark>& collectionDefaults);

// Whether `key` is an option IPP carries in a collection (finishings-col, cover-front, ...),
// whose default the application keeps itself.
bool isCollectionOption(const PrinterModel& model, const std::string& key);

// What Save stores for `marks`: `data`'s defaults set, the vendor attributes' values (name and
// value, as papplPrinterSetDriverDefaults takes them) and the collection options' marks.
struct StoredDefaults {
  std::vector<std::pair<std::string, std::string>> vendor;
  std::vector<Mark> collections;
};
StoredDefaults storeDefaults(const PrinterModel& model, const std::vector<Mark>& marks,
                             pappl_pr_driver_data_t* data);

// The finishings templates the finishing marks among `marks` make (the entries with the most
// marks first, each mark used once).
std::vector<std::string> finishingTemplates(const PrinterModel& model,
                                            const std::vector<Mark>& marks);

// Adds to `col` the job attributes that `marks` stand for (media, media-type, sides,
// output-bin, printer-resolution, finishings, finishings-col, covers, vendor attributes).
void addJobAttributes(ipp_t* col, const PrinterModel& model, const std::vector<Mark>& marks);

// Adds finishings-col-default and the covers' -default collections for `collectionMarks`.
void addCollectionDefaults(ipp_t* attrs, const PrinterModel& model,
                           const std::vector<Mark>& collectionMarks);

}  // namespace wqapp
