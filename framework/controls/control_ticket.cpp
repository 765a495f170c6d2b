// Job-ticket writes from a control: the user's choice and the constraint engine's correction,
// each read from the control's record and handed to the job ticket.
#include "controls/control_ticket.h"

#include "controls/control_data.h"
#include "ppd/job_ticket.h"
#include "ppd/job_ticket_marks.h"

namespace {

// A keyword read from a record before its held mark is made: up to 254 characters.
constexpr CFIndex kKeywordBufferSize = 255;
// A correction is marked with keywords of up to 40 bytes of UTF-8 (PPD keyword length).
constexpr CFIndex kCorrectionMarkBufferSize = 41;

bool isEditText(PDEControlKind kind) {
  return kind == kPDEControlEditText || kind == kPDEControlUnicodeEditText;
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
  PDECustomSetJobTicketInContext(record, session, ppd, nullptr);
  FreePPDReference(ppd);
}

void PDECustomSetJobTicketInContext(PDEControlData* record, PDESessionRecord* session,
                                    ppd_file_t* ppd, CFMutableDictionaryRef model) {
  if (record == nullptr || record->key == nullptr) return;
  PPDUIOption* temporary = nullptr;
  PPDUIOption* option = record->ppdInfo;
  if (option == nullptr) {
    // The temporary model reads the option's mark in the PPD: a held one is made first.
    char keyword[kKeywordBufferSize];
    if (CFStringGetCString(record->key, keyword, sizeof keyword, kCFStringEncodingUTF8))
      job_ticket::HeldMarks::releaseFor(ppd, keyword);
    option = temporary = CreatePPDUIOptionWithCFKey(ppd, record->key);
  }

  const SInt32 index = option != nullptr ? PDEControlDataGetIntValue(record, true) : -1;
  if (option != nullptr && index >= 0 && index < option->numChoices && option->choices != nullptr) {
    option->curIndex = static_cast<SInt16>(index);
    CFStringRef choice = option->choices[index].keyword;
    if (choice != nullptr) {
      if (model == nullptr) model = PDECoreGetModelDictionary(session);
      if (model != nullptr) CFDictionarySetValue(model, record->key, choice);
      char optionName[kCorrectionMarkBufferSize];
      char choiceName[kCorrectionMarkBufferSize];
      if (record->kind != kPDEControlPopupButton && ppd != nullptr &&
          CFStringGetCString(record->key, optionName, sizeof optionName, kCFStringEncodingUTF8) &&
          CFStringGetCString(choice, choiceName, sizeof choiceName, kCFStringEncodingUTF8) &&
          optionName[0] != '\0' && choiceName[0] != '\0')
        job_ticket::HeldMarks::markUnlessMarked(ppd, optionName, choiceName);
    }
  }
  DeletePPDUIOption(temporary);
}
