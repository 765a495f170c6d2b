// The print window: its widgets, the printer sessions behind them, and Print / Cancel.
#include "print_window.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "checked_output.h"
#include "cups_access.h"
#include "disabled_causes.h"
#include "host_events.h"
#include "job_option_choices.h"
#include "page_ranges.h"
#include "pane_actions.h"
#include "presets.h"
#include "server_check.h"
#include "settings_file.h"
#include "settings_location.h"
#include "sheet_choices.h"
#include "summary_view.h"
#include "window_texts.h"

namespace wqgui {

namespace {

constexpr const char* kWindowTitle = "Print";
constexpr const char* kSummaryTitle = "Summary";
constexpr const char* kLastUsedPreset = "Last Used Settings";
constexpr int kStatusLines = 2;  // the lines an error message has before it ends in "…"
constexpr int kMaxCopies = 9999;
constexpr guint kStateSeconds = 3;  // how often the queues' states are read again
constexpr int kStateChars = 60;     // the width of the state line
constexpr int kOriginChars = 30;    // the widest the queue a preset was saved on is shown
// Page names in the stack: the pane's index, so that titles may repeat.
constexpr const char* kPanePagePrefix = "pane-";
constexpr const char* kSummaryPage = "summary";
constexpr const char* kLayoutPage = "layout";
constexpr const char* kPaperPage = "paper";

// Compact styling, so that the theme's widgets come close to the model's 26-point pop-ups on
// a 32-point grid; the uniform scale covers the rest. Only sizes change, never colours.
constexpr const char* kCompactCss =
    ".wq-pane menubutton > button, .wq-pane button { min-height: 20px; padding: 1px 8px; }\n"
    ".wq-pane checkbutton { min-height: 16px; padding: 0; }\n"
    "popover.wq-items button { min-height: 20px; padding: 2px 10px; }\n"
    "button.wq-selected label { font-weight: bold; }\n";

void loadCompactStyle() {
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, kCompactCss, -1);
  gtk_style_context_add_provider_for_display(gdk_display_get_default(), GTK_STYLE_PROVIDER(css),
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
}

GtkWidget* rowLabel(const char* text) {
  GtkWidget* label = gtk_label_new(text);
  gtk_label_set_xalign(GTK_LABEL(label), 1);
  return label;
}

void labelWith(GtkWidget* widget, GtkWidget* label) {
  gtk_accessible_update_relation(GTK_ACCESSIBLE(widget), GTK_ACCESSIBLE_RELATION_LABELLED_BY, label,
                                 nullptr, -1);
}

// A button with a mnemonic, built around its label so that GTK 4.8 names it by the label's text
// alone (gtk_button_new_with_mnemonic's accessible name repeats the text, underline included).
GtkWidget* mnemonicButton(const char* text) {
  GtkWidget* button = gtk_button_new();
  GtkWidget* label = gtk_label_new_with_mnemonic(text);
  gtk_label_set_mnemonic_widget(GTK_LABEL(label), button);
  gtk_button_set_child(GTK_BUTTON(button), label);
  return button;
}

}  // namespace

PrintWindow::PrintWindow(const wqclient::WindowRequest& request) : request_(request) {}

PrintWindow::~PrintWindow() {
  if (stateTimer_ != 0) g_source_remove(stateTimer_);
  stateWork_.reset();
  clearPanes();
  if (window_ != nullptr) gtk_window_destroy(GTK_WINDOW(window_));
  printerPopUp_.reset();
  presetPopUp_.reset();
  preview_.reset();
  session_.reset();
  if (loop_ != nullptr) g_main_loop_unref(loop_);
}

// The --ppd file (offline), or the scheduler's destinations with -d or the default selected.
bool PrintWindow::findPrinters(std::string* error) {
  if (!request_.ppdPath.empty()) {
    const std::string queue =
        request_.queue.empty() ? wqclient::kDefaultOfflineQueue : request_.queue;
    const std::string file = std::filesystem::path(request_.ppdPath).filename().string();
    printers_.push_back({queue + " (" + file + ")", {request_.ppdPath, request_.queue, "", ""}});
    return true;
  }
  if (!request_.uri.empty()) {  // the application's printer itself: no scheduler is asked
    printers_.push_back({request_.uri, {"", "", "", request_.uri}});
    return true;
  }
  wqclient::selectServer(request_.server);
  if (!wqclient::checkServer(error)) return false;
  std::vector<std::string> queues;
  std::string fallback;
  if (!wqclient::listDestinations(&queues, &fallback, error)) return false;
  const std::string wanted = request_.destination.empty() ? fallback : request_.destination;
  if (!wanted.empty() && std::find(queues.begin(), queues.end(), wanted) == queues.end())
    queues.insert(queues.begin(), wanted);  // opening it says why it cannot be used
  if (queues.empty()) {
    *error = "no destination on " + wqclient::serverName() + " (give -d QUEUE or --ppd FILE)";
    return false;
  }
  for (const std::string& queue : queues) {
    if (queue == wanted) printer_ = printers_.size();
    printers_.push_back({queue, {"", "", queue, ""}});
  }
  return true;
}

bool PrintWindow::loadSettingsAndPresets(std::string* error) {
  memory_ = std::make_unique<wqclient::QueueMemory>(
      wqclient::rememberedSettingsFile(request_.settingsPath));
  std::string warning;
  if (!memory_->load(&warning, error)) return false;
  if (!warning.empty()) *request_.err << "wqprint: warning: " << warning << "\n";
  const wqclient::StoredFile& settingsFile = memory_->file();
  if (settingsFile.path.empty()) {
    presetsProblem_ = tr("Presets need a settings file: set HOME or give --settings FILE");
    return true;
  }
  std::string problem;
  warning.clear();
  if (!presets_.load(wqclient::presetsPathFor(settingsFile.path), settingsFile.strict, &warning,
                     &problem)) {
    presetsProblem_ = problem;
  } else {
    if (!warning.empty()) *request_.err << "wqprint: warning: " << warning << "\n";
    presetNames_ = presets_.names();  // sorted
  }
  return true;
}

// Makes the session of printer `index` with the remembered choices of every queue. The
// session in use stays until the new one is ready, so a printer that fails changes nothing.
bool PrintWindow::openSession(size_t index, std::string* error) {
  auto session = std::make_unique<wqclient::PrinterSession>();
  wqclient::OpenRequest open;
  open.printer = printers_[index].request;
  open.pluginDir = request_.pluginDir;
  open.buildPluginDir = request_.buildPluginDir;
  std::vector<std::string> warnings;
  const bool opened = session->open(open, *memory_, &warnings, error);
  for (const std::string& warning : warnings)
    *request_.err << "wqprint: warning: " << warning << "\n";
  if (!opened) return false;
  // Remembered or default choices the panes' constraints moved are said, as on the command line.
  for (const wqdialog::Move& move : session->movedAtOpen())
    *request_.err << "wqprint: " << wqdialog::describeMove(session->dialog().ppd(), move) << "\n";
  if (session_ && touched_) session_->keepChoices(*memory_);
  touched_ = false;
  clearPanes();
  session_ = std::move(session);
  printer_ = index;
  return true;
}

bool PrintWindow::openPrinter(std::string* error) {
  return findPrinters(error) && loadSettingsAndPresets(error) && openSession(printer_, error);
}

int PrintWindow::run() {
  // The scheduler libcups talks to is chosen per thread: the main loop's requests (printing,
  // the queues of another printer) go where the printer was opened.
  wqclient::selectServer(request_.server);
  // --preset NAME: the window opens with it, or not at all, as the command line refuses it.
  const auto preset = std::find(presetNames_.begin(), presetNames_.end(), request_.preset);
  if (!request_.preset.empty() && (!presetsProblem_.empty() || preset == presetNames_.end())) {
    std::string names;
    for (const std::string& name : presetNames_) names += (names.empty() ? "" : ", ") + name;
    *request_.err << "wqprint: no preset named \"" << request_.preset << "\" ("
                  << (!presetsProblem_.empty() ? presetsProblem_
                                               : "saved: " + (names.empty() ? "none" : names))
                  << ")\n";
    return 1;
  }
  build();
  showPanes();
  if (!request_.preset.empty()) pickPreset(static_cast<int>(preset - presetNames_.begin()) + 1);
  // The states are read once the window is on the screen: nothing before it waits for them.
  g_signal_connect(window_, "map", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                     static_cast<PrintWindow*>(self)->watchStates();
                   }),
                   this);
  loop_ = g_main_loop_new(nullptr, FALSE);
  gtk_window_present(GTK_WINDOW(window_));
  g_main_loop_run(loop_);
  return exitStatus_;
}

