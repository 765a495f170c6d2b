// The Layout and Paper parts: pop-ups read from the session, picks handed to the window.
#include "sheet_view.h"

#include <cmath>
#include <cstdio>

#include "disabled_causes.h"
#include "ruled_out.h"
#include "sheet_choices.h"
#include "window_texts.h"

namespace wqgui {

namespace {

constexpr const char* kDuplexKey = "Duplex";
constexpr const char* kPaperKey = "PageSize";
constexpr const char* kFitKey = "fit-to-page";
constexpr double kPointsPerInch = 72;
// A point is 1/72 inch and an inch is 25.4 mm, so this is about 2.835 points per millimetre.
constexpr double kPointsPerMillimetre = 72 / 25.4;

// The option names of each part, in the order shown (the paper and two-sided are the PPD's).
const std::vector<std::string>& partKeys(SheetView::Part part) {
  // Static, so the returned reference stays valid. build() and sheetSummary() both walk this
  // order, which keeps the controls and the Summary in step.
  static const std::vector<std::string> layout = {"number-up", "number-up-layout", "page-border",
                                                  kDuplexKey};
  static const std::vector<std::string> paper = {kPaperKey, "orientation-requested", kFitKey,
                                                 "page-set"};
  return part == SheetView::Part::kLayout ? layout : paper;
}

// "8.5 × 11 in" for sizes in quarter inches, else "210 × 297 mm".
std::string dimensions(double width, double length) {
  char text[64];
  const auto quarterInches = [](double points) {
    const double quarters = points / kPointsPerInch * 4;
    // The tolerance absorbs rounding but keeps metric sizes out: 612 points give exactly 34
    // quarters, while 595 points give 33.06 and are rejected.
    return std::fabs(quarters - std::round(quarters)) < 0.01;
  };
  // Both sides must fit before inches are used. 612 by 792 points become "8.5 × 11 in"; 595 by 842
  // become "210 × 297 mm".
  if (quarterInches(width) && quarterInches(length))
    std::snprintf(text, sizeof text, "%g × %g in", std::round(width / kPointsPerInch * 4) / 4,
                  std::round(length / kPointsPerInch * 4) / 4);
  else
    std::snprintf(text, sizeof text, "%.0f × %.0f mm", width / kPointsPerMillimetre,
                  length / kPointsPerMillimetre);
  return text;
}

GtkWidget* rowLabel(const char* text) {
  GtkWidget* label = gtk_label_new(text);
  gtk_label_set_xalign(GTK_LABEL(label), 1);
  return label;
}

// The title of `value` of `key` as the part shows it.
std::string titleOf(const wqdialog::DialogSession& session, const std::string& key,
                    const std::string& value) {
  ppd_file_t* ppd = session.ppd();
  if (key == kDuplexKey) return wqdialog::choiceTitle(ppd, kDuplexKey, value);
  if (key == kPaperKey) {
    const ppd_size_t* size = ppdPageSize(ppd, value.c_str());
    const std::string title = wqdialog::choiceTitle(ppd, kPaperKey, value);
    // A paper without a known size shows its bare title.
    return size != nullptr ? title + " (" + dimensions(size->width, size->length) + ")" : title;
  }
  if (const wqdialog::SheetOption* option = wqdialog::findSheetOption(key))
    for (const wqdialog::SheetChoice& choice : option->choices)
      if (value == choice.value) return tr(choice.title);
  // A value that the option table does not list is shown as it is, so an unexpected setting stays
  // visible.
  return value;
}

// The current choice of `key`.
std::string currentOf(const wqdialog::DialogSession& session, const std::string& key) {
  if (key == kDuplexKey)
    return wqdialog::duplexChoiceFor(wqdialog::duplexModeOf(session.settings()));
  if (key == kPaperKey) return wqdialog::destinationPaper(session);
  return wqdialog::sheetChoice(session.settings(), key);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> sheetSummary(
    SheetView::Part part, const wqdialog::DialogSession& session) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (const std::string& key : partKeys(part)) {
    // Skips what the PPD does not offer, as build() does, so the Summary names no control that the
    // part lacks.
    if ((key == kDuplexKey || key == kPaperKey) &&
        ppdFindOption(session.ppd(), key.c_str()) == nullptr)
      continue;
    // The last branch uses the result of findSheetOption unchecked: each key in partKeys() other
    // than the two PPD ones must be in that table.
    const char* title = key == kDuplexKey  ? "Two-Sided"
                        : key == kPaperKey ? "Paper Size"
                                           : wqdialog::findSheetOption(key)->title;
    entries.emplace_back(tr(title), titleOf(session, key, currentOf(session, key)));
  }
  return entries;
}

// One pop-up line. Item i of popUp stands for values[i], so both must keep the same order and
// length.
struct SheetView::Row {
  std::string key;
  std::unique_ptr<PopUpButton> popUp;
  std::vector<std::string> values;  // each item's choice
};

SheetView::SheetView(Part part, Handlers handlers)
    : part_(part),
      handlers_(std::move(handlers)),
      page_(gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 16)),
      grid_(gtk_grid_new()),
      slot_(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0)) {
  // A new widget has a floating reference; sinking it makes this object an owner, so the page
  // survives being taken out of a container.
  g_object_ref_sink(page_);
  gtk_grid_set_column_spacing(GTK_GRID(grid_), 8);
  gtk_grid_set_row_spacing(GTK_GRID(grid_), 6);
  gtk_widget_set_valign(grid_, GTK_ALIGN_START);
  gtk_widget_set_margin_top(page_, 8);
  gtk_widget_set_margin_start(page_, 8);
  gtk_widget_set_hexpand(slot_, TRUE);
  gtk_box_append(GTK_BOX(page_), grid_);
  gtk_box_append(GTK_BOX(page_), slot_);
}

