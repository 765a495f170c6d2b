// The print dialog's session and its pane protocol calls.
#include "dialog_session.h"

#include <algorithm>

#include "platform/bundle.h"
#include "platform/log.h"
#include "platform/notifications.h"

namespace wqhost {

// Holds what the panes work on and drives them through their protocol: one callback object, one
// PPD and one list of panes, let go together in the destructor. The PPD and the queue are to be
// set before loadPanes(), which hands the callback object to each plug-in when it asks for panes.
// The later calls work on that same list, and shown_ remembers which pane has to be told to hide.
DialogSession::DialogSession() : host_(new WQHostCallback()) {}

// The pane on show is asked to hide while its panel is still held. The callback object loses its
// PPD pointer before the PPD is closed, so that another holder of that object does not find a
// closed PPD there.
DialogSession::~DialogSession() {
  if (shown_ >= 0) panes_[static_cast<size_t>(shown_)].panel->shouldHide();
  for (LoadedPane& pane : panes_) pane.panel->release();
  panes_.clear();
  for (NSObject* plugIn : plugIns_) plugIn->release();
  plugIns_.clear();
  host_->setPPD(nullptr);
  host_->release();
  if (ppd_ != nullptr) ppdClose(ppd_);
}

void DialogSession::adoptPPD(ppd_file_t* ppd) {
  // Adopting the same PPD again must not close it, as the pointer is used right after.
  if (ppd_ != nullptr && ppd_ != ppd) ppdClose(ppd_);
  ppd_ = ppd;
  host_->setPPD(ppd);
}

bool DialogSession::setQueue(const std::string& queue, std::string* error) {
  CFStringRef name = WQStringCreateWithUTF8(queue);
  if (name == nullptr) {
    *error = "the queue name is not valid UTF-8 text";
    return false;
  }
  host_->setCurrentPrinter(name);
  CFRelease(name);
  // Stored only after the conversion, so a refused name leaves the current printer and queue_ as
  // they were.
  queue_ = queue;
  return true;
}

// Does nothing without a PPD, so adoptPPD() has to come first.
void DialogSession::setDefaultPaper() {
  if (ppd_ == nullptr) return;
  ppd_size_t* size = ppdPageSize(ppd_, nullptr);
  if (size == nullptr) return;
  CFStringRef name = CFStringCreateWithCString(nullptr, size->name, kCFStringEncodingUTF8);
  if (name == nullptr) return;
  PMPaper paper = nullptr;
  if (PMPaperCreate(name, size->width, size->length, &paper) == kPMNoError && paper != nullptr) {
    WQPageFormatSetPaper(host_->pageFormat(), paper);
    PMRelease(paper);
  }
  CFRelease(name);
}

void DialogSession::loadPanes(const std::vector<std::string>& bundlePaths,
                              std::vector<std::string>* warnings) {
  for (const std::string& path : bundlePaths) {
    NSBundle* bundle = NSBundle::bundleWithPath(path);
    if (bundle == nullptr) {
      warnings->push_back("cannot load the pane bundle \"" + path + "\" (see the log)");
      continue;
    }
    NSClassFactory factory = bundle->principalClass();
    NSObject* object = factory != nullptr ? factory() : nullptr;
    auto* plugIn = dynamic_cast<PDEPlugIn*>(object);
    // The factory's object counts as one reference: an object of another class is released here,
    // while a plug-in goes to plugIns_ and stays until the destructor, even if it makes no pane.
    if (plugIn == nullptr) {
      if (object != nullptr) object->release();
      warnings->push_back("the principal class of \"" + path + "\" is not a pane plug-in");
      continue;
    }
    plugIns_.push_back(plugIn);
    plugIn->initWithBundle(bundle);
    CFArrayRef made = plugIn->PDEPanelsForType(CFSTR(kPMPrinterModulePDEType), host_);
    if (made == nullptr || CFArrayGetCount(made) == 0) {
      warnings->push_back("\"" + path + "\" made no pane for this printer");
      if (made != nullptr) CFRelease(made);
      continue;
    }
    for (CFIndex i = 0; i < CFArrayGetCount(made); ++i) {
      auto* panel = dynamic_cast<PDEPanel*>(const_cast<NSObject*>(CFArrayGetValueAtIndex(made, i)));
      if (panel == nullptr) continue;
      panel->retain();
      LoadedPane pane;
      pane.panel = panel;
      pane.bundlePath = path;
      pane.title = WQStringToUTF8(panel->panelName());
      pane.kind = WQStringToUTF8(panel->panelKind());
      pane.view = panel->panelView();
      panes_.push_back(pane);
    }
    // The array was the panes' only owner; the dialog's references now keep them.
    CFRelease(made);
  }
}

// An index past the end is ignored. With pane 0 on show, bringUp(2) hides 0, sets shown_ to 2 and
// tells pane 2; a second bringUp(2) hides nothing.
void DialogSession::bringUp(size_t index) {
  if (index >= panes_.size()) return;
  if (shown_ >= 0 && static_cast<size_t>(shown_) != index)
    panes_[static_cast<size_t>(shown_)].panel->shouldHide();
  shown_ = static_cast<long>(index);
  panes_[index].panel->willShow();
}

void DialogSession::printAll() {
  for (LoadedPane& pane : panes_) pane.panel->shouldPrint();
}

void DialogSession::saveAll() {
  for (LoadedPane& pane : panes_) {
    NSError* error = nullptr;
    pane.panel->saveValuesAndReturnError(&error);
  }
}

void DialogSession::restoreAll() {
  for (LoadedPane& pane : panes_) {
    NSError* error = nullptr;
    pane.panel->restoreValuesAndReturnError(&error);
  }
}

// The PPD is marked before the panes are told, so a pane that looks the option up there while
// being told finds the new choice.
int DialogSession::reportChanged(const std::string& key, const std::string& choice) {
  if (ppd_ != nullptr) ppdMarkOption(ppd_, key.c_str(), choice.c_str());
  CFStringRef option = WQStringCreateWithUTF8(key);
  CFStringRef value = WQStringCreateWithUTF8(choice);
  int told = 0;
  if (option != nullptr && value != nullptr) {
    for (LoadedPane& pane : panes_) {
      const std::vector<std::string> keys = supportedKeys(pane.panel);
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) continue;
      pane.panel->PPDOptionKeyValueDidChange(option, value);
      ++told;
    }
  }
  if (option != nullptr) CFRelease(option);
  if (value != nullptr) CFRelease(value);
  return told;
}

void DialogSession::post(const char* name) {
  CFStringRef notification = WQStringCreateWithUTF8(name);
  NSNotificationCenter::defaultCenter()->postNotificationName(notification, nullptr);
  CFRelease(notification);
}

// Entries that are not strings are left out, and a pane that returns no array counts as supporting
// no keys.
std::vector<std::string> supportedKeys(PDEPanel* panel) {
  std::vector<std::string> keys;
  CFArrayRef array = panel->supportedPPDOptionKeys();
  if (array == nullptr) return keys;
  for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
    CFTypeRef value = CFArrayGetValueAtIndex(array, i);
    if (CFGetTypeID(value) == CFStringGetTypeID())
      keys.push_back(WQStringToUTF8(static_cast<CFStringRef>(value)));
  }
  CFRelease(array);
  return keys;
}

}  // namespace wqhost
