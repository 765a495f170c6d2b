// Duplex and paper changes with their notifications.
#include "host_events.h"

namespace wqdialog {

using wq::OwnedRef;

void setDuplexMode(DialogSession& session, int mode) {
  const SInt32 value = mode;
  OwnedRef<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberSInt32Type, &value));
  PMPrintSettingsSetValue(session.settings(), CFSTR(kPMDuplexingKey), number, false);
  session.post(kNSPrintInfoDidChangeNotification);
}

bool setDestinationPaper(DialogSession& session, const std::string& paper, std::string* error) {
  ppd_file_t* ppd = session.ppd();
  ppd_size_t* size = ppd != nullptr ? ppdPageSize(ppd, paper.c_str()) : nullptr;
  // ppdPageSize also accepts custom sizes ("Custom.WxH"); only the PPD's named sizes are papers.
  if (size == nullptr || paper.rfind("Custom.", 0) == 0) {
    std::string sizes;
    for (int i = 0; ppd != nullptr && i < ppd->num_sizes; ++i)
      if (std::string(ppd->sizes[i].name) != "Custom")
        sizes += (sizes.empty() ? "" : ", ") + std::string(ppd->sizes[i].name);
    *error = "the printer has no paper \"" + paper +
             "\" (sizes: " + (sizes.empty() ? "none" : sizes) + ")";
    return false;
  }
  OwnedRef<CFStringRef> name(WQStringCreateWithUTF8(size->name));
  PMPrintSettingsSetValue(session.settings(), CFSTR(kPMDestinationPaperNameKey), name, false);
  OwnedRef<PMPaper> made;
  if (PMPaperCreate(name, size->width, size->length, made.out()) == kPMNoError && made)
    WQPageFormatSetPaper(session.host()->pageFormat(), made);
  // The paper is the PPD's PageSize too, so that the panes' constraints see it.
  ppdMarkOption(ppd, "PageSize", size->name);
  session.post(kPMPrintDestinationPaperDidChangeNotification);
  return true;
}

}  // namespace wqdialog
