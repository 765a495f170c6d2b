// The print dialog's session and its pane protocol calls.
#include "dialog_session.h"

#include <algorithm>

#include "platform/bundle.h"
#include "platform/log.h"
#include "platform/notifications.h"

namespace wqdialog {

using wq::OwnedRef;

DialogSession::DialogSession() : host_(new WQHostCallback()) {}

// The explicit order matters: host_ is declared before ownedPPD_, so plain member destruction
// would close the PPD while the callback object still pointed to it. The panes go first because
// shouldHide and their release run pane code, which may use both.
DialogSession::~DialogSession() {
  closePanes();
  host_->setPPD(nullptr);
  host_.reset();
  ownedPPD_.reset();
}

// Can be called again at any time: the first call leaves shown_ at -1 and both vectors empty, so a
// second one, such as the destructor's after an explicit close, does nothing. shown_ has to be
// reset along with panes_, or it would index a pane that is gone.
void DialogSession::closePanes() {
  if (shown_ >= 0) panes_[static_cast<size_t>(shown_)].panel->shouldHide();
  shown_ = -1;
  panes_.clear();
  plugIns_.clear();
}

void DialogSession::setPPD(ppd_file_t* ppd, OwnedPPD owned) {
  // The callback object lets go of the old PPD before it can be closed.
  host_->setPPD(ppd);
  ppd_ = ppd;
  // Closes a PPD adopted earlier; with an empty `owned`, as from sharePPD, the session is left
  // owning none.
  ownedPPD_ = std::move(owned);
}

void DialogSession::adoptPPD(OwnedPPD ppd) {
  // Taken before the move, which leaves `ppd` empty.
  ppd_file_t* lent = ppd.get();
  setPPD(lent, std::move(ppd));
}

void DialogSession::sharePPD(ppd_file_t* ppd) {
  setPPD(ppd, OwnedPPD());
}

bool DialogSession::setQueue(const std::string& queue, std::string* error) {
  OwnedRef<CFStringRef> name(WQStringCreateWithUTF8(queue));
  if (name == nullptr) {
    *error = "the queue name is not valid UTF-8 text";
    return false;
  }
  host_->setCurrentPrinter(name);
  queue_ = queue;
  return true;
}

void DialogSession::clearQueue() {
  host_->setCurrentPrinter(nullptr);
  queue_.clear();
}

void DialogSession::setDefaultPaper() {
  if (ppd_ == nullptr) return;
  // A null name makes CUPS answer the size currently marked, so the PPD's defaults have to be
  // marked beforehand. When no size is marked the page format keeps its paper.
  ppd_size_t* size = ppdPageSize(ppd_, nullptr);
  if (size == nullptr) return;
  OwnedRef<CFStringRef> name(CFStringCreateWithCString(nullptr, size->name, kCFStringEncodingUTF8));
  if (name == nullptr) return;
  OwnedRef<PMPaper> paper;
  if (PMPaperCreate(name, size->width, size->length, paper.out()) == kPMNoError && paper)
    WQPageFormatSetPaper(host_->pageFormat(), paper);
}

void DialogSession::setPrintSettings(CFDictionaryRef dictionary) {
  WQPrintSettingsSetDictionary(settings(), dictionary);
}

CFMutableDictionaryRef DialogSession::printSettingsDictionary() const {
  return WQPrintSettingsGetDictionary(settings());
}

void DialogSession::loadPanes(const std::vector<std::string>& bundlePaths,
                              std::vector<std::string>* warnings) {
  for (const std::string& path : bundlePaths) loadBundle(path, warnings);
}

size_t DialogSession::loadBundle(const std::string& path, std::vector<std::string>* warnings) {
  NSBundle* bundle = NSBundle::bundleWithPath(path);
  if (bundle == nullptr) {
    warnings->push_back("cannot load the pane bundle \"" + path + "\" (see the log)");
    return 0;
  }
  return makePanes(bundle, path, warnings);
}

size_t DialogSession::loadBundle(NSBundle* bundle, std::vector<std::string>* warnings) {
  return makePanes(bundle, bundle->bundlePath(), warnings);
}

// Shared by both loadBundle overloads. The plug-in object is stored before it is asked for panes,
// so it stays in plugIns_ until closePanes even when it makes none.
size_t DialogSession::makePanes(NSBundle* bundle, const std::string& path,
                                std::vector<std::string>* warnings) {
  OwnedRef<PDEPlugIn*> made = makePlugIn(bundle);
  if (!made) {
    warnings->push_back("the principal class of \"" + path + "\" is not a pane plug-in");
    return 0;
  }
  // The plain pointer is needed because `made` is empty once moved into plugIns_.
  PDEPlugIn* plugIn = made.get();
  plugIns_.push_back(std::move(made));
  OwnedRef<CFArrayRef> array(plugIn->PDEPanelsForType(CFSTR(kPMPrinterModulePDEType), host()));
  if (array == nullptr || CFArrayGetCount(array) == 0) {
    warnings->push_back("\"" + path + "\" made no pane for this printer");
    return 0;
  }
  size_t added = 0;
  for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
    auto* panel = dynamic_cast<PDEPanel*>(const_cast<NSObject*>(CFArrayGetValueAtIndex(array, i)));
    // An array element that is not a pane is skipped and not counted in the result.
    if (panel == nullptr) continue;
    LoadedPane pane;
    pane.panel = wq::retained(panel);
    pane.bundlePath = path;
    pane.title = WQStringToUTF8(panel->panelName());
    pane.kind = WQStringToUTF8(panel->panelKind());
    pane.view = panel->panelView();
    panes_.push_back(std::move(pane));
    ++added;
  }
  // The array was the panes' only owner; the dialog's references keep them once it goes.
  return added;
}

