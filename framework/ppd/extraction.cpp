// The PPD's UIConstraints and the state of its installable options as property-list
// collections.
#include "ppd/extraction.h"

#include <cstring>

namespace {

constexpr char kInstallableGroupName[] = "InstallableOptions";

// A new string from PPD bytes read as ASCII; null when they are not ASCII.
CFStringRef CreateASCIIString(const char* text) {
  return CFStringCreateWithCString(kCFAllocatorDefault, text, kCFStringEncodingASCII);
}

// Sets `text` as an ASCII string under `key` when it converts.
void SetASCIIValue(CFMutableDictionaryRef dictionary, CFStringRef key, const char* text) {
  CFStringRef value = CreateASCIIString(text);
  if (value == nullptr) return;
  CFDictionarySetValue(dictionary, key, value);
  CFRelease(value);
}

}  // namespace

// One dictionary per UIConstraints entry, in PPD order, with the entries "option1",
// "choice1", "option2" and "choice2" (an empty choice gives an empty string). Caller releases;
// null when the PPD has no constraints or the array cannot be made.
CFArrayRef CreatePPDConstraintsArray(ppd_file_t* ppd) {
  if (ppd == nullptr || ppd->num_consts <= 0 || ppd->consts == nullptr) return nullptr;
  CFMutableArrayRef array = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  if (array == nullptr) return nullptr;
  for (int i = 0; i < ppd->num_consts; ++i) {
    const ppd_const_t& constraint = ppd->consts[i];
    CFMutableDictionaryRef entry = CFDictionaryCreateMutable(
        kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    if (entry == nullptr) continue;
    SetASCIIValue(entry, CFSTR("option1"), constraint.option1);
    SetASCIIValue(entry, CFSTR("choice1"), constraint.choice1);
    SetASCIIValue(entry, CFSTR("option2"), constraint.option2);
    SetASCIIValue(entry, CFSTR("choice2"), constraint.choice2);
    CFArrayAppendValue(array, entry);
    CFRelease(entry);
  }
  return array;
}

// Keyword → marked choice (the default choice when none is marked) of every option in the
// PPD's top-level group "InstallableOptions". Caller releases; null when there is no such
// group, it has no options, or the dictionary cannot be made.
CFDictionaryRef CreatePPDInstallableOptionDict(ppd_file_t* ppd) {
  if (ppd == nullptr) return nullptr;
  const ppd_group_t* group = nullptr;
  for (int i = 0; i < ppd->num_groups; ++i) {
    if (std::strcmp(ppd->groups[i].name, kInstallableGroupName) == 0) {
      group = &ppd->groups[i];
      break;
    }
  }
  if (group == nullptr || group->num_options <= 0) return nullptr;
  CFMutableDictionaryRef dictionary = CFDictionaryCreateMutable(
      kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  if (dictionary == nullptr) return nullptr;
  for (int i = 0; i < group->num_options; ++i) {
    const ppd_option_t& option = group->options[i];
    ppd_choice_t* marked = ppdFindMarkedChoice(ppd, option.keyword);
    CFStringRef key = CreateASCIIString(option.keyword);
    if (key == nullptr) continue;
    SetASCIIValue(dictionary, key, marked != nullptr ? marked->choice : option.defchoice);
    CFRelease(key);
  }
  return dictionary;
}
