// Setting up controls from the PPD through the control table: default values of a record,
// pop-up items and titles from a PPD option, and hiding controls the pane does not start with.
#include "controls/control_table.h"
#include "controls/controls_compat.h"

namespace {

// Room for a PPD main keyword in UTF-8; anything longer names no PPD option.
constexpr CFIndex kKeywordBufferSize = 256;
// Appended to a label's text.
constexpr const char* kLabelSuffix = ":";

bool keywordOf(CFStringRef key, char (&keyword)[kKeywordBufferSize]) {
  return key != nullptr && CFStringGetCString(key, keyword, sizeof keyword, kCFStringEncodingUTF8);
}

// Hides the control named by `id` when the table has one.
void hideByID(PDEControlTableRef table, SInt32 id) {
  PDEControlData* related = PDEControlDataGetByID(table, id);
  if (related == nullptr) return;
  if (auto* view = dynamic_cast<NSView*>(related->control)) view->setHidden(true);
}

}  // namespace

/*
 * mInitControlDetailInfo: fills a record's default and current value from its option model.
 *   record       - the record
 *   keepDefaults - when set, defValue and defString keep what they hold
 * Values of pop-ups and radio groups are 1-based item numbers; a check box's are 0 and 1.
 */
void mInitControlDetailInfo(PDEControlData* record, Boolean keepDefaults) {
  if (record == nullptr) return;
  switch (record->kind) {
    case kPDEControlCheckBox:
      if (!keepDefaults && record->ppdInfo != nullptr) record->defValue = record->ppdInfo->defIndex;
      record->defValue = record->defValue != 0 ? 1 : 0;
      record->value = record->defValue;
      break;
    case kPDEControlPopupButton:
    case kPDEControlRadioGroup:
      if (!keepDefaults && record->ppdInfo != nullptr) record->defValue = record->ppdInfo->defIndex;
      record->defValue = record->defValue + 1;
      record->value = record->defValue;
      break;
    case kPDEControlUnicodeEditText:
      // A string made earlier would otherwise be lost.
      CFRelease(record->string);
      record->string = CFStringCreateMutable(kCFAllocatorDefault, 0);
      if (!keepDefaults && record->defString == nullptr)
        record->defString =
            CFStringCreateWithCString(kCFAllocatorDefault, "", kCFStringEncodingUTF8);
      if (record->string != nullptr && record->defString != nullptr)
        CFStringReplaceAll(record->string, record->defString);
      break;
    default:
      break;
  }
}

/*
 * initPopupByPPD: fills a pop-up with one item per choice of a PPD option.
 *   ppd     - the PPD
 *   popup   - the pop-up, emptied first; hidden when the PPD lacks the option
 *   keyword - the option's main keyword
 * Returns the number of items added.
 */
SInt32 initPopupByPPD(ppd_file_t* ppd, NSPopUpButton* popup, const char* keyword) {
  if (popup == nullptr) return 0;
  popup->removeAllItems();
  ppd_option_t* option =
      (ppd != nullptr && keyword != nullptr) ? ppdFindOption(ppd, keyword) : nullptr;
  if (option == nullptr) {
    popup->setHidden(true);
    return 0;
  }
  SInt32 added = 0;
  for (int i = 0; i < option->num_choices; ++i) {
    CFStringRef title = CFStringCreateWithCString(kCFAllocatorDefault, option->choices[i].text,
                                                  kCFStringEncodingUTF8);
    popup->addItemWithTitle(title);
    CFRelease(title);
    ++added;
  }
  return added;
}

/*
 * initTxtTitleByPPD: shows a PPD option's text on a control.
 *   ppd     - the PPD
 *   control - the control; nothing happens without it or without the option
 *   keyword - the option's main keyword
 *   isLabel - a label gets the text and ":" as its string value; other controls as their title
 */
void initTxtTitleByPPD(ppd_file_t* ppd, NSControl* control, const char* keyword, Boolean isLabel) {
  if (control == nullptr || ppd == nullptr || keyword == nullptr) return;
  ppd_option_t* option = ppdFindOption(ppd, keyword);
  if (option == nullptr) return;
  CFStringRef text =
      CFStringCreateWithCString(kCFAllocatorDefault, option->text, kCFStringEncodingUTF8);
  if (text == nullptr) return;
  if (isLabel) {
    CFMutableStringRef label = CFStringCreateMutableCopy(kCFAllocatorDefault, 0, text);
    CFStringAppendCString(label, kLabelSuffix, kCFStringEncodingUTF8);
    control->setStringValue(label);
    CFRelease(label);
  } else if (auto* button = dynamic_cast<NSButton*>(control)) {
    button->setTitle(text);
  }
  CFRelease(text);
}

/*
 * CTblUISetByPPD: titles, fills and hides the table's controls from the PPD.
 *   table    - the control table
 *   ppd      - the PPD
 *   keyTable - the pane's key table, read up to its first row with control identifier 0
 * A record whose initEnable flag is clear is hidden with the related controls of its key row.
 */
void CTblUISetByPPD(PDEControlTableRef table, ppd_file_t* ppd, const PPDKeyTableRow* keyTable) {
  const SInt16 count = PDEControlDataTblGetCount(table);
  for (SInt16 i = 0; i < count; ++i) {
    PDEControlData* record = PDEControlDataGetByIndex(table, i);
    char keyword[kKeywordBufferSize];
    if (keywordOf(record->key, keyword)) {
      switch (record->kind) {
        case kPDEControlCheckBox:
          initTxtTitleByPPD(ppd, dynamic_cast<NSControl*>(record->control), keyword, false);
          break;
        case kPDEControlIcon:
          if (auto* view = dynamic_cast<NSView*>(record->control)) view->setHidden(true);
          break;
        case kPDEControlPopupButton:
          initPopupByPPD(ppd, dynamic_cast<NSPopUpButton*>(record->control), keyword);
          break;
        case kPDEControlStaticText:
          initTxtTitleByPPD(ppd, dynamic_cast<NSControl*>(record->control), keyword, true);
          break;
        default:
          break;
      }
    }
    if (record->initEnable) continue;
    if (auto* view = dynamic_cast<NSView*>(record->control)) view->setHidden(true);
    if (keyTable == nullptr) continue;
    // The table ends at its first row without a control (or without a keyword).
    for (const PPDKeyTableRow* row = keyTable; row->iCid != 0 && row->szKey[0] != '\0'; ++row) {
      if (row->iCid != record->id) continue;
      if (row->pRelated != nullptr && row->pRelated->pCid != nullptr) {
        for (SInt32 r = 0; r < row->pRelated->iNumOfCid; ++r)
          hideByID(table, row->pRelated->pCid[r]);
      }
      break;
    }
  }
}