void PrintWindow::build() {
  window_ = gtk_window_new();
  gtk_window_set_title(GTK_WINDOW(window_), tr(kWindowTitle));
  gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);
  g_signal_connect(window_, "close-request", G_CALLBACK(onCloseRequest), this);

  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
  gtk_widget_set_margin_start(column, 12);
  gtk_widget_set_margin_end(column, 12);
  gtk_widget_set_margin_top(column, 12);
  gtk_widget_set_margin_bottom(column, 12);
  gtk_box_append(GTK_BOX(column), buildChoices());

  stack_ = gtk_stack_new();
  gtk_stack_set_vhomogeneous(GTK_STACK(stack_), TRUE);
  gtk_stack_set_hhomogeneous(GTK_STACK(stack_), TRUE);
  switcher_ = gtk_stack_switcher_new();
  gtk_stack_switcher_set_stack(GTK_STACK_SWITCHER(switcher_), GTK_STACK(stack_));
  gtk_widget_set_halign(switcher_, GTK_ALIGN_CENTER);
  g_signal_connect(stack_, "notify::visible-child", G_CALLBACK(onPageShown), this);
  gtk_box_append(GTK_BOX(column), switcher_);
  gtk_box_append(GTK_BOX(column), stack_);

  // Errors show in a place of their own that keeps the layout: always there, two lines high,
  // as wide as the window already is (a long message wraps, then ends in "…", and its whole
  // text is the tooltip), so that a message never widens or lengthens the window. The label
  // itself shows only with a message.
  status_ = gtk_label_new("");
  gtk_label_set_wrap(GTK_LABEL(status_), TRUE);
  gtk_label_set_wrap_mode(GTK_LABEL(status_), PANGO_WRAP_WORD_CHAR);
  gtk_label_set_lines(GTK_LABEL(status_), kStatusLines);
  gtk_label_set_ellipsize(GTK_LABEL(status_), PANGO_ELLIPSIZE_END);
  gtk_label_set_width_chars(GTK_LABEL(status_), 1);
  gtk_label_set_max_width_chars(GTK_LABEL(status_), 1);
  gtk_label_set_xalign(GTK_LABEL(status_), 0);
  gtk_label_set_yalign(GTK_LABEL(status_), 0);
  gtk_widget_set_hexpand(status_, TRUE);
  gtk_widget_add_css_class(status_, "error");
  gtk_widget_set_visible(status_, FALSE);
  GtkWidget* statusPlace = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  {
    PangoLayout* layout = gtk_widget_create_pango_layout(status_, "X\nX");
    int height = 0;
    pango_layout_get_pixel_size(layout, nullptr, &height);
    g_object_unref(layout);
    gtk_widget_set_size_request(statusPlace, -1, height);
  }
  gtk_box_append(GTK_BOX(statusPlace), status_);
  gtk_box_append(GTK_BOX(column), statusPlace);

  question_ = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
  questionText_ = gtk_label_new("");
  gtk_label_set_wrap(GTK_LABEL(questionText_), TRUE);
  gtk_label_set_xalign(GTK_LABEL(questionText_), 0);
  gtk_widget_set_hexpand(questionText_, TRUE);
  GtkWidget* dontPrint = mnemonicButton(tr("_Don't Print"));
  GtkWidget* printAnyway = mnemonicButton(tr("Print _Anyway"));
  g_signal_connect(dontPrint, "clicked", G_CALLBACK(+[](GtkButton*, gpointer self) {
                     gtk_widget_set_visible(static_cast<PrintWindow*>(self)->question_, FALSE);
                   }),
                   this);
  g_signal_connect(printAnyway, "clicked", G_CALLBACK(+[](GtkButton*, gpointer self) {
                     auto* window = static_cast<PrintWindow*>(self);
                     gtk_widget_set_visible(window->question_, FALSE);
                     window->confirmed_ = true;
                     window->print();
                   }),
                   this);
  gtk_box_append(GTK_BOX(question_), questionText_);
  gtk_box_append(GTK_BOX(question_), dontPrint);
  gtk_box_append(GTK_BOX(question_), printAnyway);
  gtk_widget_set_visible(question_, FALSE);
  gtk_box_append(GTK_BOX(column), question_);
  gtk_box_append(GTK_BOX(column), buildButtons());
  gtk_window_set_child(GTK_WINDOW(window_), column);
}