SheetView::~SheetView() {
  // A container may still hold the page after this object is gone, and a later toggle would then
  // call into a freed view.
  if (fit_ != nullptr) g_signal_handlers_disconnect_by_data(fit_, this);
  // The pop-ups go while page_ still holds their widgets and before the other members their
  // callbacks use.
  rows_.clear();
  g_object_unref(page_);
}

SheetView::Row& SheetView::addPopUpRow(const std::string& key, const char* label, int line) {
  auto row = std::make_unique<Row>();
  row->key = key;
  // The callback may keep this pointer because moving the unique_ptr into rows_, or growing rows_,
  // does not move the Row itself.
  Row* self = row.get();
  row->popUp = std::make_unique<PopUpButton>([this, self](int index) {
    // Drops changes made by refresh() itself and indexes that match no value, such as -1 for no
    // selection.
    if (refreshing_ || index < 0 || static_cast<size_t>(index) >= self->values.size()) return;
    const std::string& value = self->values[index];
    if (self->key == kDuplexKey) {
      // The window takes a mode, not a choice name, so the name is matched back against modes 1 to
      // 3.
      for (int mode = 1; mode <= 3; ++mode)
        if (wqdialog::duplexChoiceFor(mode) == value) handlers_.duplex(mode);
    } else if (self->key == kPaperKey)
      handlers_.paper(value);
    else
      handlers_.choose(self->key, value);
  });
  GtkWidget* name = rowLabel(label);
  // Ties the label to the pop-up for screen readers. The null ends the list of labels and -1 ends
  // the list of relations.
  gtk_accessible_update_relation(GTK_ACCESSIBLE(row->popUp->widget()),
                                 GTK_ACCESSIBLE_RELATION_LABELLED_BY, name, nullptr, -1);
  gtk_widget_set_halign(row->popUp->widget(), GTK_ALIGN_START);
  gtk_grid_attach(GTK_GRID(grid_), name, 0, line, 1, 1);
  gtk_grid_attach(GTK_GRID(grid_), row->popUp->widget(), 1, line, 1, 1);
  rows_.push_back(std::move(row));
  // row is empty after the move, so the reference comes from rows_.
  return *rows_.back();
}

