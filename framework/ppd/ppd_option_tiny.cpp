// The fixed-size variant of the option record, whose texts are held as characters.
#include <cstdlib>
#include <cstring>

#include "ppd/ppd_compat.h"
#include "ppd/ppd_option.h"
#include "ppd/ppd_option_index.h"
#include "ppd/ppd_text_private.h"

namespace {

// Copies `text` into a fixed buffer, cut to fit and always terminated.
template <size_t N>
void CopyText(char (&buffer)[N], const char* text) {
  std::strncpy(buffer, text == nullptr ? "" : text, N - 1);
  buffer[N - 1] = '\0';
}

}  // namespace

// Fills an empty fixed-size record from the PPD option `keyword`.
// 1 when filled, also when nothing is marked (curIndex is then defIndex); 0 when the option is
// missing, has no choices, has an empty keyword or translation text, or memory runs out.
SInt32 SetupPPDUIOptionTiny(PPDUIOptionTiny* option, ppd_file_t* ppd, const char* keyword) {
  if (option == nullptr || ppd == nullptr || keyword == nullptr) return 0;
  ppd_option_t* source = ppdFindOption(ppd, keyword);
  if (source == nullptr || source->num_choices <= 0) return 0;
  if (source->keyword[0] == '\0' || source->text[0] == '\0') return 0;
  SInt16 count = PPDChoiceCount(source);
  auto* choices = static_cast<PPDUIChoiceTiny*>(std::calloc(count, sizeof(PPDUIChoiceTiny)));
  if (choices == nullptr) return 0;

  CopyText(option->keyword, source->keyword);
  CopyText(option->alias, source->text);
  option->numChoices = count;
  option->choices = choices;
  for (SInt16 i = 0; i < count; ++i) {
    CopyText(choices[i].keyword, source->choices[i].choice);
    CopyText(choices[i].alias, source->choices[i].text);
    choices[i].parent = option;
  }
  PPDChoiceIndices indices = PPDFindChoiceIndices(ppd, source);
  option->defIndex = indices.defIndex;
  option->curIndex = indices.curIndex >= 0 ? indices.curIndex : indices.defIndex;
  return 1;
}

// Frees the choice array of a fixed-size record.
void ClearPPDUIOptionTiny(PPDUIOptionTiny* option) {
  if (option == nullptr) return;
  if (option->choices != nullptr && option->numChoices > 0) {
    std::free(option->choices);
    option->choices = nullptr;
  }
}