GtkWidget* PrintWindow::buildChoices() {
  GtkWidget* grid = gtk_grid_new();
  gtk_grid_set_column_spacing(GTK_GRID(grid), 8);
  gtk_grid_set_row_spacing(GTK_GRID(grid), 6);

  GtkWidget* printerLabel = rowLabel(tr("Printer:"));
  printerPopUp_ = std::make_unique<PopUpButton>([this](int i) { pickPrinter(i); });
  printerPopUp_->setItems(printerItems(), static_cast<int>(printer_));
  labelWith(printerPopUp_->widget(), printerLabel);
  gtk_grid_attach(GTK_GRID(grid), printerLabel, 0, 0, 1, 1);
  gtk_grid_attach(GTK_GRID(grid), printerPopUp_->widget(), 1, 0, 1, 1);

  GtkWidget* presetLabel = rowLabel(tr("Presets:"));
  GtkWidget* presetRow = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
  presetPopUp_ = std::make_unique<PopUpButton>([this](int i) { pickPreset(i); });
  presetPopUp_->setItems(presetItems(), 0);
  gtk_widget_set_sensitive(presetPopUp_->widget(), presetsProblem_.empty());
  setExplanation(presetPopUp_->widget(), presetsProblem_);
  labelWith(presetPopUp_->widget(), presetLabel);
  // Saving a preset, as --save-preset does: the name, then the button.
  presetName_ = gtk_entry_new();
  gtk_entry_set_placeholder_text(GTK_ENTRY(presetName_), tr("New preset name"));
  gtk_accessible_update_property(GTK_ACCESSIBLE(presetName_), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                 tr("Preset name"), -1);
  gtk_widget_set_sensitive(presetName_, presetsProblem_.empty());
  setExplanation(presetName_, presetsProblem_);
  savePresetButton_ = mnemonicButton(tr("_Save Preset"));
  g_signal_connect(presetName_, "changed", G_CALLBACK(onPresetNameChanged), this);
  g_signal_connect(presetName_, "activate", G_CALLBACK(onSavePreset), this);
  g_signal_connect(savePresetButton_, "clicked", G_CALLBACK(onSavePreset), this);
  gtk_box_append(GTK_BOX(presetRow), presetPopUp_->widget());
  gtk_box_append(GTK_BOX(presetRow), presetName_);
  gtk_box_append(GTK_BOX(presetRow), savePresetButton_);
  deletePresetButton_ = mnemonicButton(tr("De_lete Preset"));
  g_signal_connect(deletePresetButton_, "clicked", G_CALLBACK(+[](GtkButton*, gpointer self) {
                     static_cast<PrintWindow*>(self)->deletePreset();
                   }),
                   this);
  gtk_box_append(GTK_BOX(presetRow), deletePresetButton_);
  // The queue the preset in use was saved on; a long name ends in "…", whole in the tooltip.
  presetOrigin_ = gtk_label_new("");
  gtk_label_set_ellipsize(GTK_LABEL(presetOrigin_), PANGO_ELLIPSIZE_END);
  gtk_label_set_max_width_chars(GTK_LABEL(presetOrigin_), kOriginChars);
  gtk_widget_set_visible(presetOrigin_, FALSE);
  gtk_box_append(GTK_BOX(presetRow), presetOrigin_);
  refreshSavePresetButton();
  refreshDeletePresetButton();
  gtk_grid_attach(GTK_GRID(grid), presetLabel, 0, 1, 1, 1);
  gtk_grid_attach(GTK_GRID(grid), presetRow, 1, 1, 1, 1);

  GtkWidget* copiesLabel = rowLabel(tr("Copies:"));
  copies_ = gtk_spin_button_new_with_range(1, kMaxCopies, 1);
  if (request_.copies > 0) gtk_spin_button_set_value(GTK_SPIN_BUTTON(copies_), request_.copies);
  gtk_widget_set_halign(copies_, GTK_ALIGN_START);
  labelWith(copies_, copiesLabel);
  gtk_grid_attach(GTK_GRID(grid), copiesLabel, 0, 2, 1, 1);
  gtk_grid_attach(GTK_GRID(grid), copies_, 1, 2, 1, 1);

  GtkWidget* pagesLabel = rowLabel(tr("Pages:"));
  GtkWidget* pages = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
  allPages_ = gtk_check_button_new_with_label(tr("All"));
  rangePages_ = gtk_check_button_new_with_label(tr("Range:"));
  gtk_check_button_set_group(GTK_CHECK_BUTTON(rangePages_), GTK_CHECK_BUTTON(allPages_));
  gtk_check_button_set_active(GTK_CHECK_BUTTON(allPages_), TRUE);
  pageRange_ = gtk_entry_new();
  gtk_entry_set_placeholder_text(GTK_ENTRY(pageRange_), "1,3-5,16-");
  gtk_editable_set_text(GTK_EDITABLE(pageRange_), request_.pages.c_str());
  gtk_check_button_set_active(GTK_CHECK_BUTTON(rangePages_), !request_.pages.empty());
  gtk_widget_set_sensitive(pageRange_, !request_.pages.empty());
  labelWith(pageRange_, rangePages_);
  g_signal_connect(rangePages_, "toggled", G_CALLBACK(onPagesChanged), this);
  g_signal_connect(pageRange_, "changed", G_CALLBACK(onPagesChanged), this);
  gtk_box_append(GTK_BOX(pages), allPages_);
  gtk_box_append(GTK_BOX(pages), rangePages_);
  gtk_box_append(GTK_BOX(pages), pageRange_);
  gtk_grid_attach(GTK_GRID(grid), pagesLabel, 0, 3, 1, 1);
  gtk_grid_attach(GTK_GRID(grid), pages, 1, 3, 1, 1);

  // The printer's state, once the scheduler has said it.
  GtkWidget* stateLabel = rowLabel(tr("Status:"));
  // One line of a fixed width, so that a new state never moves what is around it; the whole
  // text is its tooltip too.
  printerState_ = gtk_label_new("");
  gtk_label_set_xalign(GTK_LABEL(printerState_), 0);
  gtk_label_set_ellipsize(GTK_LABEL(printerState_), PANGO_ELLIPSIZE_END);
  gtk_label_set_width_chars(GTK_LABEL(printerState_), kStateChars);
  gtk_label_set_max_width_chars(GTK_LABEL(printerState_), kStateChars);
  gtk_grid_attach(GTK_GRID(grid), stateLabel, 0, 4, 1, 1);
  gtk_grid_attach(GTK_GRID(grid), printerState_, 1, 4, 1, 1);
  gtk_widget_set_visible(stateLabel, session_->onServer());
  gtk_widget_set_visible(printerState_, session_->onServer());
  return grid;
}

