// The printer's strings files.
#include "printer_strings.h"

#include <list>
#include <optional>
#include <sstream>

#include "resource_uri.h"

namespace wqapp {

namespace {

// Writes text as a quoted string of a strings file. Quotes and backslashes get a backslash before
// them, and a newline becomes the two characters \n, so each entry stays on one line.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

// The text of option `key` in `language`, else the PPD's own.
std::string optionText(ppd_file_t* ppd, const std::string& key, const std::string& language) {
  // English is the PPD's own text, so only other languages look for a translation line, such as
  // de.Translation with the option's key. A missing or empty one falls back to the PPD's text,
  // then to the key itself.
  if (language != "en") {
    ppd_attr_t* attr = ppdFindAttr(ppd, (language + ".Translation").c_str(), key.c_str());
    if (attr != nullptr && attr->text[0] != '\0') return attr->text;
  }
  ppd_option_t* option = ppdFindOption(ppd, key.c_str());
  return option != nullptr && option->text[0] != '\0' ? option->text : key;
}

std::string choiceText(ppd_file_t* ppd, const std::string& key, const std::string& choice,
                       const std::string& language) {
  // A choice's translation is listed under its option: for A4 in German, de.PageSize with A4.
  if (language != "en") {
    ppd_attr_t* attr = ppdFindAttr(ppd, (language + "." + key).c_str(), choice.c_str());
    if (attr != nullptr && attr->text[0] != '\0') return attr->text;
  }
  // ppdFindChoice returns null for a null option, so an unknown key ends up with the bare choice
  // name.
  ppd_choice_t* found = ppdFindChoice(ppdFindOption(ppd, key.c_str()), choice.c_str());
  return found != nullptr && found->text[0] != '\0' ? found->text : choice;
}

}  // namespace

// English comes first and only once, even if cupsLanguages lists it too. A PPD without that line
// gives English alone.
std::vector<std::string> ppdLanguages(ppd_file_t* ppd) {
  std::vector<std::string> languages = {"en"};
  ppd_attr_t* attr = ppdFindAttr(ppd, "cupsLanguages", nullptr);
  std::istringstream words(attr != nullptr && attr->value != nullptr ? attr->value : "");
  std::string word;
  while (words >> word)
    if (word != "en") languages.push_back(word);
  return languages;
}

// Walks the model for the IPP names and asks the PPD for their texts. Keys are the attribute, or
// attribute and value joined by a dot, as in media-type.transparency. ppd must have been opened in
// the same language, or its translation lines are not there to find.
std::string printerStrings(ppd_file_t* ppd, const PrinterModel& model,
                           const std::string& language) {
  std::string out;
  auto line = [&out](const std::string& key, const std::string& text) {
    out += quoted(key) + " = " + quoted(text) + ";\n";
  };
  auto values = [&](const std::string& attribute, const std::string& key,
                    const std::vector<KeywordChoice>& list) {
    line(attribute, optionText(ppd, key, language));
    for (const KeywordChoice& value : list)
      line(attribute + "." + value.keyword, choiceText(ppd, key, value.choice, language));
  };
  values("media-type", "MediaType", model.types);
  values("media-source", "InputSlot", model.sources);
  values("sides", "Duplex", model.sides);
  values("sheet-collate", "QVCollate", model.collate);
  for (const MediaSize& size : model.media)
    line("media." + size.pwg, choiceText(ppd, "PageSize", size.choice, language));
  line("output-bin", optionText(ppd, "OutputBin", language));
  for (const OutputBinValue& bin : model.bins) {
    // The face-up bin is named by its last mark and the others by their first, so each bin needs
    // at least one mark.
    const Mark& mark = bin.keyword == "face-up" ? bin.marks.back() : bin.marks.front();
    line("output-bin." + bin.keyword, choiceText(ppd, mark.first, mark.second, language));
  }
  for (const Finishing& finishing : model.finishings) {
    std::string text;
    // A finishing made of several marks is named by all their texts, joined with commas.
    for (const Mark& mark : finishing.marks)
      text += (text.empty() ? "" : ", ") + choiceText(ppd, mark.first, mark.second, language);
    // The same text goes under two keys, since clients may look a finishing up by its enum value
    // or by its template keyword.
    line("finishings." + std::to_string(finishing.value), text);
    line("finishing-template." + finishing.keyword, text);
  }
  for (const CoverMapping& cover : model.covers) {
    line(cover.attribute, optionText(ppd, cover.typeKey, language));
    for (const KeywordChoice& type : cover.types)
      line(cover.attribute + "." + type.keyword,
           choiceText(ppd, cover.typeKey, type.choice, language));
  }
  for (const VendorOption& vendor : model.vendor)
    values(vendor.attribute, vendor.key, vendor.values);
  return out;
}

namespace {

// Opens the PPD with libcups taking `language` for the user's: libcups keeps only that
// language's translation lines. The locale variables are set for the moment, so this runs only
// while the application is one thread, before the system starts; it is the only place the
// application changes its environment (a page's language is its thread's own, page_language.h).
ppd_file_t* openInLanguage(const std::string& path, const std::string& language) {
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  // The optional keeps an unset variable apart from an empty one, so that it is unset again
  // afterwards.
  std::vector<std::pair<const char*, std::optional<std::string>>> saved;
  for (const char* name : names) {
    const char* value = getenv(name);
    saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    setenv(name, language == "en" ? "C" : language.c_str(), 1);
  }
  ppd_file_t* ppd = ppdOpenFile(path.c_str());
  // Restores the environment before returning, whether or not the PPD could be opened; the result
  // may be null.
  for (const auto& [name, value] : saved) {
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  return ppd;
}

}  // namespace

// For a path ending in /WQSeries.ppd and language de this gives /WQSeries.ppd.de.strings. A path
// without a slash is used whole, as npos + 1 wraps to 0.
std::string stringsResource(const std::string& ppdPath, const std::string& language) {
  std::string resource = "/";
  return resource.append(ppdPath.substr(ppdPath.rfind('/') + 1))
      .append(".")
      .append(language)
      .append(".strings");
}

void addPrinterStrings(pappl_system_t* system, const std::vector<std::string>& ppdPaths) {
  // PAPPL serves the texts from where they are given: they stay for the whole process.
  static std::list<std::string> kept;
  for (const std::string& path : ppdPaths) {
    ppd_file_t* ppd = ppdOpenFile(path.c_str());
    if (ppd == nullptr) continue;
    // The model is mapped once and used for every language: only the texts differ, not the
    // keywords.
    const PrinterModel model = mapPrinterModel(ppd, path, nullptr);
    const std::vector<std::string> languages = ppdLanguages(ppd);
    ppdClose(ppd);
    for (const std::string& language : languages) {
      ppd_file_t* translated = openInLanguage(path, language);
      // A language whose PPD cannot be opened is left out, and the others are still served.
      if (translated == nullptr) continue;
      kept.push_back(stringsResource(path, language));
      // This pointer survives the next push_back, because a std::list never moves its elements; a
      // vector could.
      const char* resource = kept.back().c_str();
      kept.push_back(printerStrings(translated, model, language));
      ppdClose(translated);
      papplSystemAddResourceString(system, resource, "text/strings", kept.back().c_str());
    }
  }
}

// Names the English resource, which addPrinterStrings makes first for each PPD. Both build the
// path with stringsResource, so the URI and the resource agree.
void addStringsURI(ipp_t* attrs, pappl_system_t* system, const std::string& ppdPath) {
  ippAddString(attrs, IPP_TAG_PRINTER, IPP_TAG_URI, "printer-strings-uri", nullptr,
               systemResourceURI(system, stringsResource(ppdPath, "en")).c_str());
  ippAddString(attrs, IPP_TAG_PRINTER, IPP_TAG_LANGUAGE, "printer-strings-languages-supported",
               nullptr, "en");
}

}  // namespace wqapp
