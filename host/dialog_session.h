// The print dialog's session: the printer's PPD, the callback object with its print session,
// print settings and page format, and the panes loaded from the bundles, driven through the
// pane protocol the way a print dialog drives them.
#pragma once

#include <cups/ppd.h>

#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/plugin.h"

namespace wqhost {

// One pane as the dialog keeps it. The strings are copied at load; the view is lent by the pane.
struct LoadedPane {
  PDEPanel* panel = nullptr;  // one reference, the dialog's
  NSView* view = nullptr;
  std::string title;
  std::string kind;
  std::string bundlePath;
};

class DialogSession {
 public:
  DialogSession();
  // Tears down in the dialog's order: panes, plug-in objects, callback object, then the PPD.
  ~DialogSession();
  DialogSession(const DialogSession&) = delete;
  DialogSession& operator=(const DialogSession&) = delete;

  // Takes the PPD (closed at teardown) and lends it to the panes through the callback object.
  void adoptPPD(ppd_file_t* ppd);
  // Makes a printer with this queue identifier current. False when the name is not UTF-8.
  bool setQueue(const std::string& queue, std::string* error);
  // Sets the page format's paper to the PPD's default page size, as the dialog does for a
  // printer; nothing when the PPD has none.
  void setDefaultPaper();

  // Loads each bundle and asks its plug-in object for printer-module panes. A bundle that fails
  // to load or gives no pane adds a line to *warnings and is skipped.
  void loadPanes(const std::vector<std::string>& bundlePaths, std::vector<std::string>* warnings);

  // Brings pane `index` up as the dialog does when the user turns to it: the pane shown before
  // (another one) is asked shouldHide, then this one gets willShow. Every call gives willShow.
  void bringUp(size_t index);
  // shouldPrint on every pane, in order.
  void printAll();
  // saveValuesAndReturnError: / restoreValuesAndReturnError: on every pane.
  void saveAll();
  void restoreAll();
  // Reports an option changed outside the panes: marks it in the PPD, then tells every pane whose
  // supportedPPDOptionKeys list it. Returns the number of panes told.
  int reportChanged(const std::string& key, const std::string& choice);
  // Posts a notification through the default centre, as the printing system does.
  void post(const char* name);

  WQHostCallback* host() const { return host_; }
  ppd_file_t* ppd() const { return ppd_; }
  PMPrintSettings settings() const { return host_->printSettings(); }
  const std::string& queue() const { return queue_; }
  std::vector<LoadedPane>& panes() { return panes_; }

 private:
  WQHostCallback* host_;
  ppd_file_t* ppd_ = nullptr;
  std::string queue_;
  std::vector<NSObject*> plugIns_;  // one reference each
  std::vector<LoadedPane> panes_;
  long shown_ = -1;  // index of the pane last brought up
};

// The pane's supportedPPDOptionKeys as UTF-8 strings (the array is released here).
std::vector<std::string> supportedKeys(PDEPanel* panel);

}  // namespace wqhost