GtkWidget* PrintWindow::buildButtons() {
  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
  gtk_widget_set_halign(row, GTK_ALIGN_END);
  GtkWidget* cancel = mnemonicButton(tr("_Cancel"));
  printButton_ = mnemonicButton(tr("_Print"));
  gtk_widget_add_css_class(printButton_, "suggested-action");
  g_signal_connect(cancel, "clicked", G_CALLBACK(onCancel), this);
  g_signal_connect(printButton_, "clicked", G_CALLBACK(onPrint), this);
  gtk_box_append(GTK_BOX(row), cancel);
  gtk_box_append(GTK_BOX(row), printButton_);
  gtk_window_set_default_widget(GTK_WINDOW(window_), printButton_);
  // Escape cancels, as in every dialog.
  GtkEventController* keys = gtk_shortcut_controller_new();
  gtk_shortcut_controller_add_shortcut(
      GTK_SHORTCUT_CONTROLLER(keys),
      gtk_shortcut_new(gtk_keyval_trigger_new(GDK_KEY_Escape, GdkModifierType(0)),
                       gtk_callback_action_new(
                           [](GtkWidget*, GVariant*, gpointer self) -> gboolean {
                             static_cast<PrintWindow*>(self)->cancel();
                             return TRUE;
                           },
                           this, nullptr)));
  gtk_widget_add_controller(window_, keys);
  return row;
}

// One page per pane, then the Summary; every widget is read from the model, then placed at
// one scale for all panes so that nothing is cut short.
void PrintWindow::showPanes() {
  // The pages are added quietly: the first pane is brought up once, below.
  g_signal_handlers_block_by_func(stack_, reinterpret_cast<gpointer>(onPageShown), this);
  // The window's own parts come first, as in the dialog; their controls are made when shown.
  const SheetView::Handlers handlers{
      [this](const std::string& key, const std::string& value) { chooseSheet(key, value); },
      [this](int mode) { chooseDuplex(mode); },
      [this](const std::string& paper) { choosePaper(paper); }};
  layoutView_ = std::make_unique<SheetView>(SheetView::Part::kLayout, handlers);
  paperView_ = std::make_unique<SheetView>(SheetView::Part::kPaper, handlers);
  gtk_stack_add_titled(GTK_STACK(stack_), layoutView_->widget(), kLayoutPage, tr("Layout"));
  gtk_stack_add_titled(GTK_STACK(stack_), paperView_->widget(), kPaperPage, tr("Paper"));
  const std::vector<wqdialog::LoadedPane>& panes = session_->dialog().panes();
  for (size_t i = 0; i < panes.size(); ++i) {
    auto view = std::make_unique<PaneView>(
        panes[i], [this](const std::string& key, const std::string& choice) { pick(key, choice); });
    gtk_stack_add_titled(GTK_STACK(stack_), view->widget(),
                         (kPanePagePrefix + std::to_string(i)).c_str(), panes[i].title.c_str());
    paneViews_.push_back(std::move(view));
  }
  summary_ = gtk_scrolled_window_new();
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(summary_), GTK_POLICY_NEVER,
                                 GTK_POLICY_AUTOMATIC);
  gtk_stack_add_titled(GTK_STACK(stack_), summary_, kSummaryPage, tr(kSummaryTitle));
  gtk_stack_set_visible_child_name(GTK_STACK(stack_), (std::string(kPanePagePrefix) + "0").c_str());
  g_signal_handlers_unblock_by_func(stack_, reinterpret_cast<gpointer>(onPageShown), this);
  pageShown();
  double scale = 1;
  for (const auto& view : paneViews_) scale = std::max(scale, view->neededScale());
  for (const auto& view : paneViews_) view->place(scale);
  refreshPrintButton();
  // The window keeps its size across queues: the panes' place never gets smaller than the
  // largest it has been.
  int width = 0, height = 0;
  gtk_widget_measure(stack_, GTK_ORIENTATION_HORIZONTAL, -1, nullptr, &width, nullptr, nullptr);
  gtk_widget_measure(stack_, GTK_ORIENTATION_VERTICAL, -1, nullptr, &height, nullptr, nullptr);
  stackWidth_ = std::max(stackWidth_, width);
  stackHeight_ = std::max(stackHeight_, height);
  gtk_widget_set_size_request(stack_, stackWidth_, stackHeight_);
}

