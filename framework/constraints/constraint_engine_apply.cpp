// Applying a constraint in force: disables the ruled-out item or the whole control, moves a
// control off a stored choice that became impossible and stores the new one.
#include "constraints/constraint_engine_apply_private.h"
#include "constraints/constraints_compat.h"
#include "constraints/keyword_text.h"
#include "controls/control_data.h"
#include "controls/control_ticket.h"
#include "foundation/string_compare.h"
#include "foundation/trace.h"
#include "foundation/typed_lookup.h"
#include "ppd/job_ticket.h"

namespace constraint_engine {

namespace {

// The control's keyword converts through a buffer of a PPD keyword's size (40 bytes of UTF-8).
constexpr CFIndex kKeywordBufferSize = kUIConstraintNameSize;

bool isChoiceKind(PDEControlKind kind) {
  return kind == kPDEControlCheckBox || kind == kPDEControlPopupButton ||
         kind == kPDEControlRadioGroup;
}

// Stores the control's corrected choice; the run hands over the PPD and model dictionary it
// holds.
void storeCorrection(PDEControlData* record, ppd_file_t* ppd, PDESessionRecord* session,
                     const KnownChoice* known) {
  if (known == nullptr) {
    PDECustomSetJobTicketWithArgument(record, session);
    return;
  }
  PDECustomSetJobTicketInContext(record, session, ppd, known->model);
}

bool isASCII(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// The position of the menu's first item whose represented object equals a string of `text`
// (ASCII), as indexOfItemWithRepresentedObject would find it; the string is made only for
// represented objects that are no strings, which compare by their own rules.
NSInteger indexOfItemRepresenting(const NSMenu* menu, std::string_view text) {
  static const CFTypeID kStringType = CFStringGetTypeID();
  CFStringRef made = nullptr;
  NSInteger found = -1;
  for (NSInteger i = 0; found < 0 && i < menu->numberOfItems(); ++i) {
    const NSObject* object = menu->itemAtIndex(i)->representedObject();
    if (object == nullptr) continue;
    if (object->typeID() == kStringType) {
      if (sameText(WQStringUTF8View(static_cast<CFStringRef>(object)), text)) found = i;
      continue;
    }
    if (made == nullptr) made = WQStringCreateWithUTF8(text);
    if (CFEqual(object, made)) found = i;
  }
  CFRelease(made);
  return found;
}

// The whole option is ruled out. A pop-up is disabled, but its PPD default item stays
// selectable so that the selection can move to a choice the printer accepts; the new
// selection is stored. True when it stored.
bool ruleOutWholeOption(PDEControlData* record, ppd_file_t* ppd, PDESessionRecord* session,
                        const KnownChoice* known) {
  static const CFStringRef kReport = CFSTR("No choice2 (CST ALL)");
  _DebugLog(nullptr, kReport);
  PDEControlDataSetEnabled(record, false);
  if (record->kind != kPDEControlPopupButton || record->control == nullptr ||
      record->key == nullptr)
    return false;
  NSPopUpButton* popup = record->control->asPopUpButton();
  const bool hasMenu = popup != nullptr && popup->menu() != nullptr;
  NSInteger index = -1;
  if (known != nullptr && known->sourceKnown &&
      (known->source == nullptr || isASCII(keywordText(known->source->defchoice)))) {
    // The run has the PPD's option: its default's keyword is read there (an ASCII one makes a
    // string of the same text, and a missing option none).
    if (known->source == nullptr || !hasMenu) return false;
    index = indexOfItemRepresenting(popup->menu(), keywordText(known->source->defchoice));
  } else {
    CFStringRef defaultChoice = PDECustomGetPPDDefaultItem(ppd, record->key);
    if (defaultChoice == nullptr || !hasMenu) {
      CFRelease(defaultChoice);
      return false;
    }
    index = popup->menu()->indexOfItemWithRepresentedObject(defaultChoice);
    CFRelease(defaultChoice);
  }
  if (index >= 0) popup->menu()->itemAtIndex(index)->setEnabled(true);
  vModifySelectionArgument(record, nullptr, session);
  storeCorrection(record, ppd, session, known);
  return true;
}

// The position of `choice2` among the choices of the control's option; `usable` is false when
// the PPD gives no usable option model for the control's keyword.
KnownChoice findChoice(const PDEControlData* record, ppd_file_t* ppd, CFStringRef choice2) {
  KnownChoice found = {false, -1};
  char keyword[kKeywordBufferSize];
  if (record->key == nullptr ||
      !CFStringGetCString(record->key, keyword, sizeof keyword, kCFStringEncodingUTF8))
    return found;
  PPDUIOption model{};
  found.usable = SetupPPDUIOption(&model, ppd, keyword);
  for (SInt16 i = 0; found.usable && i < model.numChoices && model.choices != nullptr; ++i) {
    if (CFStringEqualTo(model.choices[i].keyword, choice2, true)) {
      found.position = i;
      break;
    }
  }
  ClearPPDUIOption(&model);
  return found;
}

// One choice is ruled out: its item is disabled and, when it is the stored choice, the control
// moves off it and the new choice is stored. True when it stored.
bool ruleOutChoice(PDEControlData* record, ppd_file_t* ppd, const UIConstraintRecord* constraint,
                   PDESessionRecord* session, const KnownChoice* known) {
  const bool made = known != nullptr && known->choice2Made;
  CFStringRef choice2 = made ? known->choice2
                             : CFStringCreateWithCString(kCFAllocatorDefault, constraint->choice2,
                                                         kCFStringEncodingUTF8);
  if (choice2 == nullptr) return false;
  const KnownChoice found = known != nullptr ? *known : findChoice(record, ppd, choice2);
  bool stored = false;
  if (found.usable && found.position >= 0) {
    PDEControlDataItemSetEnabled(record, found.position + 1, false);
    CFStringRef current = nullptr;
    const bool hasStored =
        known != nullptr && known->model != nullptr
            ? (current = static_cast<CFStringRef>(CFDictionaryGetValueWithType(
                   known->model, record->key, kQVTypeString))) != nullptr
            : PDECustomGetJobTicketPPDDict(session, record->key, &current) == noErr;
    if (hasStored && CFStringEqualTo(current, choice2, true)) {
      if (record->kind == kPDEControlCheckBox) {
        // A check box has two choices: it goes to the other one.
        PDEControlDataSetIntValue(record, found.position == 0 ? 1 : 0, true);
      } else {
        vModifySelectionArgument(record, nullptr, session);
      }
      storeCorrection(record, ppd, session, known);
      stored = true;
    }
  }
  if (!made) CFRelease(choice2);
  return stored;
}

}  // namespace

bool applyConstraint(PDEControlData* record, ppd_file_t* ppd, const UIConstraintRecord* constraint,
                     PDESessionRecord* session, const KnownChoice* known) {
  if (record == nullptr || constraint == nullptr) return false;
  const PDEControlKind kind = record->kind;
  bool stored = false;
  if (kind == kPDEControlIcon) {
    // Icons show nothing a constraint could rule out.
  } else if (!isChoiceKind(kind)) {
    static const CFStringRef kReport = CFSTR("Undifined ControlType");
    _DebugLog(nullptr, kReport);
    PDEControlDataSetEnabled(record, false);
  } else if (constraint->choice2[0] == '\0') {
    stored = ruleOutWholeOption(record, ppd, session, known);
  } else {
    stored = ruleOutChoice(record, ppd, constraint, session, known);
    // A check box cannot lose one of its two choices alone: it goes disabled whole.
    if (kind == kPDEControlCheckBox) PDEControlDataSetEnabled(record, false);
  }
  _LogEnd(nullptr);
  return stored;
}

}  // namespace constraint_engine

/*
 * UIConstraintsPPDDisableSingleControlOrItemArgument: applies one constraint in force.
 *   record     - the constrained control's record
 *   ppd        - the dialog's PPD
 *   constraint - the constraint; an empty choice2 rules out the whole option
 *   session    - the pane's session record
 */
void UIConstraintsPPDDisableSingleControlOrItemArgument(PDEControlData* record, ppd_file_t* ppd,
                                                        const UIConstraintRecord* constraint,
                                                        PDESessionRecord* session) {
  constraint_engine::applyConstraint(record, ppd, constraint, session);
}

/*
 * vModifySelectionArgument: selects the lowest-numbered enabled item, whatever is selected
 * now; with no item enabled, selects item 1 and disables the control. Stores nothing.
 *   record - the control's record; nothing happens without a keyword
 */
void vModifySelectionArgument(PDEControlData* record, void* /*ignored*/,
                              PDESessionRecord* /*session*/) {
  if (record == nullptr || record->key == nullptr) return;
  for (SInt32 item = 1; item <= PDEControlDataItemGetCount(record); ++item) {
    if (PDEControlDataItemIsEnabled(record, item)) {
      PDEControlDataSetIntValue(record, item, false);
      return;
    }
  }
  PDEControlDataSetIntValue(record, 1, false);
  PDEControlDataSetEnabled(record, false);
}
