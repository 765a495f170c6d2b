// Pane creation and teardown: the order in which the nib, the tables, the session context and
// the constraint lists come into being, and go again.
#include <algorithm>
#include <new>

#include "binding/layout_table.h"
#include "binding/settings_store.h"
#include "controls/control_table.h"
#include "pane/pane_template.h"
#include "platform/log.h"
#include "platform/notifications.h"

WQPaneTemplate::WQPaneTemplate(const WQPaneParameters& parameters)
    : params_(parameters),
      names_(WQPaneNamesOf(parameters)),
      keyTable_(parameters),
      outlets_(WQPaneOutlets(parameters)),
      outletSlots_(2 * parameters.controls.size(), nullptr) {}

// Creates the pane for the print dialog's callback object and the plug-in's bundle. Without a
// PPD (or without a loadable nib) no layout table is built and creation fails.
bool WQPaneTemplate::initWithCallback(PDEPlugInCallbackProtocol* callback, NSBundle* bundle) {
  if (callback != nullptr) callback->retain();
  pdePluginCallbackObject = callback;
  ppd = callback != nullptr ? callback->ppdFile() : nullptr;
  if (bundle != nullptr) bundle->retain();
  pluginBundle = bundle;

  // A nib that does not load leaves the outlets empty; the tables are then not built, so the
  // pane fails to be created instead of working on missing controls.
  if (ppd != nullptr && loadPaneNib()) ControlTable();

  initializeSessionContext();

  if (layoutTable_ != nullptr) {
    setDefaults(ppd, layoutTable_);
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    centre->addObserver(
        this, "updatePaperSize:", CFSTR(kPMPrintDestinationPaperDidChangeNotification), nullptr);
    centre->addObserver(this, "DuplexUpdate:", CFSTR(kNSPrintInfoDidChangeNotification), nullptr);
    getPPDSettingsFromPrintSettings();
    writePPDSettingsToPrintSettings();
    updateUI();
    return true;
  }

  if (pdePluginCallbackObject != nullptr) pdePluginCallbackObject->release();
  if (pluginBundle != nullptr) pluginBundle->release();
  pdePluginCallbackObject = nullptr;
  pluginBundle = nullptr;
  mSession.object = nullptr;
  mSession.Bundle = nullptr;
  return false;
}

// Loads the pane's nib with the pane as owner; true when it connected the top-level view.
bool WQPaneTemplate::loadPaneNib() {
  if (pluginBundle == nullptr) return false;
  if (!pluginBundle->loadNibNamed(WQMakeConstantString(names_.nib.c_str()), this)) return false;
  return pdeView != nullptr;
}

// The session record, the core context and the constraint lists; made whether or not the pane
// has a PPD (without one the local constraint list is empty but present).
void WQPaneTemplate::initializeSessionContext() {
  mSession.object = pdePluginCallbackObject;
  mSession.Context = &mCoreContext;
  mSession.Bundle = pluginBundle;
  mQVSession = &mSession;
  PDECoreOnInitialize(mQVSession);
  UIConstraintsPPDInitializeArgument(ppd, &mCoreContext.CstList);
  mPPDCstTable = CreateUIConstrainstPPDListForEveryUserPaneArgument(
      keyTable_.rows(), &mPPDCstTableCount, &mCoreContext.CstList);
}

void WQPaneTemplate::ControlTable() {
  freeLayoutTable(layoutTable_);
  layoutTable_ = nullptr;
  const WQPaneControlTables tables = WQPaneControlTablesOf(params_, outletSlots_);
  auto* table = new (std::nothrow) LayoutTableRow[tables.layout.size()]{};
  if (table != nullptr) {
    std::copy(tables.layout.begin(), tables.layout.end(), table);
    layoutTable_ = table;
    initializeUI(ppd, layoutTable_, WQMakeConstantString(params_.kind));
    initializeControlRect(layoutTable_, pdeView);
  }
  // A table built again replaces the earlier one rather than leaking it. The all-zero entry
  // ends the list but is not counted.
  CTblRelease(&mCTLtableRef);
  CTblCreate(&mCTLtableRef, tables.entries.data(), static_cast<SInt16>(tables.entries.size() - 1),
             ppd);
}

// Teardown, in the order creation reversed it: held objects, constraint lists, control table,
// core context members, layout table and notifications. The PPD and the controls are not the
// pane's to free.
WQPaneTemplate::~WQPaneTemplate() {
  if (pdePluginCallbackObject != nullptr) pdePluginCallbackObject->release();
  if (pluginBundle != nullptr) pluginBundle->release();
  CFRelease(thePDEName);
  pdePluginCallbackObject = nullptr;
  pluginBundle = nullptr;
  thePDEName = nullptr;

  ReleaseUIConstrainstPPDListForEveryUserPaneArgument(&mCoreContext.CstList);
  UIConstraintsPPDFinalize(&mCoreContext.CstList);
  mPPDCstTable = nullptr;
  mPPDCstTableCount = 0;
  CTblRelease(&mCTLtableRef);
  CFRelease(mCoreContext.printQueueName);
  mCoreContext.printQueueName = nullptr;
  ClearPPDUIOption(&mCoreContext.ppdPapers);

  if (layoutTable_ != nullptr) {
    freeLayoutTable(layoutTable_);
    layoutTable_ = nullptr;
  }
  // Leave the centre whatever happened before, so that no notification reaches a dead pane.
  NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
  centre->removeObserver(this, CFSTR(kPMPrintDestinationPaperDidChangeNotification), nullptr);
  centre->removeObserver(this, CFSTR(kNSPrintInfoDidChangeNotification), nullptr);
}

// Teardown under collected memory: nothing of the pane's own is released here.
void WQPaneTemplate::finalize() {
  PDEPanel::finalize();
}