void PrintWindow::clearPanes() {
  if (stack_ == nullptr) return;
  g_signal_handlers_block_by_func(stack_, reinterpret_cast<gpointer>(onPageShown), this);
  for (const auto& view : paneViews_) gtk_stack_remove(GTK_STACK(stack_), view->widget());
  if (preview_ != nullptr && gtk_widget_get_parent(preview_->widget()) != nullptr)
    gtk_box_remove(GTK_BOX(gtk_widget_get_parent(preview_->widget())), preview_->widget());
  for (const SheetView* view : {layoutView_.get(), paperView_.get()})
    if (view != nullptr) gtk_stack_remove(GTK_STACK(stack_), view->widget());
  if (summary_ != nullptr) gtk_stack_remove(GTK_STACK(stack_), summary_);
  summary_ = nullptr;
  g_signal_handlers_unblock_by_func(stack_, reinterpret_cast<gpointer>(onPageShown), this);
  paneViews_.clear();
  layoutView_.reset();
  paperView_.reset();
}

// Every widget read back from the model.
void PrintWindow::refreshAll() {
  wqdialog::DialogSession& session = session_->dialog();
  const CauseProvider explain = [&session](const NSControl* control, const NSMenuItem* item) {
    return disabledCause(session, control, item);
  };
  for (const auto& view : paneViews_) view->refresh(explain);
  GtkWidget* shown = gtk_stack_get_visible_child(GTK_STACK(stack_));
  for (SheetView* view : {layoutView_.get(), paperView_.get()})
    if (view != nullptr && view->widget() == shown) {
      view->refresh(session);
      showPreview(*view);
    }
  // The Summary is made only while it is shown; turning to it makes it anew.
  if (summary_ != nullptr && gtk_stack_get_visible_child(GTK_STACK(stack_)) == summary_)
    gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(summary_), makeSummary(session));
}

void PrintWindow::refreshPrintButton() {
  std::string why;
  if (!session_->onServer())
    why = tr("Print needs a scheduler queue: this printer is only the PPD file") +
          std::string(" \"") + request_.ppdPath + "\" (" +
          tr("open the window with -d QUEUE to print") + ")";
  else if (const wqclient::PrinterState* state = currentState();
           state != nullptr && !state->accepting)
    why = session_->queue() + " " + tr("does not accept jobs") +
          (state->message.empty() ? std::string() : ": " + state->message);
  else if (request_.files.empty())
    why = tr("Nothing to print: name the files on the command line");
  else if (gtk_check_button_get_active(GTK_CHECK_BUTTON(rangePages_)) &&
           !wqclient::validPageRanges(gtk_editable_get_text(GTK_EDITABLE(pageRange_))))
    why = tr("Pages: write the pages as lp -P takes them, for example 1,3-5,16-");
  gtk_widget_set_sensitive(printButton_, why.empty());
  setExplanation(printButton_, why);
}

void PrintWindow::showStatus(const std::string& message, const std::string& logged) {
  gtk_label_set_text(GTK_LABEL(status_), message.c_str());
  gtk_widget_set_tooltip_text(status_, message.empty() ? nullptr : message.c_str());
  gtk_widget_set_visible(status_, !message.empty());
  const std::string& line = logged.empty() ? message : logged;
  if (!line.empty()) *request_.err << "wqprint: " << line << "\n";
}

void PrintWindow::pickPrinter(int index) {
  if (index < 0 || static_cast<size_t>(index) == printer_) return;
  std::string error;
  // A printer that cannot be opened leaves the one in use selected, with the reason shown.
  if (openSession(static_cast<size_t>(index), &error)) showPanes();
  printerPopUp_->setItems(printerItems(), static_cast<int>(printer_));
  showStates(states_, "");
  showStatus(error);
}

