// The print dialog as a window, top to bottom: the printer, presets, copies and pages, the
// printer's state, the page chooser (the window's Layout and Paper parts, the panes in the
// dialog's order, then Summary), the page, and Cancel / Print.
//
// It is one more front end of the in-process dialog: the panes are made, acted on, saved and
// printed through the client library's printer sequence (PrinterSession), as the command line
// does it. Choices are kept in memory per queue while the
// window is open and written to the settings file only when the user prints.
#pragma once

#include <gtk/gtk.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "background_work.h"
#include "dialog_steps.h"
#include "pane_view.h"
#include "platform/owned_ref.h"
#include "popup_button.h"
#include "presets.h"
#include "preview_view.h"
#include "printer_session.h"
#include "printer_state.h"
#include "queue_memory.h"
#include "sheet_view.h"
#include "window_request.h"

namespace wqgui {

class PrintWindow {
 public:
  explicit PrintWindow(const wqclient::WindowRequest& request);
  ~PrintWindow();
  PrintWindow(const PrintWindow&) = delete;
  PrintWindow& operator=(const PrintWindow&) = delete;

  // Finds the printers, reads the remembered settings and presets and opens the printer with
  // its panes: all that needs no display, so that it may run on a thread of its own while GTK
  // starts (nothing else may touch the window meanwhile). False with *error.
  bool openPrinter(std::string* error);
  // Shows the window of the opened printer and runs until the user prints or cancels. Answers
  // the exit status: 0 printed, 1 cancelled or the preset asked for does not exist.
  int run();

 private:
  struct Printer {
    std::string title;
    wqclient::PrinterRequest request;
  };

  bool findPrinters(std::string* error);
  bool loadSettingsAndPresets(std::string* error);
  bool openSession(size_t printer, std::string* error);
  void build();
  GtkWidget* buildChoices();
  GtkWidget* buildButtons();
  void showPanes();
  void clearPanes();
  void refreshAll();
  void refreshPrintButton();
  // Shows `message` below the panes (empty: none) and writes it to standard error, in English
  // (`logged`, when the message shown is translated).
  void showStatus(const std::string& message, const std::string& logged = std::string());

  // The scheduler's queue states, read off the main loop now and every few seconds from then on.
  void watchStates();
  void readStates();
  void showStates(std::map<std::string, wqclient::PrinterState> states, const std::string& error);
  const wqclient::PrinterState* currentState() const;
  std::vector<PopUpItem> printerItems() const;
  // Print on a stopped queue asks first: the question and its two answers below the panes.
  void askBeforePrinting(const std::string& question);

  void pickPrinter(int index);
  void pickPreset(int index);
  // Shows preset item `index` (0: the last used settings) as the one in use, with the queue it
  // was saved on beside it.
  void showPreset(int index);
  std::vector<PopUpItem> presetItems() const;
  // "Saved on QUEUE" for preset `name`, in the user's language; empty when that is not known.
  std::string savedOnText(const std::string& name) const;
  void refreshSavePresetButton();
  void savePreset();
  // Deletes the preset shown, as --delete-preset does: at once, whatever the window ends with.
  void deletePreset();
  void refreshDeletePresetButton();
  void pick(const std::string& key, const std::string& choice);
  // The Layout and Paper parts' picks: a job option, the duplex mode, the paper.
  void chooseSheet(const std::string& key, const std::string& value);
  void chooseDuplex(int mode);
  void choosePaper(const std::string& paper);
  void afterSheetChange();
  // The preview in the shown part's slot, drawing the job as it is now.
  void showPreview(SheetView& part);
  void pageShown();
  void print();
  // Cancel: says so, closes with status 1, prints and saves nothing.
  void cancel();
  // Closes the window and ends the run with `status`.
  void close(int status);
  // The window's copies and page range as job options, each a name and its value.
  std::vector<wqclient::JobOption> copiesAndPages() const;

  static void onPageShown(GObject*, GParamSpec*, gpointer self);
  static void onPrint(GtkButton*, gpointer self);
  static void onCancel(GtkButton*, gpointer self);
  static gboolean onCloseRequest(GtkWindow*, gpointer self);
  static void onPagesChanged(GtkWidget*, gpointer self);
  static void onSavePreset(GtkWidget*, gpointer self);
  static void onPresetNameChanged(GtkWidget*, gpointer self);

  const wqclient::WindowRequest& request_;
  std::vector<Printer> printers_;
  size_t printer_ = 0;
  wqclient::PresetStore presets_;
  std::string presetsProblem_;  // why presets cannot be used, or empty
  std::vector<std::string> presetNames_;

  std::unique_ptr<wqclient::PrinterSession> session_;
  // Every queue's choices while the window is open; the session's own go in when the user
  // leaves its printer or prints, if they changed anything (touched_).
  std::unique_ptr<wqclient::QueueMemory> memory_;
  bool touched_ = false;

  GtkWidget* window_ = nullptr;
  std::unique_ptr<PopUpButton> printerPopUp_;
  std::unique_ptr<PopUpButton> presetPopUp_;
  GtkWidget* presetName_ = nullptr;
  GtkWidget* savePresetButton_ = nullptr;
  GtkWidget* deletePresetButton_ = nullptr;
  GtkWidget* presetOrigin_ = nullptr;  // the queue the preset shown was saved on
  int presetShown_ = 0;  // the preset item shown: 0 the last used settings, else a name's
  GtkWidget* copies_ = nullptr;
  GtkWidget* allPages_ = nullptr;
  GtkWidget* rangePages_ = nullptr;
  GtkWidget* pageRange_ = nullptr;
  GtkWidget* switcher_ = nullptr;
  GtkWidget* stack_ = nullptr;
  GtkWidget* summary_ = nullptr;  // the Summary page's scrolled holder
  GtkWidget* status_ = nullptr;
  int stackWidth_ = 0;  // the largest size the panes' place has had: it never shrinks
  int stackHeight_ = 0;
  GtkWidget* printerState_ = nullptr;  // the state line above the panes
  GtkWidget* question_ = nullptr;      // the question before printing to a stopped queue
  GtkWidget* questionText_ = nullptr;
  bool confirmed_ = false;  // the user said to print to the stopped queue
  GtkWidget* printButton_ = nullptr;
  std::vector<std::unique_ptr<PaneView>> paneViews_;
  std::unique_ptr<SheetView> layoutView_;
  std::unique_ptr<SheetView> paperView_;
  std::unique_ptr<PreviewView> preview_;  // made when a part that shows it is first shown

  std::map<std::string, wqclient::PrinterState> states_;
  bool statesKnown_ = false;
  guint stateTimer_ = 0;
  // Its thread ends first in the destructor, before what its results use goes.
  std::unique_ptr<BackgroundWork> stateWork_;

  GMainLoop* loop_ = nullptr;
  int exitStatus_ = 1;  // cancelled unless printed
};

// Starts GTK and runs the window; answers 2 when the display cannot be opened.
int runPrintWindow(const wqclient::WindowRequest& request);

}  // namespace wqgui
