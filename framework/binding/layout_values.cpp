// Layout table values: PPD defaults into the rows, values into the controls, what a control
// shows back as text for the summary and as a value, the keys a pane supports, and freeing.
#include <cstring>

#include "binding/binding_compat.h"
#include "binding/binding_internal.h"
#include "binding/layout_table.h"
#include "platform/log.h"

namespace {

// Check-box states as the toolkit reports them.
constexpr NSInteger kCheckBoxOff = 0;
constexpr NSInteger kCheckBoxOn = 1;
constexpr NSInteger kCheckBoxMixed = -1;

const CFStringRef kValueTrue = CFSTR("True");
const CFStringRef kValueFalse = CFSTR("False");

}  // namespace

namespace wq::binding {

CFStringRef createChoiceText(const char* text) {
  if (text == nullptr) text = "";
  CFStringRef string = CFStringCreateWithCString(kCFAllocatorDefault, text, kCFStringEncodingUTF8);
  if (string == nullptr)
    string = CFStringCreateWithCString(kCFAllocatorDefault, text, kCFStringEncodingISOLatin1);
  return string;
}

}  // namespace wq::binding

// Every visible row (labels included) takes its PPD default and shows it. A check box without
// a default takes "False", an edit text "", any other kind keeps null.
//   ppd: the pane's PPD; table: the layout table (null: nothing)
void setDefaults(ppd_file_t* ppd, LayoutTableRow* table) {
  if (table == nullptr) return;
  for (LayoutTableRow* row = table; row->kind != kLayoutRowEnd; ++row) {
    if (wq::binding::isRowHidden(*row)) continue;
    CFStringRef value = getDefaultValueFromPPD(ppd, row->keyword);
    if (value == nullptr) {
      if (row->kind == kLayoutRowCheckBox)
        value = CFStringCreateCopy(kCFAllocatorDefault, kValueFalse);
      else if (row->kind == kLayoutRowEditText)
        value = CFStringCreateCopy(kCFAllocatorDefault, CFSTR(""));
    }
    CFRelease(row->value);
    row->value = value;
    setPPDValueToControl(row, value);
  }
}

// The option's default choice keyword as a new string (caller releases), or null when an
// argument is missing, the PPD lacks the option or the default does not decode.
CFStringRef getDefaultValueFromPPD(ppd_file_t* ppd, const char* keyword) {
  if (ppd == nullptr || keyword == nullptr) return nullptr;
  ppd_option_t* option = ppdFindOption(ppd, keyword);
  if (option == nullptr) return nullptr;
  return CFStringCreateWithCString(kCFAllocatorDefault, option->defchoice,
                                   CFStringGetSystemEncoding());
}

// Shows `value` in the row's control: a check box takes "True"/"False", an edit text the text,
// a pop-up selects the item carrying `value` as its choice keyword (never matched by title).
// Returns 0, or 1 after logging when the control cannot show the value (it keeps its state).
SInt32 setPPDValueToControl(LayoutTableRow* row, CFStringRef value) {
  if (row == nullptr || value == nullptr || row->control == nullptr) return 0;
  switch (row->kind) {
    case kLayoutRowCheckBox: {
      auto* button = dynamic_cast<NSButton*>(row->control);
      if (CFEqual(value, kValueTrue)) {
        if (button != nullptr) button->setState(kCheckBoxOn);
      } else if (CFEqual(value, kValueFalse)) {
        if (button != nullptr) button->setState(kCheckBoxOff);
      } else {
        NSLog(CFSTR("[CheckBox] Error!"));
        return 1;
      }
      break;
    }
    case kLayoutRowEditText:
      row->control->setStringValue(value);
      break;
    case kLayoutRowPopup: {
      auto* popup = dynamic_cast<NSPopUpButton*>(row->control);
      if (popup == nullptr) return 0;
      NSInteger index = popup->indexOfItemWithRepresentedObject(value);
      if (index < 0) {
        NSLog(CFSTR("[PopUp] index is Not Found"));
        return 1;
      }
      popup->selectItemAtIndex(index);
      break;
    }
    default:
      break;
  }
  return 0;
}

// The PPD text of the option's choice whose keyword is exactly `choice` (first in PPD order),
// as a new string (caller releases); null when the option or the choice is missing.
CFStringRef getLocalizeValueFromPPD(ppd_file_t* ppd, const char* keyword, CFStringRef choice) {
  if (ppd == nullptr || keyword == nullptr || choice == nullptr) return nullptr;
  ppd_option_t* option = ppdFindOption(ppd, keyword);
  if (option == nullptr) return nullptr;
  char wanted[kLayoutKeywordBufferSize];
  if (!CFStringGetCString(choice, wanted, sizeof wanted, kCFStringEncodingUTF8)) return nullptr;
  for (int i = 0; i < option->num_choices; ++i) {
    if (std::strcmp(option->choices[i].choice, wanted) == 0)
      return wq::binding::createChoiceText(option->choices[i].text);
  }
  return nullptr;
}

