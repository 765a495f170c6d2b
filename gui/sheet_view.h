// The window's parts around the panes, as a print dialog has them: Layout (pages per sheet,
// their order, the border, two-sided) and Paper (size, orientation, scale to fit, pages to
// print). Each control shows the session's current choice and hands the user's pick to the
// window, which makes it the way the command line does (-o, --duplex, --paper). Two-sided and
// paper items that the PPD's constraints rule out stay visible, disabled, with their cause.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialog_session.h"
#include "popup_button.h"

namespace wqgui {

class SheetView {
 public:
  enum class Part { kLayout, kPaper };
  struct Handlers {
    std::function<void(const std::string& key, const std::string& value)> choose;  // -o KEY=VALUE
    std::function<void(int mode)> duplex;                                          // as --duplex
    std::function<void(const std::string& paper)> paper;                           // as --paper
  };

  SheetView(Part part, Handlers handlers);
  ~SheetView();
  SheetView(const SheetView&) = delete;
  SheetView& operator=(const SheetView&) = delete;

  // The part's page (this object holds a reference): its controls, and beside them a slot the
  // window may put the preview in.
  GtkWidget* widget() const { return page_; }
  GtkWidget* previewSlot() const { return slot_; }
  // Shows the session's choices; the controls are made on the first call, so a part never
  // shown costs nothing.
  void refresh(wqdialog::DialogSession& session);

 private:
  struct Row;
  void build(wqdialog::DialogSession& session);
  Row& addPopUpRow(const std::string& key, const char* label, int line);
  static void fitToggled(GtkCheckButton* button, gpointer self);

  Part part_;
  Handlers handlers_;
  GtkWidget* page_;
  GtkWidget* grid_;
  GtkWidget* slot_;
  GtkWidget* fit_ = nullptr;  // Scale to Fit (the Paper part)
  std::vector<std::unique_ptr<Row>> rows_;
  bool built_ = false;
  bool refreshing_ = false;  // widgets set from the session send no picks
};

// The part's choices as the Summary lists them: (title, shown choice).
std::vector<std::pair<std::string, std::string>> sheetSummary(
    SheetView::Part part, const wqdialog::DialogSession& session);

}  // namespace wqgui
