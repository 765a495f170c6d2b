// The Summary page: every pane's summary (its summaryInfo), pane by pane.
#pragma once

#include <gtk/gtk.h>

#include "dialog_session.h"

namespace wqgui {

// A new box (floating reference) listing each pane's title and its summary's "title: text" rows.
GtkWidget* makeSummary(const wqdialog::DialogSession& session);

}  // namespace wqgui
