// PPD texts shared by the tests of the PPD option model, session context and paper geometry.
#pragma once

#include <string>

#include "testing/ppd_fixture.h"

namespace wq::testing {

// The fixture header with its LanguageEncoding line replaced (an empty name drops the line).
inline std::string ppdHeaderWithEncoding(const std::string& encoding) {
  std::string header = ppdHeader();
  const std::string line = "*LanguageEncoding: ISOLatin1\n";
  size_t at = header.find(line);
  if (at != std::string::npos) {
    header.replace(at, line.size(),
                   encoding.empty() ? "" : "*LanguageEncoding: " + encoding + "\n");
  }
  return header;
}

// A "PageSize" option with the sizes A4Small, A4 and Letter (A4 the default) and their
// geometry, plus `extra` size definitions.
inline std::string pageSizeOption(const std::string& extra = "") {
  return "*OpenUI *PageSize/Paper Size: PickOne\n"
         "*DefaultPageSize: A4\n"
         "*PageSize A4Small/A4 Small: \"\"\n"
         "*PageSize A4/A4: \"\"\n"
         "*PageSize Letter/Letter: \"\"\n"
         "*CloseUI: *PageSize\n"
         "*DefaultImageableArea: A4\n"
         "*ImageableArea A4Small: \"20 30 575 812\"\n"
         "*ImageableArea A4: \"12 12 583 830\"\n"
         "*ImageableArea Letter: \"12 12 600 780\"\n"
         "*DefaultPaperDimension: A4\n"
         "*PaperDimension A4Small: \"595 842\"\n"
         "*PaperDimension A4: \"595 842\"\n"
         "*PaperDimension Letter: \"612 792\"\n" +
         extra;
}

// A "Duplex" option with its three usual choices.
inline std::string duplexOption() {
  return "*OpenUI *Duplex/Two-Sided: PickOne\n"
         "*DefaultDuplex: None\n"
         "*Duplex None/Off: \"\"\n"
         "*Duplex DuplexNoTumble/Long Edge: \"\"\n"
         "*Duplex DuplexTumble/Short Edge: \"\"\n"
         "*CloseUI: *Duplex\n";
}

}  // namespace wq::testing
