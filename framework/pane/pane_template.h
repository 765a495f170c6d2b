// The pane template: one print-dialog pane bound to the printer's PPD and to the per-queue
// settings store, with its control table, session context and constraint pass. Everything
// that differs between panes comes from a WQPaneParameters record, the pane's declaration: its
// names, outlets and tables are derived from it, so a pane class is WQPane on that record.
//
// The pane is an NSObject: creating it is initWithCallback, tearing it down is its destructor,
// reached when its last reference goes. Everything runs on the print dialog's thread.
#pragma once

#include <string>
#include <string_view>

#include "binding/layout_table.h"
#include "constraints/constraint_list.h"
#include "controls/control_table.h"
#include "pane/pane_parameters.h"
#include "pane/pane_tables.h"
#include "platform/plugin.h"
#include "ppd/session_context.h"

class WQPaneTemplate : public PDEPanel {
 public:
  // REQUIRES: `parameters` outlives the pane (constant data of the bundle).
  explicit WQPaneTemplate(const WQPaneParameters& parameters);

  // Creation. True when the pane is ready; false when it cannot be made (no PPD, no nib or no
  // layout table), after letting go of the callback object and the bundle.
  bool initWithCallback(PDEPlugInCallbackProtocol* callback, NSBundle* bundle);

  // The print dialog's pane protocol.
  NSView* panelView() override;
  CFStringRef panelName() override;
  CFStringRef panelKind() override;
  CFArrayRef supportedPPDOptionKeys() override;
  void willShow() override;
  bool shouldHide() override;
  bool shouldPrint() override;
  void PPDOptionKeyValueDidChange(CFStringRef option, CFStringRef choice) override;
  bool restoreValuesAndReturnError(NSError** error) override;
  bool saveValuesAndReturnError(NSError** error) override;
  CFDictionaryRef summaryInfo() override;
  void finalize() override;

  // Builds the layout table and the control table from the outlets as they are now: replaces
  // the layout table, sets it up from the PPD and compacts it, then replaces the control table.
  void ControlTable();
  // The refresh: constraint pass, stored values into the rows, rows into the controls.
  void updateUI();
  // Notification handlers; both refresh, the notification is not looked at.
  void updatePaperSize(NSObject* notification);
  void DuplexUpdate(NSObject* notification);
  void getPPDSettingsFromPrintSettings();
  void writePPDSettingsToPrintSettings();
  // The constraint pass: enable everything, then let the constraint engine disable conflicts.
  void UpdateCST();
  void mEnableALL();
  // The action of every pop-up and check box: stores the sender's choice, then refreshes.
  void paneAction(NSObject* sender);
  // The dialog's causes question (kWQConstraintCausesSelector); `argument` is the mutable
  // dictionary it describes. Reads what the last refresh left; changes nothing.
  void constraintCauses(NSObject* argument);

  bool respondsToSelector(std::string_view selector) const override;
  bool performSelector(std::string_view selector, NSObject* argument) override;
  bool setOutlet(std::string_view name, NSObject* value) override;
  const char* className() const override { return names_.paneClass.c_str(); }

 protected:
  // Teardown: lets go of the callback object, the bundle and the title, frees the constraint
  // lists, the control table, the core context's members and the layout table, and leaves the
  // notification centre.
  ~WQPaneTemplate() override;

  // Fields shared by every pane; the layout table is the one the pane's names call
  // WQPaneNames::layoutTable ("SetupTable").
  PDEPlugInCallbackProtocol* pdePluginCallbackObject = nullptr;  // held
  CFStringRef thePDEName = nullptr;                              // held
  ppd_file_t* ppd = nullptr;                                     // lent by the print dialog
  NSBundle* pluginBundle = nullptr;                              // held
  LayoutTableRow* layoutTable_ = nullptr;                        // owned
  NSView* pdeView = nullptr;                                     // from the nib
  PDEControlTableRef mCTLtableRef = nullptr;                     // owned
  PDECoreContext mCoreContext{};
  PDESessionRecord mSession{};
  PDESessionRecord* mQVSession = nullptr;      // always &mSession once created
  UIConstraintRecord* mPPDCstTable = nullptr;  // owned by mCoreContext.CstList
  SInt32 mPPDCstTableCount = 0;

 private:
  bool loadPaneNib();
  void initializeSessionContext();
  PMPrintSettings currentPrintSettings() const;
  PMPrintSession currentPrintSession() const;
  void logMessage(const std::string& message) const;

  const WQPaneParameters& params_;
  const WQPaneNames names_;
  const WQPaneKeyTable keyTable_;            // the declaration's key table
  const std::vector<WQPaneOutlet> outlets_;  // the declaration's outlets, in field order
  WQPaneOutletSlots outletSlots_;            // what the nib connected to them
};

// A pane class on its declaration; a bundle gives it the pane's class name:
//   using SetupPane_<suffix> = WQPane<kSetupPaneDeclaration>;
template <const WQPaneParameters& Declaration>
class WQPane final : public WQPaneTemplate {
 public:
  static constexpr const WQPaneParameters& kParameters = Declaration;
  WQPane() : WQPaneTemplate(Declaration) {}

 protected:
  ~WQPane() override = default;
};
