// Control data fields and texts: the record's own fields, its edit texts, hiding, and the
// control's value as a PPD choice keyword, set and read, with the option's defaults.
#include "controls/control_data.h"
#include "controls/controls_compat.h"
#include "foundation/string_compare.h"
#include "platform/log.h"

namespace {

// Choice keywords of a check box whose PPD offers no option model for it.
#define kCheckBoxOnChoice "True"
#define kCheckBoxOffChoice "False"
// What an edit text without text reads as.
#define kNoTextValue "NULL"

bool isEditText(const PDEControlData* record) {
  return record != nullptr &&
         (record->kind == kPDEControlEditText || record->kind == kPDEControlUnicodeEditText);
}

bool isChoiceControl(PDEControlKind kind) {
  return kind == kPDEControlCheckBox || kind == kPDEControlPopupButton ||
         kind == kPDEControlRadioGroup;
}

NSControl* controlOf(const PDEControlData* record) {
  return record->control != nullptr ? record->control->asControl() : nullptr;
}

// Sets an image on a control that shows one; false when it shows none.
bool setImageOn(NSObject* control, NSImage* image) {
  if (auto* button = dynamic_cast<NSButton*>(control)) {
    button->setImage(image);
    return true;
  }
  if (auto* view = dynamic_cast<NSImageView*>(control)) {
    view->setImage(image);
    return true;
  }
  return false;
}

}  // namespace

Boolean PDEControlDataInitEnable(const PDEControlData* record) {
  return record ? record->initEnable : false;
}
SInt32 PDEControlDataMinValue(const PDEControlData* record) {
  return record ? record->minValue : -1;
}
SInt32 PDEControlDataMaxValue(const PDEControlData* record) {
  return record ? record->maxValue : -1;
}
SInt32 PDEControlDataDefValue(const PDEControlData* record) {
  return record ? record->defValue : -1;
}
SInt32 PDEControlDataValue(const PDEControlData* record) {
  return record ? record->value : -1;
}
CFStringRef PDEControlDataDefString(const PDEControlData* record) {
  return isEditText(record) ? record->defString : nullptr;
}
CFStringRef PDEControlDataString(const PDEControlData* record) {
  return isEditText(record) ? record->string : nullptr;
}
void* PDEControlDataData(const PDEControlData* record) {
  return record ? record->data : nullptr;
}
CFStringRef PDEControlDataGetEditTextString(const PDEControlData* record) {
  return isEditText(record) ? record->editTextString : nullptr;
}

/*
 * PDEControlDataDefSetString: an edit text's default text; the record keeps the string itself
 * (retained, not copied). Nothing when either argument is null.
 */
void PDEControlDataDefSetString(PDEControlData* record, CFStringRef string) {
  if (!isEditText(record) || string == nullptr) return;
  CFRetain(string);
  CFRelease(record->defString);
  record->defString = string;
}

/*
 * PDEControlDataSetEditTextString: an edit text's current text; the record keeps a copy.
 */
void PDEControlDataSetEditTextString(PDEControlData* record, CFStringRef string) {
  if (!isEditText(record) || string == nullptr) return;
  CFStringRef copy = CFStringCreateCopy(kCFAllocatorDefault, string);
  CFRelease(record->editTextString);
  record->editTextString = copy;
}

/*
 * PDEControlDataSetStringValue: a label's text; other kinds are left alone.
 */
void PDEControlDataSetStringValue(PDEControlData* record, CFStringRef string) {
  if (record == nullptr || record->kind != kPDEControlStaticText || string == nullptr) return;
  if (NSControl* control = controlOf(record)) control->setStringValue(string);
}

void PDEControlDataSetHidden(PDEControlData* record, Boolean hidden) {
  if (record == nullptr) return;
  if (auto* view = dynamic_cast<NSView*>(record->control)) view->setHidden(hidden);
}

Boolean PDEControlDataIsHidden(const PDEControlData* record) {
  if (record == nullptr) return false;
  auto* view = dynamic_cast<NSView*>(record->control);
  return view != nullptr && view->isHidden();
}

/*
 * PDEControlDataGetPPDValueString: the control's value as a PPD choice keyword (lent): the
 * choice at the selected position or check-box state, "True"/"False" for a check box without
 * option model, an edit text's own text ("NULL" when it has none). Null for other kinds (after
 * a log line) and for a pop-up or radio group without option model.
 */
CFStringRef PDEControlDataGetPPDValueString(const PDEControlData* record) {
  if (record == nullptr) return nullptr;
  switch (record->kind) {
    case kPDEControlCheckBox: {
      const SInt32 state = PDEControlDataGetIntValue(record, true);
      if (record->ppdInfo != nullptr) return PPDUIOptionIndexToKey(record->ppdInfo, state);
      return state == 1 ? CFSTR(kCheckBoxOnChoice) : CFSTR(kCheckBoxOffChoice);
    }
    case kPDEControlEditText:
    case kPDEControlUnicodeEditText: {
      NSControl* control = controlOf(record);
      CFStringRef text = control != nullptr ? control->stringValue() : nullptr;
      return text != nullptr ? text : CFSTR(kNoTextValue);
    }
    case kPDEControlPopupButton:
    case kPDEControlRadioGroup:
      if (record->ppdInfo == nullptr) return nullptr;
      return PPDUIOptionIndexToKey(record->ppdInfo, PDEControlDataGetIntValue(record, true));
    default:
      NSLog(CFSTR("unsupported type kind:%d"), static_cast<int>(record->kind));
      return nullptr;
  }
}

