// The print dialog as a window, top to bottom: the printer, presets, copies and pages, the pane
// chooser (the panes in the dialog's order, then Summary), the pane, and Cancel / Print.
//
// It is one more front end of the in-process dialog: the panes are made, acted on, saved and
// printed through the client library's printer sequence (PrinterSession), as the command line
// does it. Choices are kept in memory per queue while the
// window is open and written to the settings file only when the user prints.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <vector>

#include "dialog_steps.h"
#include "pane_view.h"
#include "platform/owned_ref.h"
#include "popup_button.h"
#include "presets.h"
#include "printer_session.h"
#include "queue_memory.h"
#include "window_request.h"

namespace wqgui {

class PrintWindow {
 public:
  explicit PrintWindow(const wqclient::WindowRequest& request);
  ~PrintWindow();
  PrintWindow(const PrintWindow&) = delete;
  PrintWindow& operator=(const PrintWindow&) = delete;

  // Opens the printer, shows the window and runs until the user prints or cancels. Answers the
  // exit status: 0 printed, 1 cancelled or the printer could not be opened.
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
  void showStatus(const std::string& message);

  void pickPrinter(int index);
  void pickPreset(int index);
  std::vector<PopUpItem> presetItems() const;
  void refreshSavePresetButton();
  void savePreset();
  void pick(const std::string& key, const std::string& choice);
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
  GtkWidget* copies_ = nullptr;
  GtkWidget* allPages_ = nullptr;
  GtkWidget* rangePages_ = nullptr;
  GtkWidget* pageRange_ = nullptr;
  GtkWidget* switcher_ = nullptr;
  GtkWidget* stack_ = nullptr;
  GtkWidget* summary_ = nullptr;  // the Summary page's scrolled holder
  GtkWidget* status_ = nullptr;
  GtkWidget* printButton_ = nullptr;
  std::vector<std::unique_ptr<PaneView>> paneViews_;

  GMainLoop* loop_ = nullptr;
  int exitStatus_ = 1;  // cancelled unless printed
};

// Starts GTK and runs the window; answers 2 when the display cannot be opened.
int runPrintWindow(const wqclient::WindowRequest& request);

}  // namespace wqgui
