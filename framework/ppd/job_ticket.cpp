// Job ticket: stores single PPD choices in the queue's model dictionary and mirrors them into
// the dialog's PPD as marks; reads a keyword's stored choice back.
#include "ppd/job_ticket.h"

#include "foundation/typed_lookup.h"
#include "platform/log.h"
#include "ppd/job_ticket_marks.h"

namespace {

// A user's choice is marked with keywords of up to 254 ASCII characters.
constexpr CFIndex kUserMarkBufferSize = 255;

}  // namespace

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
      job_ticket::HeldMarks::markUnlessMarked(ppd, optionName, choiceName);
  }
  FreePPDReference(ppd);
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
