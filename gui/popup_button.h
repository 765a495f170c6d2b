// A pop-up button for the window: a button showing the selected item that opens a list of the
// items. Unlike GTK 4.8's drop-down, each item can be disabled on its own: a disabled item stays
// visible, cannot be chosen by pointer or keyboard, and carries its reason as tooltip and
// accessible description.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

namespace wqgui {

struct PopUpItem {
  std::string title;
  bool enabled = true;
  std::string whyDisabled;  // tooltip and accessible description of a disabled item
  std::string detail;       // tooltip and accessible description of an enabled item
};

class PopUpButton {
 public:
  // `onPick` gets the index of an enabled item the user chose.
  explicit PopUpButton(std::function<void(int)> onPick);
  // Stops the items' signals and lets go of the button (its container may still hold it).
  ~PopUpButton();
  PopUpButton(const PopUpButton&) = delete;
  PopUpButton& operator=(const PopUpButton&) = delete;

  // The widget to place; this object and its container each hold a reference.
  GtkWidget* widget() const { return button_; }
  // Shows `items` with `selected` (-1: none) on the button. The list itself is made when it is
  // first opened, and made anew only when the titles change, so an open list keeps its focus.
  void setItems(const std::vector<PopUpItem>& items, int selected);
  // The width the button needs to show its widest item.
  int widestNaturalWidth();

 private:
  static void itemClicked(GtkButton* button, gpointer self);
  static void aboutToOpen(GtkMenuButton* button, gpointer self);
  // Brings the list's buttons in line with items_.
  void showItems();

  std::function<void(int)> onPick_;
  GtkWidget* button_;
  GtkWidget* popover_;
  GtkWidget* list_;
  std::vector<PopUpItem> items_;
  int selected_ = -1;
  std::vector<std::string> titles_;
  bool listMade_ = false;  // the list has been opened once: its buttons follow items_
  std::vector<GtkWidget*> itemButtons_;
  std::vector<std::string> buttonTitles_;  // the titles itemButtons_ were made with
};

// Sets a widget's tooltip and accessible description to `text`, or clears both when empty.
void setExplanation(GtkWidget* widget, const std::string& text);

}  // namespace wqgui