void SheetView::build(wqdialog::DialogSession& session) {
  int line = 0;
  for (const std::string& key : partKeys(part_)) {
    if (key == kDuplexKey) {
      ppd_option_t* duplex = ppdFindOption(session.ppd(), kDuplexKey);
      // Skipped before line++ runs, so the grid gets no empty line.
      if (duplex == nullptr) continue;  // the printer prints on one side
      Row& row = addPopUpRow(key, tr("Two-Sided:"), line++);
      // Only modes whose choice the PPD has become items, so the list may be shorter than three
      // and an item's index is not its mode.
      for (int mode = 1; mode <= 3; ++mode)
        if (ppdFindChoice(duplex, wqdialog::duplexChoiceFor(mode).c_str()) != nullptr)
          row.values.push_back(wqdialog::duplexChoiceFor(mode));
    } else if (key == kPaperKey) {
      ppd_option_t* sizes = ppdFindOption(session.ppd(), kPaperKey);
      if (sizes == nullptr) continue;
      Row& row = addPopUpRow(key, tr("Paper Size:"), line++);
      // Choices for which the PPD gives no page size are left out.
      for (int i = 0; i < sizes->num_choices; ++i)
        if (ppdPageSize(session.ppd(), sizes->choices[i].choice) != nullptr)
          row.values.push_back(sizes->choices[i].choice);
    } else if (key == kFitKey) {
      fit_ = gtk_check_button_new_with_label(tr("Scale to Fit"));
      g_signal_connect(fit_, "toggled", G_CALLBACK(fitToggled), this);
      gtk_grid_attach(GTK_GRID(grid_), fit_, 1, line++, 1, 1);
    } else {
      const wqdialog::SheetOption* option = wqdialog::findSheetOption(key);
      // The title and its colon are translated as one text, so the catalogue needs "Title:"
      // besides the plain title that sheetSummary() looks up.
      Row& row = addPopUpRow(key, tr((std::string(option->title) + ":").c_str()), line++);
      for (const wqdialog::SheetChoice& choice : option->choices)
        row.values.push_back(choice.value);
    }
  }
}

void SheetView::refresh(wqdialog::DialogSession& session) {
  // The rows and their values are fixed by the PPD of the first session; later calls renew only
  // titles, causes and selection. A printer with another PPD therefore needs a new view.
  if (!built_) build(session);
  built_ = true;
  // Stays set until every control is updated. Setting the check button emits "toggled" when its
  // state changes, which would otherwise reach the window as a user's pick.
  refreshing_ = true;
  for (const auto& row : rows_) {
    std::vector<PopUpItem> items;
    const std::string current = currentOf(session, row->key);
    // The duplex mode and the paper are PPD options: what the constraints rule out is disabled.
    const bool checked = row->key == kDuplexKey || row->key == kPaperKey;
    for (const std::string& value : row->values) {
      // An item is enabled when no cause is found, so the -o options, which are not checked here,
      // stay enabled.
      const std::vector<wqdialog::Cause> causes =
          checked ? wqdialog::constraintCausesAgainst(session, row->key, value)
                  : std::vector<wqdialog::Cause>();
      items.push_back({titleOf(session, row->key, value), causes.empty(),
                       causes.empty() ? std::string() : ruledOutText(session, causes), ""});
    }
    // Stays -1, no selection, when the current choice is not among the row's values, for example a
    // paper that build() left out.
    int selected = -1;
    for (size_t i = 0; i < row->values.size(); ++i)
      if (row->values[i] == current) selected = static_cast<int>(i);
    row->popUp->setItems(items, selected);
  }
  // fit_ exists only in the Paper part. Any value other than "true" shows as unchecked.
  if (fit_ != nullptr)
    gtk_check_button_set_active(GTK_CHECK_BUTTON(fit_),
                                wqdialog::sheetChoice(session.settings(), kFitKey) == "true");
  refreshing_ = false;
}

void SheetView::fitToggled(GtkCheckButton* button, gpointer self) {
  auto* view = static_cast<SheetView*>(self);
  if (view->refreshing_) return;
  // Sends the same "true" and "false" texts that refresh() reads back.
  view->handlers_.choose(kFitKey, gtk_check_button_get_active(button) ? "true" : "false");
}

}  // namespace wqgui