// A preset replaces the print settings and the panes restore from them, as --preset does.
void PrintWindow::pickPreset(int index) {
  if (index < 0 || static_cast<size_t>(index) > presetNames_.size()) return;
  std::string error, logged;
  wqdialog::DialogSession& session = session_->dialog();
  if (index == 0) {
    // "Last Used Settings": the queue's remembered choices come back.
    session.setPrintSettings(memory_->settingsFor(session.queue()));
    session.restoreAll();
    touched_ = false;
    refreshAll();
    showPreset(0);
    showStatus("");
    return;
  }
  wqclient::PresetFromQueue from;
  from.offered = [&session](const std::string& key, const std::string& choice) {
    return wqclient::ppdOffers(session.ppd(), key, choice);
  };
  const bool applied =
      presets_.apply(presetNames_[index - 1], session.queue(), session.settings(), &error, &from);
  if (applied) {
    session.restoreAll();
    touched_ = true;
    refreshAll();
    // A preset saved on another queue brings that queue's choices; say which were skipped.
    if (!from.skipped.empty()) {
      std::string skipped;
      for (const std::string& choice : from.skipped) skipped += " " + choice;
      error = tr("Saved on") + (" " + from.fromQueue + "; ") + tr("not offered here:") + skipped;
      logged = "Saved on " + from.fromQueue + "; not offered here:" + skipped;
    }
  }
  showPreset(applied ? index : 0);
  showStatus(error, logged);
}

void PrintWindow::showPreset(int index) {
  presetShown_ = index;
  presetPopUp_->setItems(presetItems(), presetShown_);
  const std::string origin = index > 0 ? savedOnText(presetNames_[index - 1]) : std::string();
  gtk_label_set_text(GTK_LABEL(presetOrigin_), origin.c_str());
  gtk_widget_set_tooltip_text(presetOrigin_, origin.empty() ? nullptr : origin.c_str());
  gtk_widget_set_visible(presetOrigin_, !origin.empty());
  refreshDeletePresetButton();
}

std::string PrintWindow::savedOnText(const std::string& name) const {
  const std::string queue = presets_.savedOn(name);
  return queue.empty() ? std::string() : tr("Saved on") + (" " + queue);
}

std::vector<PopUpItem> PrintWindow::presetItems() const {
  std::vector<PopUpItem> items{{tr(kLastUsedPreset), true, "", ""}};
  for (const std::string& name : presetNames_) items.push_back({name, true, "", savedOnText(name)});
  return items;
}

void PrintWindow::refreshSavePresetButton() {
  std::string why = presetsProblem_;
  if (why.empty() && *gtk_editable_get_text(GTK_EDITABLE(presetName_)) == '\0')
    why = tr("Type a name for the preset first");
  gtk_widget_set_sensitive(savePresetButton_, why.empty());
  setExplanation(savePresetButton_, why);
}

void PrintWindow::refreshDeletePresetButton() {
  std::string why = presetsProblem_;
  if (why.empty() && presetShown_ <= 0) why = tr("Choose the preset to delete first");
  gtk_widget_set_sensitive(deletePresetButton_, why.empty());
  setExplanation(deletePresetButton_, why);
}

// The choices in use stay as they are; only the name goes from the presets file.
void PrintWindow::deletePreset() {
  if (!presetsProblem_.empty() || presetShown_ <= 0 ||
      static_cast<size_t>(presetShown_) > presetNames_.size())
    return;
  const std::string name = presetNames_[presetShown_ - 1];
  std::string warning, error;
  const bool removed = presets_.remove(name, &warning, &error);
  if (!warning.empty()) *request_.err << "wqprint: warning: " << warning << "\n";
  if (!removed) {
    showStatus(tr("Preset") + std::string(" \"") + name + "\" " + tr("not deleted:") + " " + error,
               "Preset \"" + name + "\" not deleted: " + error);
    return;
  }
  presetNames_ = presets_.names();
  showPreset(0);
  showStatus("");
}

// Saves the current choices under the typed name, as --save-preset does: the panes save their
// values into the print settings, and that one name changes in the presets file at once (an
// explicit act, which Cancel does not undo). The saved preset is then the one selected.
void PrintWindow::savePreset() {
  const std::string name = gtk_editable_get_text(GTK_EDITABLE(presetName_));
  std::string error;
  if (!presetsProblem_.empty() || !wqclient::validPresetName(name, &error)) return;
  std::string warning;
  const bool saved = session_->savePreset(presets_, name, &warning, &error);
  if (!warning.empty()) *request_.err << "wqprint: warning: " << warning << "\n";
  if (!saved) {
    showStatus(tr("Preset") + std::string(" \"") + name + "\" " + tr("not saved:") + " " + error,
               "Preset \"" + name + "\" not saved: " + error);
    return;
  }
  presetNames_ = presets_.names();  // sorted
  const auto at = std::find(presetNames_.begin(), presetNames_.end(), name);
  showPreset(static_cast<int>(at - presetNames_.begin()) + 1);
  gtk_editable_set_text(GTK_EDITABLE(presetName_), "");
  showStatus("");
}

// A user's pick goes the way --set goes; then every widget shows the model again, whether the
// pick was taken or refused.
void PrintWindow::pick(const std::string& key, const std::string& choice) {
  std::string error;
  const bool picked = wqdialog::setOption(session_->dialog(), key, choice, &error);
  touched_ = touched_ || picked;
  refreshAll();
  showStatus(picked ? std::string() : key + "=" + choice + " " + tr("refused:") + " " + error,
             picked ? std::string() : key + "=" + choice + " refused: " + error);
}

void PrintWindow::chooseSheet(const std::string& key, const std::string& value) {
  std::string error;
  const bool chosen = wqdialog::setSheetChoice(session_->dialog().settings(), key, value, &error);
  touched_ = touched_ || chosen;
  afterSheetChange();
  showStatus(error);
}

// The duplex mode goes as --duplex goes: the print settings, then the notification the panes
// refresh on (their duplex constraints run then).
void PrintWindow::chooseDuplex(int mode) {
  wqdialog::setDuplexMode(session_->dialog(), mode);
  touched_ = true;
  afterSheetChange();
  showStatus("");
}

// The paper goes as --paper goes, so that the panes' paper notification runs.
void PrintWindow::choosePaper(const std::string& paper) {
  std::string error;
  const bool chosen = wqdialog::setDestinationPaper(session_->dialog(), paper, &error);
  touched_ = touched_ || chosen;
  afterSheetChange();
  showStatus(error);
}