/*
 * PDEControlDataSetPPDValueString: shows a PPD choice keyword on the control: the choice of
 * that keyword (the option's default when it names none), a check box without option model on
 * exactly for "True", an edit text takes the text.
 */
void PDEControlDataSetPPDValueString(PDEControlData* record, CFStringRef choice) {
  if (record == nullptr) return;
  if (isChoiceControl(record->kind)) {
    if (record->ppdInfo != nullptr) {
      SInt32 index = PPDUIOptionKeyToIndex(record->ppdInfo, choice);
      if (index < 0) index = PPDUIOptionGetDefaultIndex(record->ppdInfo);
      PDEControlDataSetIntValue(record, index, true);
    } else if (record->kind == kPDEControlCheckBox) {
      const bool on = CFStringEqualTo(choice, CFSTR(kCheckBoxOnChoice), true);
      PDEControlDataSetIntValue(record, on ? 1 : 0, true);
    }
    return;
  }
  if (isEditText(record) && choice != nullptr) {
    if (NSControl* control = controlOf(record)) control->setStringValue(choice);
  }
}

/*
 * PDEControlDataSetDefaultSetting: shows the option's default: its default choice text in a
 * Unicode edit text, its default index (0-based) in a choice control with an option model.
 */
void PDEControlDataSetDefaultSetting(PDEControlData* record) {
  if (record == nullptr) return;
  if (record->kind == kPDEControlUnicodeEditText) {
    CFStringRef alias = PPDUIOptionGetDefaultAlias(record->ppdInfo);
    NSControl* control = controlOf(record);
    if (alias != nullptr && control != nullptr) control->setStringValue(alias);
    return;
  }
  if (isChoiceControl(record->kind) && record->ppdInfo != nullptr)
    PDEControlDataSetIntValue(record, PPDUIOptionGetDefaultIndex(record->ppdInfo), true);
}

/*
 * PDEControlDataSetDefault: shows the record's own default: defValue (1-based) in a choice
 * control, defString in an edit text.
 */
void PDEControlDataSetDefault(PDEControlData* record) {
  if (record == nullptr) return;
  if (isChoiceControl(record->kind)) {
    PDEControlDataSetIntValue(record, record->defValue, false);
    return;
  }
  if (isEditText(record) && record->defString != nullptr) {
    if (NSControl* control = controlOf(record)) control->setStringValue(record->defString);
  }
}

/*
 * PDEControlDataSetIconByURL: loads an image file and shows it on the record's control.
 */
void PDEControlDataSetIconByURL(PDEControlData* record, CFURLRef url) {
  NSImage* image = NSImage::createWithContentsOfURL(url);
  if (image == nullptr) return;
  if (record != nullptr) setImageOn(record->control, image);
  image->release();
}

/*
 * CCRebuildPopupMenuWithPPDOption: refills a pop-up with one item per choice of an option
 * model, titled with the choice's display text. Returns the number of choices.
 */
SInt32 CCRebuildPopupMenuWithPPDOption(NSPopUpButton* popup, const PPDUIOption* option) {
  if (popup == nullptr) return 0;
  popup->removeAllItems();
  if (option == nullptr || option->choices == nullptr) return 0;
  for (SInt16 i = 0; i < option->numChoices; ++i) {
    const PPDUIChoice& choice = option->choices[i];
    // A text that did not convert leaves the keyword as the best title there is.
    popup->addItemWithTitle(choice.alias != nullptr ? choice.alias : choice.keyword);
  }
  return option->numChoices;
}

/*
 * CCGetPopupButtonItemState: writes one enabled flag (1 or 0) per menu item into `states`,
 * which must have room for all of them. Returns the number of items; -1 for a null pop-up.
 */
SInt32 CCGetPopupButtonItemState(NSPopUpButton* popup, void* /*ignored*/, UInt8* states) {
  if (popup == nullptr) return -1;
  const NSInteger count = popup->numberOfItems();
  if (states != nullptr) {
    for (NSInteger i = 0; i < count; ++i) states[i] = popup->itemAtIndex(i)->isEnabled() ? 1 : 0;
  }
  return static_cast<SInt32>(count);
}

void CCControlSetIconWithPath(NSControl* control, CFURLRef url) {
  if (control == nullptr) return;
  NSImage* image = NSImage::createWithContentsOfURL(url);
  if (image == nullptr) return;
  setImageOn(control, image);
  image->release();
}

void CCControlSetHidden(NSControl* control, Boolean hidden) {
  if (control != nullptr) control->setHidden(hidden);
}

void CCControlSetStaticText(NSControl* control, CFStringRef text) {
  if (control != nullptr && text != nullptr) control->setStringValue(text);
}
