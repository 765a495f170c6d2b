// The one in-process print dialog: the printer's PPD, the callback object with its print
// session, print settings and page format, and the panes of the loaded bundles, driven through
// the pane protocol the way a print dialog drives them. wqprint's front ends, the pane tests,
// the robustness runs, the fuzz targets and the benchmarks all act on the panes through it.
//
// It reads and writes no file: the print settings come in and go out as a dictionary.
//
// A session's life, in order: give it the PPD (adoptPPD or sharePPD) and the queue
// (setQueue), optionally the paper (setDefaultPaper) and the stored print settings
// (setPrintSettings) -- panes read the stored values when they are made -- then load the
// bundles (loadPanes, loadBundle), then act (bringUp, the pane actions, reportChanged, post,
// saveAll, restoreAll, printAll). Teardown (closePanes, the destructor) runs in the dialog's
// order: shouldHide on the pane shown last, the panes, the plug-in objects, then the callback
// object and the PPD.
#pragma once

#include <cups/ppd.h>

#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/owned_ref.h"
#include "platform/plugin.h"
#include "ppd_loading.h"

namespace wqdialog {

// One pane as the dialog keeps it. The strings are copied when it is made (panelName is asked
// once); the view is lent by the pane.
struct LoadedPane {
  wq::OwnedRef<PDEPanel*> panel;  // the dialog's reference
  NSView* view = nullptr;
  std::string title;
  std::string kind;
  std::string bundlePath;
};

class DialogSession {
 public:
  // A callback object with empty print settings, a portrait page format, no printer, no PPD.
  DialogSession();
  ~DialogSession();
  DialogSession(const DialogSession&) = delete;
  DialogSession& operator=(const DialogSession&) = delete;

  // Takes the PPD (closed at teardown) and lends it to the panes through the callback object.
  // REQUIRES: no pane made yet (panes keep the PPD they were made with).
  void adoptPPD(OwnedPPD ppd);
  // The same, but the PPD stays the caller's: many sessions, one after another or side by side,
  // share one open PPD (it must outlive them). Its marks are shared too.
  void sharePPD(ppd_file_t* ppd);
  // Makes a printer with this queue identifier current. False, with *error set and nothing
  // changed, when the name is not UTF-8.
  bool setQueue(const std::string& queue, std::string* error);
  // Leaves the session without a current printer (panes made then store nothing).
  void clearQueue();
  // Sets the page format's paper to the PPD's default page size, as the dialog does for a
  // printer; nothing when the PPD has none.
  void setDefaultPaper();

  // Replaces every entry of the print settings with those of `dictionary` (values kept by
  // reference), as a dialog does with the remembered settings or a preset.
  void setPrintSettings(CFDictionaryRef dictionary);
  // The print settings' own dictionary (lent): what there is to remember.
  CFMutableDictionaryRef printSettingsDictionary() const;

  // Loads each bundle and asks its plug-in object for printer-module panes, in order. A bundle
  // that fails to load or gives no pane adds a line to *warnings and is skipped.
  void loadPanes(const std::vector<std::string>& bundlePaths, std::vector<std::string>* warnings);
  // The same for one bundle; answers the number of panes it added (0 with a warning).
  size_t loadBundle(const std::string& path, std::vector<std::string>* warnings);
  // The same for a bundle loaded already (many dialogs in a row need not look it up again).
  size_t loadBundle(NSBundle* bundle, std::vector<std::string>* warnings);

  // Brings pane `index` up as the dialog does when the user turns to it: the pane shown before
  // (another one) is asked shouldHide, then this one gets willShow. Every call gives willShow.
  // An index past the panes does nothing.
  void bringUp(size_t index);
  // Brings every pane up in turn, as a user paging through the dialog.
  void bringUpEach();
  // The pane brought up last, or -1.
  long shownPane() const { return shown_; }
  // shouldPrint on every pane, in order: each copies its queue's choices to the top level of
  // the print settings (see TopLevelSnapshot to take them out again).
  void printAll();
  // saveValuesAndReturnError: / restoreValuesAndReturnError: on every pane.
  void saveAll();
  void restoreAll();
  // Reports an option changed outside the panes: marks it in the PPD, then tells every pane whose
  // supportedPPDOptionKeys list it. Returns the number of panes told.
  int reportChanged(const std::string& key, const std::string& choice);
  // Posts a notification through the default centre, as the printing system does.
  void post(const char* name);

  // Releases the panes and then the plug-in objects, as the dialog does when it closes; the
  // callback object, the settings and the PPD stay. The destructor does this first.
  void closePanes();

  WQHostCallback* host() const { return host_.get(); }
  ppd_file_t* ppd() const { return ppd_; }
  PMPrintSettings settings() const { return host_->printSettings(); }
  const std::string& queue() const { return queue_; }
  std::vector<LoadedPane>& panes() { return panes_; }
  const std::vector<LoadedPane>& panes() const { return panes_; }
  // The plug-in objects, one per bundle whose principal class is a pane plug-in, in load order.
  const std::vector<wq::OwnedRef<PDEPlugIn*>>& plugIns() const { return plugIns_; }

 private:
  void setPPD(ppd_file_t* ppd, OwnedPPD owned);
  size_t makePanes(NSBundle* bundle, const std::string& path, std::vector<std::string>* warnings);

  wq::OwnedRef<WQHostCallback*> host_;
  OwnedPPD ownedPPD_;          // the adopted PPD; empty when shared
  ppd_file_t* ppd_ = nullptr;  // the PPD in use, adopted or shared
  std::string queue_;
  std::vector<wq::OwnedRef<PDEPlugIn*>> plugIns_;
  std::vector<LoadedPane> panes_;
  long shown_ = -1;  // index of the pane last brought up
};

// A new plug-in object of the bundle's principal class, initialised with the bundle (the
// plug-in protocol's first two steps). Empty when the class cannot be made or is not a pane
// plug-in.
wq::OwnedRef<PDEPlugIn*> makePlugIn(NSBundle* bundle);

// The pane's supportedPPDOptionKeys as UTF-8 strings.
std::vector<std::string> supportedKeys(PDEPanel* panel);

}  // namespace wqdialog
