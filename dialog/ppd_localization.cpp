// Localising a PPD's texts from its multilingual translation lines.
#include "ppd_localization.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "platform/languages.h"

namespace wqdialog {

namespace {

// Copies `text` into a fixed libcups text field, cut at a character boundary if it must be.
template <size_t N>
void setText(char (&field)[N], const char* text) {
  size_t length = std::min(std::strlen(text), N - 1);
  // Never leave half of a UTF-8 sequence at the end.
  while (length > 0 && length < std::strlen(text) &&
         (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
    --length;
  std::memcpy(field, text, length);
  field[length] = '\0';
}

// The translation of `keyword` under the attribute name `name`, or null.
const char* translation(ppd_file_t* ppd, const std::string& name, const char* keyword) {
  ppd_attr_t* attr = ppdFindAttr(ppd, name.c_str(), keyword);
  return attr != nullptr && attr->text[0] != '\0' ? attr->text : nullptr;
}

// The translation of `keyword` in `language`, else in its less specific forms ("de_CH", then
// "de"); `kind` is "Translation" for group and option texts, the option keyword for choices.
const char* translationIn(ppd_file_t* ppd, const std::string& language, const std::string& kind,
                          const char* keyword) {
  for (const std::string& name : WQLanguageFolderNames(language))
    if (const char* text = translation(ppd, name + "." + kind, keyword)) return text;
  return nullptr;
}

void localizeGroup(ppd_file_t* ppd, ppd_group_t* group, const std::string& language) {
  if (const char* text = translationIn(ppd, language, "Translation", group->name))
    setText(group->text, text);
  for (int i = 0; i < group->num_options; ++i) {
    ppd_option_t* option = &group->options[i];
    if (const char* text = translationIn(ppd, language, "Translation", option->keyword))
      setText(option->text, text);
    for (int j = 0; j < option->num_choices; ++j) {
      ppd_choice_t* choice = &option->choices[j];
      if (const char* text = translationIn(ppd, language, option->keyword, choice->choice))
        setText(choice->text, text);
    }
  }
  for (int i = 0; i < group->num_subgroups; ++i) localizeGroup(ppd, &group->subgroups[i], language);
}

}  // namespace

std::string ppdLanguageFor(ppd_file_t* ppd, const std::vector<std::string>& languages) {
  ppd_attr_t* listed = ppd != nullptr ? ppdFindAttr(ppd, "cupsLanguages", nullptr) : nullptr;
  if (listed == nullptr || listed->value == nullptr) return std::string();
  std::vector<std::string> offered;
  std::istringstream words(listed->value);
  for (std::string word; words >> word;) offered.push_back(word);
  for (const std::string& language : languages)
    for (const std::string& name : WQLanguageFolderNames(language))
      if (std::find(offered.begin(), offered.end(), name) != offered.end()) return name;
  return std::string();
}

void localizePPD(ppd_file_t* ppd, const std::string& language) {
  if (ppd == nullptr || language.empty()) return;
  for (int i = 0; i < ppd->num_groups; ++i) localizeGroup(ppd, &ppd->groups[i], language);
}

}  // namespace wqdialog
