// The per-queue settings store: the user's choices kept inside the print settings under
// "WQSeries" -> queue identifier -> PPD main keyword -> value, read into and written from the
// layout rows, and copied to the top level of the print settings when the user prints.
#include "binding/settings_store.h"

#include <vector>

#include "binding/binding_internal.h"
#include "foundation/settings_layout.h"
#include "platform/log.h"

namespace {

// Print-settings key of the root dictionary that holds every queue's model dictionary.
const CFStringRef kSettingsRootKey = CFSTR(kQVSettingsRootKey);

bool isDictionary(CFTypeRef value) {
  return value != nullptr && CFGetTypeID(value) == CFDictionaryGetTypeID();
}

// The root dictionary as the print settings hold it (lent), or null when absent.
CFTypeRef lookUpRoot(PMPrintSettings settings) {
  CFTypeRef root = nullptr;
  PMPrintSettingsGetValue(settings, kSettingsRootKey, &root);
  return root;
}

// Rows the store reads and writes: visible, keyed controls (labels never hold values).
bool isStoredRow(const LayoutTableRow& row) {
  return row.kind != kLayoutRowStaticText && row.keyword != nullptr &&
         !wq::binding::isRowHidden(row);
}

// A stored value that is not a string (damaged settings): no control can show it. The row keeps
// its value and the control says so in the log, as it does for any value it cannot show.
bool isUnusable(CFTypeRef stored) {
  return stored != nullptr && CFGetTypeID(stored) != CFStringGetTypeID();
}

void logUnusableValue(const LayoutTableRow& row) {
  if (row.kind == kLayoutRowCheckBox) NSLog(CFSTR("[CheckBox] Error!"));
  if (row.kind == kLayoutRowPopup) NSLog(CFSTR("[PopUp] index is Not Found"));
}

// The stored value of a row's keyword (lent), or null.
CFTypeRef storedValue(CFDictionaryRef model, const LayoutTableRow& row) {
  CFStringRef key =
      CFStringCreateWithCString(kCFAllocatorDefault, row.keyword, kCFStringEncodingASCII);
  if (key == nullptr) return nullptr;
  CFTypeRef stored = CFDictionaryGetValue(model, key);
  CFRelease(key);
  return stored;
}

CFMutableDictionaryRef createEmptyDictionary() {
  return CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                   &kCFTypeDictionaryValueCallBacks);
}

}  // namespace

// The identifier of the session's current printer (lent), or null when there is none.
CFStringRef ticketGetPrintQueueName(PMPrintSession session) {
  PMPrinter printer = nullptr;
  if (PMSessionGetCurrentPrinter(session, &printer) != kPMNoError || printer == nullptr)
    return nullptr;
  return PMPrinterGetID(printer);
}

// The current queue's model dictionary, creating the root and the queue's entry when missing.
// Nothing is cached: every call looks both up again. A stored root or queue entry that is not
// a dictionary (a damaged preset) counts as no model dictionary and is left untouched.
//   settings, session: the print dialog's current ones
CFMutableDictionaryRef ticketGetModelDictionary(PMPrintSettings settings, PMPrintSession session) {
  CFStringRef queue = ticketGetPrintQueueName(session);
  CFTypeRef root = lookUpRoot(settings);
  if (root == nullptr) {
    CFMutableDictionaryRef made = createEmptyDictionary();
    if (made != nullptr) {
      PMPrintSettingsSetValue(settings, kSettingsRootKey, made, false);
      CFRelease(made);
    }
    // Work on the object the print settings hand back: changes to it are changes to them.
    root = lookUpRoot(settings);
  }
  if (!isDictionary(root) || queue == nullptr) return nullptr;
  auto* rootDictionary = const_cast<CFMutableDictionaryRef>(static_cast<CFDictionaryRef>(root));
  if (!CFDictionaryContainsKey(rootDictionary, queue)) {
    CFMutableDictionaryRef made = createEmptyDictionary();
    if (made != nullptr) {
      CFDictionarySetValue(rootDictionary, queue, made);
      CFRelease(made);
    }
  }
  CFTypeRef model = CFDictionaryGetValue(rootDictionary, queue);
  if (!isDictionary(model)) return nullptr;
  return const_cast<CFMutableDictionaryRef>(static_cast<CFDictionaryRef>(model));
}

// Copies every entry with a string key to the top level of the print settings, in the
// dictionary's own order; values go across as they are.
void ticketCFDictionaryMapToTicket(PMPrintSettings settings, CFDictionaryRef dictionary) {
  if (dictionary == nullptr) return;
  CFIndex count = CFDictionaryGetCount(dictionary);
  std::vector<CFTypeRef> keys(count), values(count);
  CFDictionaryGetKeysAndValues(dictionary, keys.data(), values.data());
  for (CFIndex i = 0; i < count; ++i) {
    if (keys[i] == nullptr || CFGetTypeID(keys[i]) != CFStringGetTypeID()) continue;
    PMPrintSettingsSetValue(settings, static_cast<CFStringRef>(keys[i]), values[i], false);
  }
}

// At print time: the current queue's values at the top level of the print settings.
void ticketCopyToRoot(PMPrintSettings settings, PMPrintSession session) {
  CFMutableDictionaryRef model = ticketGetModelDictionary(settings, session);
  if (model != nullptr) ticketCFDictionaryMapToTicket(settings, model);
}

// Stored values into the rows: each visible keyed row whose keyword has a stored string takes
// a copy of it; other rows keep their value. A stored value that is not a string cannot be
// shown by any control: it is logged as the control would log it, and skipped.
void ticketGetPrintSettings(LayoutTableRow* table, PMPrintSettings settings,
                            PMPrintSession session) {
  CFMutableDictionaryRef model = ticketGetModelDictionary(settings, session);
  if (model == nullptr || table == nullptr) return;
  for (LayoutTableRow* row = table; row->kind != kLayoutRowEnd; ++row) {
    if (!isStoredRow(*row)) continue;
    CFTypeRef stored = storedValue(model, *row);
    if (isUnusable(stored)) logUnusableValue(*row);
    if (stored == nullptr || isUnusable(stored)) continue;
    CFStringRef copy = CFStringCreateCopy(kCFAllocatorDefault, static_cast<CFStringRef>(stored));
    CFRelease(row->value);
    row->value = copy;
  }
}

// The rows' values into the model dictionary: every visible keyed row with a value stores the
// value object itself under its keyword.
void ticketWritePrintSettings(LayoutTableRow* table, PMPrintSettings settings,
                              PMPrintSession session) {
  CFMutableDictionaryRef model = ticketGetModelDictionary(settings, session);
  if (model == nullptr || table == nullptr) return;
  for (LayoutTableRow* row = table; row->kind != kLayoutRowEnd; ++row) {
    if (!isStoredRow(*row) || row->value == nullptr) continue;
    // An unusable stored value stays as it is: replacing it with what the control shows would
    // lose it without the user touching the control.
    if (isUnusable(storedValue(model, *row))) continue;
    CFStringRef key =
        CFStringCreateWithCString(kCFAllocatorDefault, row->keyword, kCFStringEncodingASCII);
    if (key == nullptr) continue;
    CFDictionarySetValue(model, key, row->value);
    CFRelease(key);
  }
}
