// The PPD choices that an IPP job attribute given with -o stands for, as the scheduler turns it
// into PPD choices: "finishings" through the PPD's *cupsIPPFinishings lines, "media-type"
// through the names CUPS derives from the MediaType choice keywords.
#pragma once

#include <cups/ppd.h>

#include <string>
#include <vector>

#include "job_options.h"

namespace wqclient {

// Whether `name` is an attribute that ppdChoicesForIPP maps.
bool standsForPPDChoices(const std::string& name);

// The IPP media-type name that CUPS gives a MediaType choice keyword: a few keywords have a
// standard name ("Plain" "stationery", "Transparency" "transparency", ...); any other is
// written in lower case with dashes between its words ("ThickPaper" "thick-paper").
std::string ippMediaTypeName(const std::string& keyword);

// The (option, choice) pairs that `value` of the attribute `name` stands for in this PPD:
// for finishings, a comma-separated list of enum values or keywords (20, staple-top-left),
// "none" standing for nothing, and nothing either when the PPD has no *cupsIPPFinishings line;
// for media-type, one name. False with *error when the PPD has nothing for a value. Only for a
// name standsForPPDChoices takes.
bool ppdChoicesForIPP(ppd_file_t* ppd, const std::string& name, const std::string& value,
                      std::vector<JobOption>* choices, std::string* error);

// One pick that an -o option asks for, and the text its refusal starts with
// ("-o finishings=20 refused: ").
struct JobOptionPick {
  std::string key;
  std::string value;
  std::string refused;
};

// The picks that parsed -o options ask for: each option as it is, or for an IPP attribute that
// standsForPPDChoices, the choices it stands for. False with *error ("-o ... refused: ...")
// when the PPD has nothing for such an attribute's value.
bool picksForJobOptions(ppd_file_t* ppd, const std::vector<JobOption>& options,
                        std::vector<JobOptionPick>* picks, std::string* error);

}  // namespace wqclient
