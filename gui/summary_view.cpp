// The Summary page's widgets.
#include "summary_view.h"

#include "pane_summary.h"

namespace wqgui {

GtkWidget* makeSummary(const wqdialog::DialogSession& session) {
  GtkWidget* grid = gtk_grid_new();
  gtk_grid_set_column_spacing(GTK_GRID(grid), 12);
  gtk_grid_set_row_spacing(GTK_GRID(grid), 4);
  int row = 0;
  for (const wqdialog::LoadedPane& pane : session.panes()) {
    GtkWidget* heading = gtk_label_new(pane.title.c_str());
    gtk_widget_add_css_class(heading, "heading");
    gtk_label_set_xalign(GTK_LABEL(heading), 0);
    gtk_widget_set_margin_top(heading, row == 0 ? 0 : 8);
    gtk_grid_attach(GTK_GRID(grid), heading, 0, row++, 2, 1);
    for (const auto& [title, text] : wqdialog::summaryEntries(pane)) {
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
