// The printer's strings files.
#include "printer_strings.h"

#include <list>
#include <sstream>

namespace wqapp {

namespace {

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
  if (language != "en") {
    ppd_attr_t* attr = ppdFindAttr(ppd, (language + ".Translation").c_str(), key.c_str());
    if (attr != nullptr && attr->text[0] != '\0') return attr->text;
  }
  ppd_option_t* option = ppdFindOption(ppd, key.c_str());
  return option != nullptr && option->text[0] != '\0' ? option->text : key;
}

std::string choiceText(ppd_file_t* ppd, const std::string& key, const std::string& choice,
                       const std::string& language) {
  if (language != "en") {
    ppd_attr_t* attr = ppdFindAttr(ppd, (language + "." + key).c_str(), choice.c_str());
    if (attr != nullptr && attr->text[0] != '\0') return attr->text;
  }
  ppd_choice_t* found = ppdFindChoice(ppdFindOption(ppd, key.c_str()), choice.c_str());
  return found != nullptr && found->text[0] != '\0' ? found->text : choice;
}

}  // namespace

std::vector<std::string> ppdLanguages(ppd_file_t* ppd) {
  std::vector<std::string> languages = {"en"};
  ppd_attr_t* attr = ppdFindAttr(ppd, "cupsLanguages", nullptr);
  std::istringstream words(attr != nullptr && attr->value != nullptr ? attr->value : "");
  std::string word;
  while (words >> word)
    if (word != "en") languages.push_back(word);
  return languages;
}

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
    const Mark& mark = bin.keyword == "face-up" ? bin.marks.back() : bin.marks.front();
    line("output-bin." + bin.keyword, choiceText(ppd, mark.first, mark.second, language));
  }
  for (const Finishing& finishing : model.finishings) {
    std::string text;
    for (const Mark& mark : finishing.marks)
      text += (text.empty() ? "" : ", ") + choiceText(ppd, mark.first, mark.second, language);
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

void addPrinterStrings(pappl_system_t* system, const std::vector<std::string>& ppdPaths) {
  // PAPPL serves the texts from where they are given: they stay for the whole process.
  static std::list<std::string> kept;
  for (const std::string& path : ppdPaths) {
    ppd_file_t* ppd = ppdOpenFile(path.c_str());
    if (ppd == nullptr) continue;
    const PrinterModel model = mapPrinterModel(ppd, path, nullptr);
    std::string name = path.substr(path.rfind('/') + 1);
    for (const std::string& language : ppdLanguages(ppd)) {
      const std::string resource = "/" + name + "." + language + ".strings";
      kept.push_back(resource);
      const char* path = kept.back().c_str();
      kept.push_back(printerStrings(ppd, model, language));
      papplSystemAddStringsData(system, path, language.c_str(), kept.back().c_str());
    }
    ppdClose(ppd);
  }
}

}  // namespace wqapp
