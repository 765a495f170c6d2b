// The model dictionary of the pane's print queue, kept in the print settings under the
// settings key and the queue identifier, and made on demand.
#include "platform/log.h"
#include "ppd/session_context.h"

namespace {

// An empty mutable dictionary whose keys and values are retained; caller releases.
CFMutableDictionaryRef CreateEmptyDictionary() {
  return CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                   &kCFTypeDictionaryValueCallBacks);
}

}  // namespace

// The mutable model dictionary of the queue the pane was initialised for. It is lent: it
// belongs to the print settings, and changes to it are changes to them. Missing containers are
// created empty. Null (after a log line) without print settings, settings key or queue.
CFMutableDictionaryRef PDECoreGetModelDictionary(PDESessionRecord* session) {
  PDECoreContext* context = PDECoreGetContextArgument(session);
  CFStringRef outerKey = context == nullptr ? nullptr : context->ppdProductName;
  CFStringRef queueKey = context == nullptr ? nullptr : context->printQueueName;

  PMPrintSettings settings = nullptr;
  OSStatus status = QVGetPrintSettings(session, &settings);
  CFTypeRef stored = nullptr;
  if (status == noErr && outerKey != nullptr) {
    // One lookup of each container when it is there, as it is on every call but the first.
    if (QVPrintSettingsGetCFDictionary(settings, outerKey, &stored) != noErr || stored == nullptr) {
      CFMutableDictionaryRef created = CreateEmptyDictionary();
      if (created != nullptr) {
        QVPrintSettingsSetItem(settings, outerKey, created, false);
        CFRelease(created);
      }
      QVPrintSettingsGetCFDictionary(settings, outerKey, &stored);
    }
  } else {
    NSLog(CFSTR("PDECoreGetModelDictionary error1:%d"), static_cast<int>(status));
  }

  if (CFGetTypeID(stored) != CFDictionaryGetTypeID() || queueKey == nullptr) {
    NSLog(CFSTR("PDECoreGetModelDictionary error3"));
    return nullptr;
  }
  // The print settings hand back the very dictionary they keep, which was stored mutable.
  auto outer = const_cast<CFMutableDictionaryRef>(reinterpret_cast<CFDictionaryRef>(stored));
  CFTypeRef model = CFDictionaryGetValue(outer, queueKey);
  if (model == nullptr) {
    CFMutableDictionaryRef created = CreateEmptyDictionary();
    if (created != nullptr) {
      CFDictionarySetValue(outer, queueKey, created);
      CFRelease(created);
    }
    model = CFDictionaryGetValue(outer, queueKey);
  }
  if (CFGetTypeID(model) != CFDictionaryGetTypeID()) return nullptr;
  return const_cast<CFMutableDictionaryRef>(reinterpret_cast<CFDictionaryRef>(model));
}
