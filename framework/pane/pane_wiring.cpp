// The pane's control and constraint wiring: the constraint pass that begins every refresh, the
// action through which a user's change is stored, and the selectors and outlets through which
// the nib, the notification centre and the dialog reach every pane.
#include "constraints/constraint_causes.h"
#include "constraints/constraint_engine.h"
#include "controls/control_data.h"
#include "controls/control_table.h"
#include "controls/control_ticket.h"
#include "pane/pane_template.h"
#include "platform/dispatch.h"

namespace {

// What the pane answers besides its action, whose name is per pane.
constexpr wq::SelectorEntry<WQPaneTemplate> kPaneSelectors[] = {
    {"updatePaperSize:", &WQPaneTemplate::updatePaperSize},
    {"DuplexUpdate:", &WQPaneTemplate::DuplexUpdate},
    {kWQConstraintCausesSelector, &WQPaneTemplate::constraintCauses},
};

}  // namespace

// Enables everything, then disables what the current choices rule out. A pane whose local
// constraint list was never made skips the pass.
void WQPaneTemplate::UpdateCST() {
  if (mPPDCstTable == nullptr) return;
  mEnableALL();
  UpdateUIConstraintsPPDArgument(mPPDCstTable, mPPDCstTableCount, keyTable_.rows(),
                                 keyTable_.count(), mCTLtableRef, mQVSession);
}

// Every control and every pop-up menu item enabled again (items count from 1). Controls that
// the PPD set-up hid stay as it left them: a control of an option the PPD lacks remains
// disabled for the pane's life, rather than coming back enabled on the first refresh.
void WQPaneTemplate::mEnableALL() {
  if (mCTLtableRef == nullptr) return;
  const SInt16 count = PDEControlDataTblGetCount(mCTLtableRef);
  for (SInt32 i = 0; i < count; ++i) {
    PDEControlData* record = PDEControlDataGetByIndex(mCTLtableRef, i);
    if (record == nullptr || PDEControlDataIsHidden(record)) continue;
    PDEControlDataSetEnabled(record, true);
    if (PDEControlDataKind(record) != kPDEControlPopupButton) continue;
    const SInt32 items = PDEControlDataItemGetCount(record);
    for (SInt32 item = 1; item <= items; ++item) PDEControlDataItemSetEnabled(record, item, true);
  }
}

// One user action: the sender's new state is stored as its PPD choice, then the pane refreshes
// so that every control shows what is stored.
void WQPaneTemplate::paneAction(NSObject* sender) {
  const SInt32 id = CTblGetID(mCTLtableRef, sender);
  PDEControlData* record = PDEControlDataGetByID(mCTLtableRef, id);
  if (record != nullptr) UpdateTicketWithPDEControl(record, mQVSession);
  updateUI();
}

void WQPaneTemplate::constraintCauses(NSObject* argument) {
  if (argument == nullptr || CFGetTypeID(argument) != CFDictionaryGetTypeID()) return;
  auto* question = reinterpret_cast<CFMutableDictionaryRef>(argument);
  const auto textOf = [&](CFStringRef name, std::string* text) {
    CFTypeRef value = CFDictionaryGetValue(question, name);
    if (value == nullptr || CFGetTypeID(value) != CFStringGetTypeID()) return false;
    *text = WQStringToUTF8(static_cast<CFStringRef>(value));
    return true;
  };
  std::string key, choice;
  if (!textOf(CFSTR(kWQCausesKey), &key)) return;
  const bool forItem = textOf(CFSTR(kWQCausesChoice), &choice);
  const std::string_view choiceView = choice;
  std::vector<UIConstraintCause> causes;
  if (!UIConstraintsPPDCollectCauses(mPPDCstTable, mPPDCstTableCount, mCTLtableRef, mQVSession, key,
                                     forItem ? &choiceView : nullptr, &causes))
    return;
  CFMutableArrayRef result = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  for (const UIConstraintCause& cause : causes) {
    CFMutableDictionaryRef entry = CFDictionaryCreateMutable(
        kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    CFStringRef option = WQStringCreateWithUTF8(cause.option);
    CFStringRef value = WQStringCreateWithUTF8(cause.choice);
    if (entry != nullptr && option != nullptr && value != nullptr) {
      CFDictionarySetValue(entry, CFSTR(kWQCausesKey), option);
      CFDictionarySetValue(entry, CFSTR(kWQCausesChoice), value);
      CFArrayAppendValue(result, entry);
    }
    if (entry != nullptr) CFRelease(entry);
    if (option != nullptr) CFRelease(option);
    if (value != nullptr) CFRelease(value);
  }
  CFDictionarySetValue(question, CFSTR(kWQCausesResult), result);
  CFRelease(result);
}

bool WQPaneTemplate::respondsToSelector(std::string_view selector) const {
  return selector == names_.action ||
         wq::respondsFromTable<WQPaneTemplate>(kPaneSelectors, selector) ||
         PDEPanel::respondsToSelector(selector);
}

bool WQPaneTemplate::performSelector(std::string_view selector, NSObject* argument) {
  if (selector == names_.action) {
    paneAction(argument);
    return true;
  }
  return wq::performFromTable<WQPaneTemplate>(kPaneSelectors, *this, selector, argument) ||
         PDEPanel::performSelector(selector, argument);
}

// The declaration's controls and labels, and the top-level view.
bool WQPaneTemplate::setOutlet(std::string_view name, NSObject* value) {
  for (const WQPaneOutlet& outlet : outlets_)
    if (name == outlet.name) return WQPaneConnectOutlet(outlet, value, outletSlots_);
  if (name == "pdeView")
    return wq::connectOutlet<WQPaneTemplate, NSView, &WQPaneTemplate::pdeView>(*this, value);
  return PDEPanel::setOutlet(name, value);
}
