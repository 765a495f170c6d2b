// Layout table set-up from the PPD: label and check-box titles from the bundle's strings, pop-up
// items from the PPD option's choices, and hiding of every control whose option the PPD lacks.
#include <cstring>

#include "binding/binding_compat.h"
#include "binding/binding_internal.h"
#include "binding/layout_table.h"
#include "platform/bundle.h"
#include "platform/log.h"

namespace {

// Localised title of `key` from the bundle known under `bundleIdentifier`; lent, or null.
CFStringRef copyLocalisedTitle(CFStringRef bundleIdentifier, CFStringRef key) {
  NSBundle* bundle = NSBundle::bundleWithIdentifier(bundleIdentifier);
  if (bundle == nullptr || key == nullptr) return nullptr;
  return bundle->localizedStringForKey(key, nullptr, nullptr);
}

// A control whose option the PPD lacks takes no part in the pane: it is disabled and hidden.
void retireControl(NSControl* control) {
  control->setEnabled(false);
  control->setHidden(true);
}

}  // namespace

// Sets up every row up to the end marker from the PPD, by kind.
//   ppd: the pane's PPD (may be null: every keyed control is then hidden)
//   table: the layout table; bundleIdentifier: the pane kind, for localised titles
void initializeUI(ppd_file_t* ppd, LayoutTableRow* table, CFStringRef bundleIdentifier) {
  if (table == nullptr) return;
  for (LayoutTableRow* row = table; row->kind != kLayoutRowEnd; ++row) {
    switch (row->kind) {
      case kLayoutRowStaticText:
        initializeStaticText(row, bundleIdentifier, ppd);
        break;
      case kLayoutRowPopup:
        initializePopup(ppd, row);
        break;
      case kLayoutRowCheckBox:
        initializeCheckBox(row, bundleIdentifier, ppd);
        break;
      case kLayoutRowEditText:
        initializeEditText(nullptr, row);
        break;
      default:
        break;
    }
  }
}

// A label: hidden when the PPD lacks its control's option or no localised title exists;
// otherwise shows the title, with ":" appended when the row's `extra` is set. Labels are only
// ever hidden here, never disabled.
void initializeStaticText(LayoutTableRow* row, CFStringRef bundleIdentifier, ppd_file_t* ppd) {
  if (row == nullptr || row->control == nullptr) return;
  char keyword[kLayoutKeywordBufferSize];
  if (row->key == nullptr ||
      !CFStringGetCString(row->key, keyword, sizeof keyword, kCFStringEncodingUTF8) ||
      ppdFindOption(ppd, keyword) == nullptr) {
    row->control->setHidden(true);
    return;
  }
  CFStringRef title = copyLocalisedTitle(bundleIdentifier, row->key);
  if (title == nullptr) {
    row->control->setHidden(true);
    return;
  }
  if (row->extra != 0) {
    CFMutableStringRef withColon = CFStringCreateMutableCopy(kCFAllocatorDefault, 0, title);
    CFStringAppend(withColon, CFSTR(":"));
    row->control->setStringValue(withColon);
    CFRelease(withColon);
  } else {
    row->control->setStringValue(title);
  }
}

// A check box: disabled and hidden when the PPD lacks the option or (with a key) its localised
// title is missing; otherwise titled from the bundle. Without a key the nib's title stays.
void initializeCheckBox(LayoutTableRow* row, CFStringRef bundleIdentifier, ppd_file_t* ppd) {
  if (row == nullptr || row->control == nullptr) return;
  if (row->keyword == nullptr || ppdFindOption(ppd, row->keyword) == nullptr) {
    retireControl(row->control);
    return;
  }
  if (row->key == nullptr) return;
  CFStringRef title = copyLocalisedTitle(bundleIdentifier, row->key);
  auto* button = dynamic_cast<NSButton*>(row->control);
  if (title == nullptr) {
    retireControl(row->control);
  } else if (button != nullptr) {
    button->setTitle(title);
  }
}

// A pop-up: refilled with one item per PPD choice, in PPD order, titled with the choice's text
// and carrying its choice keyword as represented object (item i stands for choice i). Emptied,
// disabled and hidden when the PPD lacks the option. A row without a keyword keeps the nib's
// items.
void initializePopup(ppd_file_t* ppd, LayoutTableRow* row) {
  if (row == nullptr || row->keyword == nullptr) return;
  auto* popup = dynamic_cast<NSPopUpButton*>(row->control);
  if (popup == nullptr) return;
  popup->removeAllItems();
  ppd_option_t* option = ppdFindOption(ppd, row->keyword);
  if (option == nullptr) {
    retireControl(popup);
    return;
  }
  for (int i = 0; i < option->num_choices; ++i) {
    const ppd_choice_t& choice = option->choices[i];
    CFStringRef title = wq::binding::createChoiceText(choice.text);
    popup->addItemWithTitle(title);
    CFRelease(title);
    CFStringRef keyword =
        CFStringCreateWithCString(kCFAllocatorDefault, choice.choice, kCFStringEncodingASCII);
    NSMenuItem* item = popup->itemAtIndex(i);
    if (item != nullptr)
      item->setRepresentedObject(const_cast<NSObject*>(static_cast<CFTypeRef>(keyword)));
    CFRelease(keyword);
  }
}

// An edit text starts empty. The first argument is not used.
void initializeEditText(void* /*ignored*/, LayoutTableRow* row) {
  if (row == nullptr || row->control == nullptr) return;
  row->control->setStringValue(CFSTR(""));
}

// Radio buttons need no set-up.
void initializeRadioButton() {}

// The PPD's model name needs no check.
void checkPPDModelName() {}
