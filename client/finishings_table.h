// The printer's finishings as IPP names them, read from the one table the PPD carries: each
// `*cupsIPPFinishings NN/keyword: "*Option Choice ..."` line gives a PWG 5100.1 finishings value
// and the PPD marks that make it, each `*cupsFinishingTemplate keyword/Text: ""` line a template's
// text. Nothing here knows the family's options: a PPD without the lines has no finishings.
#pragma once

#include <cups/ppd.h>

#include <string>
#include <utility>
#include <vector>

namespace wqclient {

// One PPD mark: an option's main keyword and one of its choices.
using Mark = std::pair<std::string, std::string>;

// The keyword a finishings value goes by, as IPP spells it ("staple-top-left"), or its number.
std::string finishingsKeyword(int value);

struct Finishing {
  int value = 0;            // the finishings enum (IPP_FINISHINGS_STAPLE_TOP_LEFT, ...)
  std::string keyword;      // its keyword as IPP spells it ("staple-top-left"), the template name
  std::string text;         // the template's text in the PPD, else the keyword
  std::vector<Mark> marks;  // what it marks in the PPD
};

// The PPD's finishings, in PPD order. Lines whose value is not a number, names no option of the
// PPD or a choice it lacks are left out, each with a line in *warnings (may be null).
std::vector<Finishing> readFinishings(ppd_file_t* ppd, std::vector<std::string>* warnings);

// The entry for `value`, or null.
const Finishing* findFinishing(const std::vector<Finishing>& table, int value);
// The entry whose keyword (template name) is `keyword`, or null.
const Finishing* findFinishing(const std::vector<Finishing>& table, const std::string& keyword);

// The main keywords of the options any entry marks, once each, in table order: the options IPP's
// finishings attribute stands for.
std::vector<std::string> finishingOptions(const std::vector<Finishing>& table);

}  // namespace wqclient
