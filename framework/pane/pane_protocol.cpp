// The pane protocol the print dialog drives: view, title, kind, supported keys, show, hide,
// print, restore, save, summary and options changed outside the pane.
#include "binding/layout_table.h"
#include "binding/settings_store.h"
#include "pane/pane_template.h"
#include "platform/log.h"

namespace {

// Summary key under which the titles are listed in display order.
const CFStringRef kSummaryDisplayOrderKey = CFSTR("Summary Display Order");
// Strings key of the pane title.
const CFStringRef kPaneTitleKey = CFSTR("PDETitle");

}  // namespace

PMPrintSettings WQPaneTemplate::currentPrintSettings() const {
  return pdePluginCallbackObject != nullptr ? pdePluginCallbackObject->printSettings() : nullptr;
}

PMPrintSession WQPaneTemplate::currentPrintSession() const {
  return pdePluginCallbackObject != nullptr ? pdePluginCallbackObject->printSession() : nullptr;
}

void WQPaneTemplate::logMessage(const std::string& message) const {
  NSLog(CFSTR("%s"), message.c_str());
}

// The pane's view, loading the nib (and building the tables) when it is not there yet.
NSView* WQPaneTemplate::panelView() {
  if (pdeView == nullptr && loadPaneNib() && layoutTable_ == nullptr) ControlTable();
  return pdeView;
}

// The localised title, looked up once and kept.
CFStringRef WQPaneTemplate::panelName() {
  if (thePDEName == nullptr && pluginBundle != nullptr) {
    CFStringRef title = pluginBundle->localizedStringForKey(kPaneTitleKey, nullptr, nullptr);
    thePDEName = static_cast<CFStringRef>(CFRetain(title));
  }
  return thePDEName;
}

CFStringRef WQPaneTemplate::panelKind() {
  return WQMakeConstantString(params_.kind);
}

CFArrayRef WQPaneTemplate::supportedPPDOptionKeys() {
  return CustomSupportedPPDOptionKeys(layoutTable_);
}

void WQPaneTemplate::willShow() {
  updateUI();
}

bool WQPaneTemplate::shouldHide() {
  return true;
}

// The user prints: the queue's values go to the top level of the print settings.
bool WQPaneTemplate::shouldPrint() {
  ticketCopyToRoot(currentPrintSettings(), currentPrintSession());
  return true;
}

// An option this pane lists was changed outside it: store the choice (a null choice removes
// the entry) and refresh.
void WQPaneTemplate::PPDOptionKeyValueDidChange(CFStringRef option, CFStringRef choice) {
  CFMutableDictionaryRef model =
      ticketGetModelDictionary(currentPrintSettings(), currentPrintSession());
  if (model != nullptr && option != nullptr) {
    if (choice != nullptr)
      CFDictionarySetValue(model, option, choice);
    else
      CFDictionaryRemoveValue(model, option);
  }
  updateUI();
}

// Print settings restored (a preset): defaults, stored values, write-back, constraints, refresh.
bool WQPaneTemplate::restoreValuesAndReturnError(NSError** /*error*/) {
  setDefaults(ppd, layoutTable_);
  if (layoutTable_ != nullptr)
    getPPDSettingsFromPrintSettings();
  else
    logMessage(names_.restoreMessage);
  writePPDSettingsToPrintSettings();
  UpdateCST();
  updateUI();
  return true;
}

bool WQPaneTemplate::saveValuesAndReturnError(NSError** /*error*/) {
  writePPDSettingsToPrintSettings();
  return true;
}

// Title and shown text of every visible keyed control, in layout order, with that order under
// "Summary Display Order". A row without a title or a text is left out. Caller releases.
CFDictionaryRef WQPaneTemplate::summaryInfo() {
  CFMutableDictionaryRef result = CFDictionaryCreateMutable(
      kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  CFMutableArrayRef order = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  if (layoutTable_ == nullptr) {
    logMessage(names_.summaryMessage);
    CFRelease(order);
    return result;
  }
  for (LayoutTableRow* row = layoutTable_; row->kind != kLayoutRowEnd; ++row) {
    if (row->kind == kLayoutRowStaticText || row->key == nullptr) continue;
    if (row->control == nullptr || row->control->isHidden()) continue;
    CFStringRef title = pluginBundle != nullptr
                            ? pluginBundle->localizedStringForKey(row->key, nullptr, nullptr)
                            : nullptr;
    CFStringRef text = getLocalizeValueFromControl(row, ppd);
    if (title != nullptr && text != nullptr) {
      CFArrayAppendValue(order, title);
      CFDictionarySetValue(result, title, text);
    }
    CFRelease(text);
  }
  CFDictionarySetValue(result, kSummaryDisplayOrderKey, order);
  CFRelease(order);
  return result;
}

// The refresh every road ends in.
void WQPaneTemplate::updateUI() {
  UpdateCST();
  getPPDSettingsFromPrintSettings();
  if (layoutTable_ == nullptr) {
    logMessage(names_.updateUIMessage);
    return;
  }
  for (LayoutTableRow* row = layoutTable_; row->kind != kLayoutRowEnd; ++row) {
    if (row->value == nullptr || row->control == nullptr || row->control->isHidden()) continue;
    setPPDValueToControl(row, row->value);
  }
}

void WQPaneTemplate::updatePaperSize(NSObject* /*notification*/) {
  updateUI();
}

void WQPaneTemplate::DuplexUpdate(NSObject* /*notification*/) {
  updateUI();
}

void WQPaneTemplate::getPPDSettingsFromPrintSettings() {
  if (pdePluginCallbackObject == nullptr) return;
  ticketGetPrintSettings(layoutTable_, currentPrintSettings(), currentPrintSession());
}

void WQPaneTemplate::writePPDSettingsToPrintSettings() {
  if (pdePluginCallbackObject == nullptr) return;
  ticketWritePrintSettings(layoutTable_, currentPrintSettings(), currentPrintSession());
}
