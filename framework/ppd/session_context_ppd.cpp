// The dialog's PPD as the print session hands it over, and the duplex choice taken from the
// print settings.
#include <cstring>

#include "foundation/trace.h"
#include "ppd/session_context.h"

namespace {

// Status for session data that holds no usable PPD address.
constexpr OSStatus kNoPPDReferenceErr = -1;

// PPD choice keywords for the printing core's duplex modes 1, 2 and 3.
const char* DuplexChoiceForMode(SInt32 mode) {
  switch (mode) {
    case 1:
      return "None";
    case 2:
      return "DuplexNoTumble";
    case 3:
      return "DuplexTumble";
    default:
      return nullptr;
  }
}

}  // namespace

// The parsed PPD of the print session's current printer (lent; the host owns it).
//   session  the session record
//   ppd      receives the reference, or null; may itself be null
// Returns the status of the session-data lookup, or -1 when the data found there is not a data
// object at least one address long (then no reference is read out of it).
OSStatus GetPPDReference(PDESessionRecord* session, ppd_file_t** ppd) {
  static const CFStringRef kKey = CFSTR(kPMPPDReferenceKey);  // made once: asked for often
  CFTypeRef data = nullptr;
  OSStatus status = PMSessionGetDataFromSession(QVGetPMPrintSession(session), kKey, &data);
  ppd_file_t* reference = nullptr;
  if (status == noErr && data != nullptr) {
    auto bytes = reinterpret_cast<CFDataRef>(data);
    if (CFGetTypeID(data) == CFDataGetTypeID() &&
        CFDataGetLength(bytes) >= static_cast<CFIndex>(sizeof reference)) {
      std::memcpy(&reference, CFDataGetBytePtr(bytes), sizeof reference);
    } else {
      status = kNoPPDReferenceErr;
    }
  }
  if (ppd != nullptr) *ppd = reference;
  return status;
}

// Nothing to do: the reference is lent by the host. Kept so that callers say when they are done.
void FreePPDReference(ppd_file_t* /*ppd*/) {}

// Points option->curIndex at the choice that the print settings' duplex mode names.
//   option   a record filled by SetupPPDUIOption for `keyword`
//   ppd      the PPD
//   keyword  the duplex option's keyword
//   session  the session record, for the print settings
// True when the mode names a choice of the option; false (curIndex untouched) otherwise.
Boolean SetupPPDUIOption_Duplex(PPDUIOption* option, ppd_file_t* ppd, const char* keyword,
                                PDESessionRecord* session) {
  if (option == nullptr || ppd == nullptr || keyword == nullptr) return false;
  ppd_option_t* source = ppdFindOption(ppd, keyword);
  if (source == nullptr || source->num_choices <= 0) return false;
  PMPrintSettings settings = nullptr;
  if (QVGetPrintSettings(session, &settings) != noErr || settings == nullptr) return false;
  CFTypeRef value = nullptr;
  if (PMPrintSettingsGetValue(settings, CFSTR(kPMDuplexingKey), &value) != noErr ||
      value == nullptr) {
    return false;
  }
  SInt32 mode = 0;
  if (CFGetTypeID(value) == CFNumberGetTypeID()) {
    CFNumberGetValue(reinterpret_cast<CFNumberRef>(value), kCFNumberSInt32Type, &mode);
  }
  const char* name = DuplexChoiceForMode(mode);
  if (name == nullptr) return false;
  Boolean found = false;
  for (int i = 0; i < source->num_choices && i < option->numChoices; ++i) {
    if (std::strcmp(source->choices[i].choice, name) == 0) {
      option->curIndex = static_cast<SInt16>(i);
      found = true;
    }
  }
  return found;
}