// The text a control shows, for the summary (caller releases): a check box's PPD text for
// "True"/"False" or else "On"/"Off" (null when mixed), an edit text's text, a pop-up's selected
// title; null for other kinds.
CFStringRef getLocalizeValueFromControl(LayoutTableRow* row, ppd_file_t* ppd) {
  if (row == nullptr || row->control == nullptr) return nullptr;
  switch (row->kind) {
    case kLayoutRowCheckBox: {
      auto* button = dynamic_cast<NSButton*>(row->control);
      if (button == nullptr) return nullptr;
      if (button->state() == kCheckBoxOn) {
        CFStringRef text = getLocalizeValueFromPPD(ppd, row->keyword, kValueTrue);
        return text != nullptr ? text : CFStringCreateCopy(kCFAllocatorDefault, CFSTR("On"));
      }
      if (button->state() == kCheckBoxOff) {
        CFStringRef text = getLocalizeValueFromPPD(ppd, row->keyword, kValueFalse);
        return text != nullptr ? text : CFStringCreateCopy(kCFAllocatorDefault, CFSTR("Off"));
      }
      return nullptr;
    }
    case kLayoutRowEditText:
      return CFStringCreateCopy(kCFAllocatorDefault, row->control->stringValue());
    case kLayoutRowPopup: {
      auto* popup = dynamic_cast<NSPopUpButton*>(row->control);
      if (popup == nullptr) return nullptr;
      CFStringRef title = popup->titleOfSelectedItem();
      return title != nullptr ? CFStringCreateCopy(kCFAllocatorDefault, title) : nullptr;
    }
    default:
      return nullptr;
  }
}

// The value a control holds (caller releases): "True"/"False" for a check box (null when mixed,
// and after logging for any other state), an edit text's text, a copy of the selected pop-up
// item's choice keyword. Null for other kinds.
CFStringRef getPPDValueFromControl(LayoutTableRow* row) {
  if (row == nullptr || row->control == nullptr) return nullptr;
  switch (row->kind) {
    case kLayoutRowCheckBox: {
      auto* button = dynamic_cast<NSButton*>(row->control);
      if (button == nullptr) return nullptr;
      NSInteger state = button->state();
      if (state == kCheckBoxOff) return CFStringCreateCopy(kCFAllocatorDefault, kValueFalse);
      if (state == kCheckBoxOn) return CFStringCreateCopy(kCFAllocatorDefault, kValueTrue);
      if (state != kCheckBoxMixed) NSLog(CFSTR("Error!(%d)"), static_cast<int>(state));
      return nullptr;
    }
    case kLayoutRowEditText:
      return CFStringCreateCopy(kCFAllocatorDefault, row->control->stringValue());
    case kLayoutRowPopup: {
      auto* popup = dynamic_cast<NSPopUpButton*>(row->control);
      NSMenuItem* item = popup != nullptr ? popup->selectedItem() : nullptr;
      NSObject* keyword = item != nullptr ? item->representedObject() : nullptr;
      if (keyword == nullptr || CFGetTypeID(keyword) != CFStringGetTypeID()) return nullptr;
      return CFStringCreateCopy(kCFAllocatorDefault, static_cast<CFStringRef>(keyword));
    }
    default:
      return nullptr;
  }
}

// The key of every visible row that is not a label, in row order; a new array the caller
// releases (empty for a null table), or null when none can be made.
CFMutableArrayRef CustomSupportedPPDOptionKeys(LayoutTableRow* table) {
  CFMutableArrayRef keys = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  if (keys == nullptr || table == nullptr) return keys;
  for (LayoutTableRow* row = table; row->kind != kLayoutRowEnd; ++row) {
    if (row->kind == kLayoutRowStaticText || row->key == nullptr) continue;
    if (wq::binding::isRowHidden(*row)) continue;
    CFArrayAppendValue(keys, row->key);
  }
  return keys;
}

// Index of the first row whose control is `control`; -1 when none or an argument is null.
SInt32 searchTableIndex(LayoutTableRow* table, const NSObject* control) {
  if (table == nullptr || control == nullptr) return -1;
  for (SInt32 i = 0; table[i].kind != kLayoutRowEnd; ++i)
    if (table[i].control == control) return i;
  return -1;
}

// Releases every row's value, then the table (made with new[]).
void freeLayoutTable(LayoutTableRow* table) {
  if (table == nullptr) return;
  for (LayoutTableRow* row = table; row->kind != kLayoutRowEnd; ++row) {
    CFRelease(row->value);
    row->value = nullptr;
  }
  delete[] table;
}
