// One pane drawn from its toolkit model: every shown control placed where the model's frame
// puts it (origin bottom left, scaled uniformly), labels grey where the model says, pop-ups with
// their items, check boxes. The widgets only show the model: a user action goes to the dialog
// as a pick, and refresh() reads every widget back from the model.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialog_session.h"
#include "popup_button.h"

namespace wqgui {

// A user's pick: the control's PPD keyword and the choice ("True"/"False" for a check box).
using PickHandler = std::function<void(const std::string& key, const std::string& choice)>;
// Why a control (item null) or one of its items is disabled.
using CauseProvider = std::function<std::string(const NSControl* control, const NSMenuItem* item)>;

class PaneView {
 public:
  PaneView(const wqdialog::LoadedPane& pane, PickHandler onPick);
  ~PaneView();
  PaneView(const PaneView&) = delete;
  PaneView& operator=(const PaneView&) = delete;

  // The pane's widget (a fixed-position container); this object holds a reference.
  GtkWidget* widget() const { return fixed_; }
  // Shows the model's state in every widget.
  void refresh(const CauseProvider& explain);
  // The smallest uniform scale at which every control's content fits its scaled frame (at
  // least 1), as the widgets show now.
  double neededScale() const;
  // Places every widget at its model frame times `scale`.
  void place(double scale);

 private:
  struct Shown;
  void build(const wqdialog::LoadedPane& pane);
  void refreshOne(Shown& shown, const CauseProvider& explain);
  static void checkToggled(GtkCheckButton* button, gpointer data);

  NSView* root_;
  PickHandler onPick_;
  GtkWidget* fixed_;
  std::vector<std::unique_ptr<Shown>> shown_;
  bool refreshing_ = false;  // widgets set from the model send no picks
};

}  // namespace wqgui
