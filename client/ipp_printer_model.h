// The family PPD seen as an IPP printer: which IPP attribute and value stands for each option
// and choice of the PPD (standard attributes wherever IPP has one, a vendor attribute named in
// IPP's style for every other option), and the way back, from a job's IPP values to the PPD's
// option marks that the filters turn into the printer's set-up code. It holds names only: what
// may be combined is the dialog library's answer.
#pragma once

#include <cups/ppd.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "finishings_table.h"

namespace wqclient {

// An IPP keyword of an attribute and the PPD choice it stands for.
struct KeywordChoice {
  std::string keyword;  // "tray-1"
  std::string choice;   // "Tray1"
};

// A page size of the PPD as IPP names it.
struct MediaSize {
  std::string choice;  // PageSize choice, "A4"
  std::string pwg;     // PWG self-describing name, "iso_a4_210x297mm"
  int width = 0;       // hundredths of millimetres
  int length = 0;
};

// A value of output-bin: the output tray and the side the sheets come out on.
struct OutputBinValue {
  std::string keyword;  // "top", "face-up"
  std::vector<Mark> marks;
};

struct Resolution {
  std::string choice;  // "600dpi"
  int x = 0, y = 0;
};

// cover-front or cover-back: the cover type and the tray it comes from.
struct CoverMapping {
  std::string attribute;               // "cover-front"
  std::string typeKey;                 // "ZRFrontCover"
  std::vector<KeywordChoice> types;    // cover-type keyword -> choice
  std::string sourceKey;               // "ZRFrontTray", or empty
  std::vector<KeywordChoice> sources;  // media-source keyword -> choice
};

// A family option that IPP has no attribute for, published as a vendor attribute.
struct VendorOption {
  std::string attribute;     // "toner-save"
  std::string key;           // "ZRTonerSave"
  bool boolean = false;      // IPP boolean (the PPD's choices are True and False)
  bool installable = false;  // a printer setting: what the printer has, never a job's value
  std::vector<KeywordChoice> values;  // for keywords; a boolean's are "true" and "false"
  std::string defaultValue;           // the IPP value of the PPD's default
};

// The whole mapping of one PPD.
struct PrinterModel {
  std::string ppdPath;
  std::string nickname;      // printer-make-and-model
  std::string manufacturer;  // for the device ID
  std::string modelName;
  int pagesPerMinute = 0;
  bool color = false;

  std::vector<MediaSize> media;
  std::string mediaDefault;            // PWG name
  std::vector<KeywordChoice> sources;  // InputSlot
  std::string sourceDefault;
  std::vector<KeywordChoice> types;  // MediaType
  std::string typeDefault;
  std::vector<KeywordChoice> sides;  // Duplex: "one-sided" -> "None", ...
  std::string sidesDefault;
  std::vector<OutputBinValue> bins;  // OutputBin and OutputFaceup
  std::string binDefault;
  std::vector<Resolution> resolutions;
  std::string resolutionDefault;       // choice
  std::vector<KeywordChoice> collate;  // sheet-collate
  std::vector<Finishing> finishings;
  std::vector<CoverMapping> covers;
  std::vector<VendorOption> vendor;  // vendor attributes, installable ones included
  // The PPD's constraints, each a pair of marks (an empty choice: any but the option's off
  // choice), as libcups reads *UIConstraints.
  std::vector<std::pair<Mark, Mark>> constraints;
  std::vector<std::string> optionOrder;  // every option's main keyword, in PPD order
  int marginLeftRight = 0;               // hundredths of millimetres, the widest of the sizes
  int marginBottomTop = 0;
};

// The mapping of `ppd`. Warnings name what the PPD carries that cannot be mapped (a finishings
// line naming a choice it lacks, more vendor options than an IPP printer may publish).
PrinterModel mapPrinterModel(ppd_file_t* ppd, const std::string& path,
                             std::vector<std::string>* warnings);

// An option or choice keyword in IPP's style: lowercase words joined by hyphens ("TopLeft" is
// "top-left", "2Holes" is "2-holes").
std::string ippKeyword(const std::string& ppdKeyword);

// What a job asks for, in IPP's terms; each value empty when the job leaves it to the printer's
// default.
struct JobRequest {
  std::string media;  // PWG size name
  std::string mediaSource;
  std::string mediaType;
  std::string sides;
  std::string outputBin;
  int resolutionX = 0;                              // 0: default
  std::vector<int> finishings;                      // finishings values (none left out)
  std::vector<std::string> finishingTemplates;      // finishings-col's finishing-template values
  std::map<std::string, std::string> covers;        // "cover-front" -> cover-type
  std::map<std::string, std::string> coverSources;  // "cover-front" -> media-source
  std::map<std::string, std::string> vendor;  // vendor attribute -> value ("true"/"false" too)
  std::string sheetCollate;
};

// The PPD marks a job stands for, in PPD order of the options; every option the job leaves alone
// keeps the PPD's default and is not listed. The installable options are not among them.
struct JobMarks {
  std::vector<Mark> marks;
  std::string error;  // a value with no PPD choice: "finishings 93 is not supported"
};
JobMarks marksForJob(const PrinterModel& model, const JobRequest& request);

// The installable options as the printer has them: each installable vendor option's value
// (attribute -> IPP value, as its -default holds it), the PPD default for any not given.
std::vector<Mark> installedMarks(const PrinterModel& model,
                                 const std::map<std::string, std::string>& values);

// The IPP attribute and values a PPD mark stands for: "media-type" ["transparency"] for
// MediaType Transparency, "finishings" with every value that marks ZRStapleLocation for
// "ZRStapleLocation" and no choice (any but its off choice). Empty attribute for marks that are
// no job attribute (an installable option, a cover's tray).
struct IppValues {
  std::string attribute;
  std::vector<std::string> keywords;  // keyword values
  std::vector<int> enums;             // for finishings
};
IppValues ippValuesOf(const PrinterModel& model, const Mark& mark);

// The vendor option published as `attribute`, or null.
const VendorOption* findVendor(const PrinterModel& model, const std::string& attribute);

}  // namespace wqclient
