// View tree walking and control classification shared by the renderings and the user actions.
#include "view_walk.h"

#include <iterator>

namespace wqdialog {

namespace {

constexpr const char* kPPDKeyAttribute = "ppdKey";

// Appends each subview before its own subviews. `origin` is where `view` starts in the top view's
// coordinates, so a control at (10, 10) in a group at (0, 100) is entered at (10, 110).
void walk(NSView* view, NSPoint origin, bool shown, std::vector<WalkedView>* out) {
  for (NSView* sub : view->subviews()) {
    const NSRect own = sub->frame();
    WalkedView entry;
    entry.view = sub;
    entry.frame = NSMakeRect(origin.x + own.origin.x, origin.y + own.origin.y, own.size.width,
                             own.size.height);
    // Once false, this stays false for the whole subtree. Hidden views are still entered, which
    // lets findBoundControl report hiddenOnly.
    entry.shown = shown && !sub->isHidden();
    out->push_back(entry);
    walk(sub, entry.frame.origin, entry.shown, out);
  }
}

}  // namespace

std::vector<WalkedView> walkViewTree(NSView* root) {
  std::vector<WalkedView> out;
  // The start is the zero point and not the root's own frame origin, because entries are relative
  // to the root. A hidden root marks every entry as not shown.
  if (root != nullptr) walk(root, NSPoint{}, !root->isHidden(), &out);
  return out;
}

ControlClass classify(const NSView* view) {
  // Most derived classes first.
  if (dynamic_cast<const NSPopUpButton*>(view) != nullptr) return ControlClass::kPopUp;
  // Any button that is not a pop-up counts as a check box, whatever its style.
  if (dynamic_cast<const NSButton*>(view) != nullptr) return ControlClass::kCheckBox;
  if (auto* text = dynamic_cast<const NSTextField*>(view); text != nullptr)
    return text->isEditable() ? ControlClass::kTextField : ControlClass::kLabel;
  if (dynamic_cast<const NSMatrix*>(view) != nullptr) return ControlClass::kMatrix;
  if (dynamic_cast<const NSImageView*>(view) != nullptr) return ControlClass::kImage;
  if (dynamic_cast<const NSControl*>(view) != nullptr) return ControlClass::kControl;
  return ControlClass::kView;
}

const char* controlClassName(ControlClass kind) {
  // In the order of ControlClass.
  static constexpr const char* kNames[] = {"view",      "checkbox", "popup", "label",
                                           "textfield", "matrix",   "image", "control"};
  // The names are found by the enum's numeric value, so a new kind must be added at the same place
  // in both lists; a value past the table reads as "view".
  const auto index = static_cast<size_t>(kind);
  return index < std::size(kNames) ? kNames[index] : "view";
}

// A missing attribute and an empty one look the same to callers. The view must not be null.
std::string ppdKeyOf(const NSView* view) {
  auto it = view->userAttributes().find(kPPDKeyAttribute);
  return it == view->userAttributes().end() ? std::string() : it->second;
}

}  // namespace wqdialog
