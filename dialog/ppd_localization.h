// Localising an open PPD to the user's language: the option, choice and group texts replaced by
// the PPD's own translations ("*de.Translation Keyword/Text" and "*de.Keyword Choice/Text"), for
// the language the pane bundles choose (platform/languages.h). libcups's ppdLocalize follows
// libcups's own idea of the language, which ignores LANGUAGE; this follows the user's list.
// libcups's ppdOpenFile keeps only one language's translation lines: openMarkedPPD
// (ppd_loading.h) reads the PPD so that the language chosen here has its lines.
#pragma once

#include <cups/ppd.h>

#include <string>
#include <vector>

namespace wqdialog {

// The first of `languages` (most preferred first; "de_DE", "fr") that the PPD's cupsLanguages
// lists, matched most specific first ("de_DE", then "de"); empty when there is none.
std::string ppdLanguageFor(ppd_file_t* ppd, const std::vector<std::string>& languages);

// Replaces the texts of every group, subgroup, option and choice that has a translation in
// `language` (an entry of the PPD's cupsLanguages, whose lines libcups kept), or else in its less
// specific form ("de_CH", then "de"); texts without one stay as they are. Nothing
// for an empty language. Run once, after the PPD is opened and before any pane reads it.
void localizePPD(ppd_file_t* ppd, const std::string& language);

}  // namespace wqdialog