// The bounds check comes first, so a bad index neither hides the current pane nor changes shown_.
// shown_ is set before willShow, so shownPane() already names the new pane while that call runs.
void DialogSession::bringUp(size_t index) {
  if (index >= panes_.size()) return;
  // The sign is tested before the cast, since -1 as a size_t would be a huge index.
  if (shown_ >= 0 && static_cast<size_t>(shown_) != index)
    panes_[static_cast<size_t>(shown_)].panel->shouldHide();
  shown_ = static_cast<long>(index);
  panes_[index].panel->willShow();
}

// Leaves the last pane shown; each earlier one has had its shouldHide by then.
void DialogSession::bringUpEach() {
  for (size_t i = 0; i < panes_.size(); ++i) bringUp(i);
}

void DialogSession::printAll() {
  for (LoadedPane& pane : panes_) pane.panel->shouldPrint();
}

void DialogSession::saveAll() {
  for (LoadedPane& pane : panes_) {
    NSError* error = nullptr;
    // The result is not looked at, so a pane that fails to save does not keep the later ones from
    // being asked.
    pane.panel->saveValuesAndReturnError(&error);
  }
}

void DialogSession::restoreAll() {
  for (LoadedPane& pane : panes_) {
    NSError* error = nullptr;
    pane.panel->restoreValuesAndReturnError(&error);
  }
}

// The PPD is marked before any pane is told, so a pane that reads the marks in its handler finds
// the new choice. The mark is attempted even when the key or choice is not valid UTF-8; then no
// pane is told and the answer is 0.
int DialogSession::reportChanged(const std::string& key, const std::string& choice) {
  if (ppd_ != nullptr) ppdMarkOption(ppd_, key.c_str(), choice.c_str());
  OwnedRef<CFStringRef> option(WQStringCreateWithUTF8(key));
  OwnedRef<CFStringRef> value(WQStringCreateWithUTF8(choice));
  if (option == nullptr || value == nullptr) return 0;
  int told = 0;
  for (LoadedPane& pane : panes_) {
    const std::vector<std::string> keys = supportedKeys(pane.panel);
    // Keys are compared exactly, case included.
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) continue;
    pane.panel->PPDOptionKeyValueDidChange(option, value);
    ++told;
  }
  return told;
}

// Posted with no sender, so it reaches observers that registered for this name from any sender.
void DialogSession::post(const char* name) {
  OwnedRef<CFStringRef> notification(WQStringCreateWithUTF8(name));
  NSNotificationCenter::defaultCenter()->postNotificationName(notification, nullptr);
}

OwnedRef<PDEPlugIn*> makePlugIn(NSBundle* bundle) {
  NSClassFactory factory = bundle != nullptr ? bundle->principalClass() : nullptr;
  OwnedRef<NSObject*> object(factory != nullptr ? factory() : nullptr);
  // Checked while `object` still owns the instance, so one of the wrong class is released on
  // return. A null bundle or factory ends here as well, since casting null gives null.
  if (dynamic_cast<PDEPlugIn*>(object.get()) == nullptr) return {};
  // release() hands the single reference over to `plugIn` without changing the count.
  OwnedRef<PDEPlugIn*> plugIn(dynamic_cast<PDEPlugIn*>(object.release()));
  plugIn->initWithBundle(bundle);
  return plugIn;
}

// The array is owned here and released on return, so the keys are copied out. A null array gives
// an empty list, and elements that are not strings are passed over.
std::vector<std::string> supportedKeys(PDEPanel* panel) {
  std::vector<std::string> keys;
  OwnedRef<CFArrayRef> array(panel->supportedPPDOptionKeys());
  if (array == nullptr) return keys;
  for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
    CFTypeRef value = CFArrayGetValueAtIndex(array, i);
    if (CFGetTypeID(value) == CFStringGetTypeID())
      keys.push_back(WQStringToUTF8(static_cast<CFStringRef>(value)));
  }
  return keys;
}

}  // namespace wqdialog
