// Widgets for a pane's controls, placed by the model's frames and read back from the model.
#include "pane_view.h"

#include <algorithm>
#include <cmath>

#include "control_labels.h"
#include "user_actions.h"
#include "view_walk.h"

namespace wqgui {

using wqdialog::ControlClass;

namespace {

// Mirrors a pane's model in GTK widgets and turns user actions into picks. build() walks the view
// tree once and makes a widget for each shown view of a supported kind, still blank and at the
// container's origin. refresh() then copies text, state, items and visibility from the model, and
// place() sets positions and sizes. neededScale() measures what the widgets show at that moment,
// so it is of use only after a refresh(). Picks go out through onPick_ and change nothing in the
// model here; the next refresh() brings the widgets back in line.
constexpr const char* kOnChoice = "True";
constexpr const char* kOffChoice = "False";

// A view that is not a control has no enabled state and counts as enabled.
bool enabledControl(const NSView* view) {
  auto* control = dynamic_cast<const NSControl*>(view);
  return control == nullptr || control->isEnabled();
}

}  // namespace

// One shown control and its widget.
struct PaneView::Shown {
  // A signal callback is handed only the Shown; through this it reaches onPick_ and refreshing_.
  PaneView* owner = nullptr;
  NSView* view = nullptr;
  ControlClass kind = ControlClass::kView;
  // Taken once in build(); neededScale() and place() both work from this copy.
  NSRect frame{};  // in the pane's coordinates, origin bottom left
  GtkWidget* widget = nullptr;
  // Set only for kPopUp, where widget is this object's button.
  std::unique_ptr<PopUpButton> popUp;
};

PaneView::PaneView(const wqdialog::LoadedPane& pane, PickHandler onPick)
    : root_(pane.view), onPick_(std::move(onPick)), fixed_(gtk_fixed_new()) {
  g_object_ref_sink(fixed_);
  gtk_widget_add_css_class(fixed_, "wq-pane");
  build(pane);
}

PaneView::~PaneView() {
  // The toggled handlers hold raw Shown pointers, and the check boxes can outlive this object if a
  // container still holds the pane's widget. They are disconnected before shown_ frees those
  // pointers; a PopUpButton disconnects its own items.
  for (auto& shown : shown_)
    if (shown->kind == ControlClass::kCheckBox)
      g_signal_handlers_disconnect_by_data(shown->widget, shown.get());
  shown_.clear();
  g_object_unref(fixed_);
}

void PaneView::build(const wqdialog::LoadedPane& pane) {
  // Linked only after the walk, since a label may come later in the tree than its pop-up. The raw
  // pointers stay good because moving a unique_ptr into shown_ does not move the Shown itself.
  std::vector<std::pair<Shown*, NSTextField*>> labelled;
  for (const wqdialog::WalkedView& entry : wqdialog::walkViewTree(pane.view)) {
    if (!entry.shown) continue;  // hidden controls are absent
    auto shown = std::make_unique<Shown>();
    shown->owner = this;
    shown->view = entry.view;
    shown->kind = wqdialog::classify(entry.view);
    shown->frame = entry.frame;
    switch (shown->kind) {
      case ControlClass::kLabel:
        shown->widget = gtk_label_new("");
        gtk_label_set_xalign(GTK_LABEL(shown->widget), 0);
        break;
      case ControlClass::kTextField:
        shown->widget = gtk_entry_new();
        gtk_editable_set_editable(GTK_EDITABLE(shown->widget), FALSE);
        break;
      case ControlClass::kCheckBox:
        shown->widget = gtk_check_button_new();
        g_signal_connect(shown->widget, "toggled", G_CALLBACK(checkToggled), shown.get());
        break;
      case ControlClass::kPopUp: {
        Shown* self = shown.get();
        // The index fits the model directly because refreshOne() lists every item, disabled ones
        // too, in the model's order.
        shown->popUp = std::make_unique<PopUpButton>([self](int index) {
          auto* popUp = static_cast<NSPopUpButton*>(self->view);
          const std::string choice = wqdialog::representedText(popUp->itemAtIndex(index));
          self->owner->onPick_(wqdialog::ppdKeyOf(popUp), choice);
        });
        shown->widget = shown->popUp->widget();
        if (NSTextField* label = wqdialog::labelOf(pane.view, entry.view))
          labelled.emplace_back(self, label);
        break;
      }
      // This continues the loop over the views and frees the new Shown, so whatever is in shown_
      // has a widget.
      default:
        continue;  // views, images and other controls show nothing of their own
    }
    gtk_fixed_put(GTK_FIXED(fixed_), shown->widget, 0, 0);
    shown_.push_back(std::move(shown));
  }
  // A pop-up's accessible name is its label's text.
  for (auto& [popUp, label] : labelled)
    for (auto& shown : shown_)
      if (shown->view == label)
        gtk_accessible_update_relation(GTK_ACCESSIBLE(popUp->widget),
                                       GTK_ACCESSIBLE_RELATION_LABELLED_BY, shown->widget, nullptr,
                                       -1);
  const NSRect bounds = pane.view->bounds();
  gtk_widget_set_size_request(fixed_, static_cast<int>(bounds.size.width),
                              static_cast<int>(bounds.size.height));
}

void PaneView::checkToggled(GtkCheckButton* button, gpointer data) {
  auto* shown = static_cast<Shown*>(data);
  // Setting the box from the model emits "toggled" as well; without this test a refresh would send
  // the model's own state back as a pick.
  if (shown->owner->refreshing_) return;
  const bool on = gtk_check_button_get_active(button);
  shown->owner->onPick_(wqdialog::ppdKeyOf(shown->view), on ? kOnChoice : kOffChoice);
}

void PaneView::refresh(const CauseProvider& explain) {
  refreshing_ = true;
  std::vector<NSView*> visible;
  // Walked again because visibility can change after build(). A view that was hidden at that time
  // has no widget here, so this only hides widgets and shows them again.
  for (const wqdialog::WalkedView& entry : wqdialog::walkViewTree(root_))
    if (entry.shown) visible.push_back(entry.view);
  for (auto& shown : shown_) {
    gtk_widget_set_visible(shown->widget,
                           std::find(visible.begin(), visible.end(), shown->view) != visible.end());
    refreshOne(*shown, explain);
  }
  refreshing_ = false;
}

void PaneView::refreshOne(Shown& shown, const CauseProvider& explain) {
  const bool enabled = enabledControl(shown.view);
  auto* control = dynamic_cast<NSControl*>(shown.view);
  gtk_widget_set_sensitive(shown.widget, enabled);
  switch (shown.kind) {
    case ControlClass::kLabel: {
      auto* field = static_cast<NSTextField*>(shown.view);
      gtk_label_set_text(GTK_LABEL(shown.widget), WQStringToUTF8(field->stringValue()).c_str());
      // A grey label is shown as the theme shows a disabled one.
      gtk_widget_set_sensitive(shown.widget, enabled && field->textColor() != NSColor::grayColor());
      return;
    }
    case ControlClass::kTextField:
      gtk_editable_set_text(GTK_EDITABLE(shown.widget),
                            WQStringToUTF8(control->stringValue()).c_str());
      return;
    case ControlClass::kCheckBox: {
      auto* box = static_cast<NSButton*>(shown.view);
      gtk_check_button_set_label(GTK_CHECK_BUTTON(shown.widget),
                                 WQStringToUTF8(box->title()).c_str());
      // State 1 is on and 0 is off; any other, such as -1, leaves the box unchecked and drawn as
      // inconsistent.
      gtk_check_button_set_active(GTK_CHECK_BUTTON(shown.widget), box->state() == 1);
      gtk_check_button_set_inconsistent(GTK_CHECK_BUTTON(shown.widget),
                                        box->state() != 0 && box->state() != 1);
      break;
    }
    case ControlClass::kPopUp: {
      auto* popUp = static_cast<NSPopUpButton*>(shown.view);
      std::vector<PopUpItem> items;
      for (NSInteger i = 0; i < popUp->numberOfItems(); ++i) {
        NSMenuItem* item = popUp->itemAtIndex(i);
        PopUpItem shownItem;
        shownItem.title = WQStringToUTF8(item->title());
        // An item without a choice cannot be picked as the command line picks.
        shownItem.enabled = item->isEnabled() && !wqdialog::representedText(item).empty();
        if (!shownItem.enabled) shownItem.whyDisabled = explain(popUp, item);
        items.push_back(std::move(shownItem));
      }
      shown.popUp->setItems(items, static_cast<int>(popUp->indexOfSelectedItem()));
      break;
    }
    default:
      return;
  }
  // Reached by check boxes and pop-ups only. The empty text for an enabled control clears a reason
  // left from when it was disabled.
  setExplanation(shown.widget, enabled ? std::string() : explain(control, nullptr));
}

double PaneView::neededScale() const {
  double scale = 1;
  for (const auto& shown : shown_) {
    // An empty frame would make the divisions below divide by zero.
    if (shown->frame.size.width <= 0 || shown->frame.size.height <= 0) continue;
    // Labels and check boxes must show their whole text, a pop-up its widest item.
    int width = 0;
    int height = 0;
    gtk_widget_measure(shown->widget, GTK_ORIENTATION_HORIZONTAL, -1, nullptr, &width, nullptr,
                       nullptr);
    gtk_widget_measure(shown->widget, GTK_ORIENTATION_VERTICAL, -1, &height, nullptr, nullptr,
                       nullptr);
    if (shown->popUp) width = std::max(width, shown->popUp->widestNaturalWidth());
    // The tightest control decides: a frame of 100 by 20 whose content needs 130 by 24 gives 1.3
    // and 1.2, so the scale becomes at least 1.3.
    scale = std::max({scale, width / shown->frame.size.width, height / shown->frame.size.height});
  }
  return scale;
}

void PaneView::place(double scale) {
  const NSRect bounds = root_->bounds();
  for (auto& shown : shown_) {
    const NSRect& f = shown->frame;
    // In a pane 300 high, a control at y 40 with height 20 has its top at 240, which a scale of
    // 1.5 moves to 360.
    const double top = bounds.size.height - f.origin.y - f.size.height;  // y flipped
    gtk_fixed_move(GTK_FIXED(fixed_), shown->widget, f.origin.x * scale, top * scale);
    // Rounded up so that a widget never gets less than its scaled frame: a width of 101 at scale
    // 1.25 is 126.25 and becomes 127.
    gtk_widget_set_size_request(shown->widget, static_cast<int>(std::ceil(f.size.width * scale)),
                                static_cast<int>(std::ceil(f.size.height * scale)));
  }
  gtk_widget_set_size_request(fixed_, static_cast<int>(std::ceil(bounds.size.width * scale)),
                              static_cast<int>(std::ceil(bounds.size.height * scale)));
}

}  // namespace wqgui
