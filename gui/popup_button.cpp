// The pop-up button: a menu button whose pop-over holds one flat button per item.
#include "popup_button.h"

#include <algorithm>

namespace wqgui {

namespace {

constexpr const char* kIndexKey = "wq-item-index";
constexpr const char* kSelectedClass = "wq-selected";

}  // namespace

void setExplanation(GtkWidget* widget, const std::string& text) {
  // Setting a tooltip makes GTK ask the X server where the pointer is (a round trip): one that
  // stays the same is left alone.
  const char* shown = gtk_widget_get_tooltip_text(widget);
  if (text == (shown != nullptr ? shown : "")) return;
  gtk_widget_set_tooltip_text(widget, text.empty() ? nullptr : text.c_str());
  if (text.empty())
    gtk_accessible_reset_property(GTK_ACCESSIBLE(widget), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION);
  else
    gtk_accessible_update_property(GTK_ACCESSIBLE(widget), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION,
                                   text.c_str(), -1);
}

PopUpButton::PopUpButton(std::function<void(int)> onPick)
    : onPick_(std::move(onPick)),
      button_(gtk_menu_button_new()),
      popover_(gtk_popover_new()),
      list_(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0)) {
  g_object_ref_sink(button_);
  gtk_widget_add_css_class(button_, "wq-popup");
  gtk_widget_add_css_class(popover_, "wq-items");
  gtk_popover_set_child(GTK_POPOVER(popover_), list_);
  gtk_popover_set_has_arrow(GTK_POPOVER(popover_), FALSE);
  gtk_menu_button_set_popover(GTK_MENU_BUTTON(button_), popover_);
  // Called before the list opens (and closes), by pointer or keyboard.
  gtk_menu_button_set_create_popup_func(GTK_MENU_BUTTON(button_), aboutToOpen, this, nullptr);
}

PopUpButton::~PopUpButton() {
  gtk_menu_button_set_create_popup_func(GTK_MENU_BUTTON(button_), nullptr, nullptr, nullptr);
  for (GtkWidget* itemButton : itemButtons_) g_signal_handlers_disconnect_by_data(itemButton, this);
  g_object_unref(button_);
}

void PopUpButton::itemClicked(GtkButton* button, gpointer self) {
  auto* popUp = static_cast<PopUpButton*>(self);
  const int index = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), kIndexKey));
  gtk_popover_popdown(GTK_POPOVER(popUp->popover_));
  // A disabled item is insensitive and sends nothing; the check keeps a stray signal out too.
  if (gtk_widget_get_sensitive(GTK_WIDGET(button))) popUp->onPick_(index);
}

void PopUpButton::aboutToOpen(GtkMenuButton*, gpointer self) {
  auto* popUp = static_cast<PopUpButton*>(self);
  if (popUp->listMade_) return;
  popUp->listMade_ = true;
  popUp->showItems();
}

// Most lists are never opened: a window full of pop-ups starts without making their items.
void PopUpButton::setItems(const std::vector<PopUpItem>& items, int selected) {
  items_ = items;
  selected_ = selected;
  titles_.clear();
  for (const PopUpItem& item : items_) titles_.push_back(item.title);
  if (listMade_) showItems();
  const bool shows = selected >= 0 && static_cast<size_t>(selected) < items.size();
  gtk_menu_button_set_label(GTK_MENU_BUTTON(button_), shows ? items[selected].title.c_str() : "");
}

void PopUpButton::showItems() {
  if (titles_ != buttonTitles_) {
    for (GtkWidget* old : itemButtons_) gtk_box_remove(GTK_BOX(list_), old);
    itemButtons_.clear();
    for (size_t i = 0; i < items_.size(); ++i) {
      GtkWidget* itemButton = gtk_button_new_with_label(items_[i].title.c_str());
      gtk_button_set_has_frame(GTK_BUTTON(itemButton), FALSE);
      gtk_widget_set_halign(gtk_button_get_child(GTK_BUTTON(itemButton)), GTK_ALIGN_START);
      g_object_set_data(G_OBJECT(itemButton), kIndexKey, GINT_TO_POINTER(static_cast<int>(i)));
      g_signal_connect(itemButton, "clicked", G_CALLBACK(itemClicked), this);
      gtk_box_append(GTK_BOX(list_), itemButton);
      itemButtons_.push_back(itemButton);
    }
    buttonTitles_ = titles_;
  }
  for (size_t i = 0; i < items_.size(); ++i) {
    GtkWidget* itemButton = itemButtons_[i];
    gtk_widget_set_sensitive(itemButton, items_[i].enabled);
    setExplanation(itemButton, items_[i].enabled ? items_[i].detail : items_[i].whyDisabled);
    if (static_cast<int>(i) == selected_)
      gtk_widget_add_css_class(itemButton, kSelectedClass);
    else
      gtk_widget_remove_css_class(itemButton, kSelectedClass);
  }
}

int PopUpButton::widestNaturalWidth() {
  // The button's own width with the title it shows, less that title's, plus the widest title's:
  // measured on one text layout, without a label widget per item.
  PangoLayout* layout = gtk_widget_create_pango_layout(button_, nullptr);
  auto textWidth = [layout](const char* text) {
    pango_layout_set_text(layout, text, -1);
    int width = 0;
    pango_layout_get_pixel_size(layout, &width, nullptr);
    return width;
  };
  int natural = 0;
  gtk_widget_measure(button_, GTK_ORIENTATION_HORIZONTAL, -1, nullptr, &natural, nullptr, nullptr);
  const char* shown = gtk_menu_button_get_label(GTK_MENU_BUTTON(button_));
  int widest = 0;
  for (const std::string& title : titles_) widest = std::max(widest, textWidth(title.c_str()));
  const int shownWidth = textWidth(shown != nullptr ? shown : "");
  g_object_unref(layout);
  return natural - shownWidth + widest;
}

}  // namespace wqgui
