// The Summary page's widgets.
#include "summary_view.h"

#include "pane_summary.h"
#include "sheet_view.h"
#include "window_texts.h"

namespace wqgui {

// Builds a two-column grid in two passes: the first gathers the layout and paper summaries and
// each loaded pane's entries into one list, and the second lays them out with the same code. A
// part without entries still gets its heading. The texts are read at the call, so a later change
// in the session does not reach a grid already built.
GtkWidget* makeSummary(const wqdialog::DialogSession& session) {
  GtkWidget* grid = gtk_grid_new();
  gtk_grid_set_column_spacing(GTK_GRID(grid), 12);
  gtk_grid_set_row_spacing(GTK_GRID(grid), 4);
  int row = 0;
  // The window's own parts first, as the dialog orders them, then each pane.
  std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> parts;
  parts.emplace_back(tr("Layout"), sheetSummary(SheetView::Part::kLayout, session));
  parts.emplace_back(tr("Paper"), sheetSummary(SheetView::Part::kPaper, session));
  for (const wqdialog::LoadedPane& pane : session.panes())
    parts.emplace_back(pane.title, wqdialog::summaryEntries(pane));
  for (const auto& [partTitle, entries] : parts) {
    GtkWidget* heading = gtk_label_new(partTitle.c_str());
    gtk_widget_add_css_class(heading, "heading");
    gtk_label_set_xalign(GTK_LABEL(heading), 0);
    gtk_widget_set_margin_top(heading, row == 0 ? 0 : 8);
    // A heading advances the row, while a name and its value share one: after a heading in row 0,
    // two entries take rows 1 and 2.
    gtk_grid_attach(GTK_GRID(grid), heading, 0, row++, 2, 1);
    for (const auto& [title, text] : entries) {
      GtkWidget* name = gtk_label_new((title + ":").c_str());
      GtkWidget* value = gtk_label_new(text.c_str());
      gtk_label_set_xalign(GTK_LABEL(name), 1);
      gtk_label_set_xalign(GTK_LABEL(value), 0);
      gtk_widget_set_margin_start(name, 12);
      gtk_grid_attach(GTK_GRID(grid), name, 0, row, 1, 1);
      gtk_grid_attach(GTK_GRID(grid), value, 1, row++, 1, 1);
    }
  }
  return grid;
}

}  // namespace wqgui