void PrintWindow::afterSheetChange() {
  refreshAll();
}

void PrintWindow::showPreview(SheetView& part) {
  if (!preview_) preview_ = std::make_unique<PreviewView>(request_.server);
  GtkWidget* widget = preview_->widget();
  if (gtk_widget_get_parent(widget) != part.previewSlot()) {
    if (GtkWidget* parent = gtk_widget_get_parent(widget)) gtk_box_remove(GTK_BOX(parent), widget);
    gtk_box_append(GTK_BOX(part.previewSlot()), widget);
  }
  wqclient::PreviewRequest request;
  request.document = request_.files.empty() ? std::string() : request_.files.front();
  request.options = session_->jobOptions(request_.jobOptions, copiesAndPages());
  request.ppdPath = session_->onServer() ? std::string() : request_.ppdPath;
  const ppd_size_t* size =
      ppdPageSize(session_->dialog().ppd(), wqdialog::destinationPaper(session_->dialog()).c_str());
  request.resolution =
      PreviewView::resolutionFor(size != nullptr ? std::max(size->width, size->length) : 0);
  // A printer of the Printer Application is named by its URI: the preview takes its PPD.
  const wqclient::Destination& destination = session_->destination();
  preview_->show(request, !session_->onServer()             ? std::string()
                          : !destination.printerURI.empty() ? destination.printerURI
                                                            : destination.name);
}

// Turning to a pane brings it up (shouldHide on the one before, willShow on it).
void PrintWindow::pageShown() {
  const char* name = gtk_stack_get_visible_child_name(GTK_STACK(stack_));
  if (name == nullptr) return;
  const std::string page = name;
  if (page.rfind(kPanePagePrefix, 0) == 0)
    session_->dialog().bringUp(
        std::stoul(page.substr(std::char_traits<char>::length(kPanePagePrefix))));
  refreshAll();
}

std::vector<wqclient::JobOption> PrintWindow::copiesAndPages() const {
  std::vector<wqclient::JobOption> pairs;
  const int copies = gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(copies_));
  if (copies > 1) pairs.emplace_back("copies", std::to_string(copies));
  if (gtk_check_button_get_active(GTK_CHECK_BUTTON(rangePages_)))
    pairs.emplace_back("page-ranges", gtk_editable_get_text(GTK_EDITABLE(pageRange_)));
  return pairs;
}

// Prints as `wqprint -d QUEUE FILES` does: the settings are written first, then the job goes
// to the scheduler; lp's line goes to standard output.
void PrintWindow::print() {
  if (const wqclient::PrinterState* state = currentState();
      state != nullptr && state->state == "stopped" && !confirmed_) {
    askBeforePrinting(session_->queue() + " " +
                      tr("is stopped: the job waits until the printer is started again.") +
                      (state->message.empty() ? std::string() : " (" + state->message + ")"));
    return;
  }
  confirmed_ = false;
  std::string error;
  for (const std::string& file : request_.files)
    if (!wqclient::readableFile(file, &error)) {
      showStatus(error);
      return;
    }
  const std::string title = !request_.title.empty()
                                ? request_.title
                                : std::filesystem::path(request_.files.front()).filename().string();
  const std::vector<wqclient::JobOption> options =
      session_->jobOptions(request_.jobOptions, copiesAndPages());
  // The choices are remembered first, as the command line does; a file that cannot be written
  // is a warning, and the job goes out as chosen.
  std::string warning;
  const wqclient::SaveResult saved =
      session_->remember(*memory_, touched_, {.printed = true}, &warning, &error);
  touched_ = false;
  if (saved != wqclient::SaveResult::kSaved)
    *request_.err << "wqprint: warning: " << error
                  << " (the choices of this run are not remembered)\n";
  if (!warning.empty()) *request_.err << "wqprint: warning: " << warning << "\n";
  error.clear();
  std::string report;
  if (!session_->submit(request_.files, title, options, &report, &error)) {
    showStatus(error);
    return;
  }
  *request_.out << report;
  std::string reason;
  if (!wqclient::flushOutput(*request_.out, &reason)) {
    // The job is out; the user must still learn its request id.
    *request_.err << "wqprint: cannot write standard output: " << reason
                  << "\nwqprint: the job was submitted all the same: "
                  << report.substr(0, report.find('\n')) << "\n";
    close(1);
    return;
  }
  close(0);
}

void PrintWindow::askBeforePrinting(const std::string& question) {
  gtk_label_set_text(GTK_LABEL(questionText_), question.c_str());
  gtk_widget_set_visible(question_, TRUE);
}

// The first read at once, then one every few seconds, each on the worker thread.
void PrintWindow::watchStates() {
  // A PPD file has no scheduler behind it; the watch starts once, however often the window maps.
  if (!request_.ppdPath.empty() || stateWork_) return;
  // Off the main loop from the first read on: the state line keeps its size, so a state that
  // arrives moves nothing.
  stateWork_ = std::make_unique<BackgroundWork>();
  readStates();
  stateTimer_ = g_timeout_add_seconds(
      kStateSeconds,
      [](gpointer self) -> gboolean {
        static_cast<PrintWindow*>(self)->readStates();
        return G_SOURCE_CONTINUE;
      },
      this);
}

void PrintWindow::readStates() {
  if (stateWork_->busy()) return;  // the last read has not come back yet
  stateWork_->post([this, server = request_.server, uri = request_.uri]() -> std::function<void()> {
    auto states = std::make_shared<std::map<std::string, wqclient::PrinterState>>();
    auto error = std::make_shared<std::string>();
    if (uri.empty())
      wqclient::readPrinterStates(server, states.get(), error.get());
    else if (wqclient::PrinterState state; wqclient::readPrinterStateAt(uri, &state, error.get()))
      (*states)[uri] = state;  // the printer itself, named by its URI
    return [this, states, error] { showStates(std::move(*states), *error); };
  });
}

