// Job ticket: stores single PPD choices in the queue's model dictionary and mirrors them into
// the dialog's PPD as marks; reads a keyword's stored choice back.
#include "ppd/job_ticket.h"

#include "controls/control_data.h"
#include "foundation/typed_lookup.h"
#include "platform/log.h"
#include "ppd/job_ticket_marks.h"

namespace {

// A user's choice is marked with keywords of up to 254 ASCII characters.
constexpr CFIndex kUserMarkBufferSize = 255;
// A correction is marked with keywords of up to 40 bytes of UTF-8 (PPD keyword length).
constexpr CFIndex kCorrectionMarkBufferSize = 41;

bool isEditText(PDEControlKind kind) {
  return kind == kPDEControlEditText || kind == kPDEControlUnicodeEditText;
}

// Marks option=choice in the PPD unless that choice is marked already (through the hold of a
// constraint run in progress, when there is one).
void markUnlessMarked(ppd_file_t* ppd, const char* option, const char* choice) {
  job_ticket::HeldMarks::markUnlessMarked(ppd, option, choice);
}

}  // namespace

/*
 * UpdateTicketWithPDEControl: stores the choice a user has just made in a control.
 *   record  - the control's record
 *   session - the pane's session record
 * The control's value is taken as a 0-based choice index of its option model (a check box's
 * state: 0 is the first choice, 1 the second). Edit texts store nothing.
 */
void UpdateTicketWithPDEControl(PDEControlData* record, PDESessionRecord* session) {
  if (record == nullptr || isEditText(record->kind)) return;
  UpdateTicketWithPPDOption(session, record->ppdInfo, PDEControlDataGetIntValue(record, true));
}

/*
 * UpdateTicketWithPPDOption: stores choice `index` of `option` under the option's keyword and
 * marks it in the PPD (ASCII keywords, only when not marked yet).
 *   session - the pane's session record
 *   option  - the control's option model
 *   index   - 0-based choice index; outside the choices nothing happens
 * Nothing is stored without a PPD; curIndex is not changed.
 */
void UpdateTicketWithPPDOption(PDESessionRecord* session, PPDUIOption* option, SInt32 index) {
  if (session == nullptr || option == nullptr) return;
  ppd_file_t* ppd = nullptr;
  if (GetPPDReference(session, &ppd) != noErr || ppd == nullptr) return;
  if (index >= 0 && index < option->numChoices && option->choices != nullptr) {
    const PPDUIChoice& choice = option->choices[index];
    if (CFMutableDictionaryRef model = PDECoreGetModelDictionary(session)) {
      if (option->keyword != nullptr && choice.keyword != nullptr)
        CFDictionarySetValue(model, option->keyword, choice.keyword);
    }
    char optionName[kUserMarkBufferSize];
    char choiceName[kUserMarkBufferSize];
    if (CFStringGetCString(option->keyword, optionName, sizeof optionName,
                           kCFStringEncodingASCII) &&
        CFStringGetCString(choice.keyword, choiceName, sizeof choiceName, kCFStringEncodingASCII))
      markUnlessMarked(ppd, optionName, choiceName);
  }
  FreePPDReference(ppd);
}

/*
 * PDECustomSetJobTicketWithArgument: stores the choice the constraint engine has forced on a
 * control, under the control's keyword, and sets the option model's curIndex to it. Every kind
 * but a pop-up is also marked in the PPD (UTF-8 keywords of at most 40 bytes). A control
 * without its own option model gets a temporary one for the call.
 *   record  - the control's record
 *   session - the pane's session record
 */
void PDECustomSetJobTicketWithArgument(PDEControlData* record, PDESessionRecord* session) {
  if (record == nullptr || record->key == nullptr) return;
  ppd_file_t* ppd = nullptr;
  GetPPDReference(session, &ppd);

  PPDUIOption* temporary = nullptr;
  PPDUIOption* option = record->ppdInfo;
  if (option == nullptr) {
    // The temporary model reads the option's mark in the PPD: a held one is made first.
    char keyword[kUserMarkBufferSize];
    if (CFStringGetCString(record->key, keyword, sizeof keyword, kCFStringEncodingUTF8))
      job_ticket::HeldMarks::releaseFor(ppd, keyword);
    option = temporary = CreatePPDUIOptionWithCFKey(ppd, record->key);
  }

  const SInt32 index = option != nullptr ? PDEControlDataGetIntValue(record, true) : -1;
  if (option != nullptr && index >= 0 && index < option->numChoices && option->choices != nullptr) {
    option->curIndex = static_cast<SInt16>(index);
    CFStringRef choice = option->choices[index].keyword;
    if (choice != nullptr) {
      if (CFMutableDictionaryRef model = PDECoreGetModelDictionary(session))
        CFDictionarySetValue(model, record->key, choice);
      char optionName[kCorrectionMarkBufferSize];
      char choiceName[kCorrectionMarkBufferSize];
      if (record->kind != kPDEControlPopupButton && ppd != nullptr &&
          CFStringGetCString(record->key, optionName, sizeof optionName, kCFStringEncodingUTF8) &&
          CFStringGetCString(choice, choiceName, sizeof choiceName, kCFStringEncodingUTF8) &&
          optionName[0] != '\0' && choiceName[0] != '\0')
        markUnlessMarked(ppd, optionName, choiceName);
    }
  }
  FreePPDReference(ppd);
  DeletePPDUIOption(temporary);
}

/*
 * PDECustomGetJobTicketPPDDict: the choice stored for `keyword` (lent).
 *   session - the pane's session record
 *   keyword - PPD main keyword
 *   value   - receives the stored choice; untouched on failure
 * Returns 0, or -1 when there is no model dictionary or no string under the keyword.
 */
OSStatus PDECustomGetJobTicketPPDDict(PDESessionRecord* session, CFStringRef keyword,
                                      CFStringRef* value) {
  CFMutableDictionaryRef model = PDECoreGetModelDictionary(session);
  if (model == nullptr) {
    NSLog(CFSTR("PDECoreGetModelDictionary ERR"));
    return -1;
  }
  auto stored =
      static_cast<CFStringRef>(CFDictionaryGetValueWithType(model, keyword, kQVTypeString));
  if (stored == nullptr) return -1;
  if (value != nullptr) *value = stored;
  return noErr;
}