const wqclient::PrinterState* PrintWindow::currentState() const {
  if (!session_->onServer() || !statesKnown_) return nullptr;
  const auto found = states_.find(session_->destination().name);
  return found != states_.end() ? &found->second : nullptr;
}

static std::string stateWords(const wqclient::PrinterState& state) {
  return state.state == "stopped"      ? tr("Stopped")
         : state.state == "processing" ? tr("Printing")
                                       : tr("Idle");
}

std::vector<PopUpItem> PrintWindow::printerItems() const {
  std::vector<PopUpItem> items;
  for (const Printer& printer : printers_) {
    std::string title = printer.title;
    // A queue's state is its destination's without the instance; the application's printer's
    // is its URI's.
    const std::string key =
        !printer.request.uri.empty()
            ? printer.request.uri
            : printer.request.destination.substr(0, printer.request.destination.find('/'));
    if (const auto found = states_.find(key);
        statesKnown_ && !key.empty() && found != states_.end())
      title += " — " + stateWords(found->second);
    items.push_back({title, true, "", ""});
  }
  return items;
}

void PrintWindow::showStates(std::map<std::string, wqclient::PrinterState> states,
                             const std::string& error) {
  if (error.empty()) {
    states_ = std::move(states);
    statesKnown_ = true;
  }
  printerPopUp_->setItems(printerItems(), static_cast<int>(printer_));
  std::string text;
  if (!error.empty()) {
    text = error;
  } else if (const wqclient::PrinterState* state = currentState()) {
    text = stateWords(*state) + "; " +
           (state->accepting ? tr("accepts jobs") : tr("does not accept jobs")) + "; " +
           std::to_string(state->jobsWaiting) + " " + tr("job(s) waiting");
    if (!state->location.empty())
      text += "; " + std::string(tr("Location:")) + " " + state->location;
    if (!state->message.empty()) text += "; " + state->message;
    for (const std::string& reason : state->reasons)
      if (reason != "paused" || state->state != "stopped")  // "Stopped" says it already
        text += "; " + tr(wqclient::reasonWords(reason));
  }
  gtk_label_set_text(GTK_LABEL(printerState_), text.c_str());
  gtk_widget_set_tooltip_text(printerState_, text.empty() ? nullptr : text.c_str());
  refreshPrintButton();
}

void PrintWindow::cancel() {
  *request_.err << "wqprint: cancelled: nothing was printed or saved\n";
  close(1);
}

void PrintWindow::close(int status) {
  exitStatus_ = status;
  gtk_widget_set_visible(window_, FALSE);
  g_main_loop_quit(loop_);
}

void PrintWindow::onPageShown(GObject*, GParamSpec*, gpointer self) {
  static_cast<PrintWindow*>(self)->pageShown();
}
void PrintWindow::onPrint(GtkButton*, gpointer self) {
  static_cast<PrintWindow*>(self)->print();
}
void PrintWindow::onCancel(GtkButton*, gpointer self) {
  static_cast<PrintWindow*>(self)->cancel();
}
gboolean PrintWindow::onCloseRequest(GtkWindow*, gpointer self) {
  static_cast<PrintWindow*>(self)->cancel();
  return TRUE;
}
void PrintWindow::onSavePreset(GtkWidget*, gpointer self) {
  static_cast<PrintWindow*>(self)->savePreset();
}
void PrintWindow::onPresetNameChanged(GtkWidget*, gpointer self) {
  static_cast<PrintWindow*>(self)->refreshSavePresetButton();
}
void PrintWindow::onPagesChanged(GtkWidget*, gpointer self) {
  auto* window = static_cast<PrintWindow*>(self);
  gtk_widget_set_sensitive(window->pageRange_,
                           gtk_check_button_get_active(GTK_CHECK_BUTTON(window->rangePages_)));
  window->refreshPrintButton();
  // The pages to print change the sheets: a preview in view follows a range lp would take.
  const bool ranged = gtk_check_button_get_active(GTK_CHECK_BUTTON(window->rangePages_));
  if (ranged && !wqclient::validPageRanges(gtk_editable_get_text(GTK_EDITABLE(window->pageRange_))))
    return;
  GtkWidget* shown = gtk_stack_get_visible_child(GTK_STACK(window->stack_));
  for (SheetView* view : {window->layoutView_.get(), window->paperView_.get()})
    if (view != nullptr && view->widget() == shown) window->showPreview(*view);
}

int runPrintWindow(const wqclient::WindowRequest& request) {
  PrintWindow window(request);
  // Opening the printer (the scheduler's requests, its PPD, the pane bundles) needs no display,
  // so it runs on a thread of its own while GTK starts and reads its theme: the two longest
  // steps before the window can be made, side by side.
  std::string error;
  bool opened = false;
  std::thread opening([&window, &error, &opened] { opened = window.openPrinter(&error); });
  const bool displayed = gtk_init_check();
  if (request.displayOpened) request.displayOpened();
  if (displayed) {
    g_set_prgname("wqprint");
    loadCompactStyle();
  }
  opening.join();
  if (!displayed) {
    const char* display = std::getenv("DISPLAY");
    *request.err << "wqprint: --gui cannot open the display"
                 << (display != nullptr ? std::string(" \"") + display + "\"" : std::string())
                 << "\n";
    return 2;
  }
  if (!opened) {
    *request.err << "wqprint: " << error << "\n";
    return 1;
  }
  return window.run();
}

}  // namespace wqgui
