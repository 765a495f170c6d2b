// Pairing a control with its label by the model's frames.
#include "control_labels.h"

#include "user_actions.h"
#include "view_walk.h"

namespace wqdialog {

namespace {

// A label may reach a few points into its control's frame and still be its label.
constexpr double kOverlapTolerance = 4;

}  // namespace

// Both passes use frames from one walk of the tree, so the control's frame and the labels' frames
// can be compared directly. Gives null too when the control is not under `root`.
NSTextField* labelOf(NSView* root, const NSView* control) {
  const std::vector<WalkedView> views = walkViewTree(root);
  NSRect at{};
  bool found = false;
  for (const WalkedView& entry : views)
    if (entry.view == control) {
      at = entry.frame;
      found = true;
    }
  if (!found) return nullptr;
  NSTextField* best = nullptr;
  double bestRight = 0;
  for (const WalkedView& entry : views) {
    if (!entry.shown || classify(entry.view) != ControlClass::kLabel) continue;
    const double centre = entry.frame.origin.y + entry.frame.size.height / 2;
    const double right = entry.frame.origin.x + entry.frame.size.width;
    if (centre < at.origin.y || centre > at.origin.y + at.size.height) continue;
    // With a control starting at x = 100, a label ending at 104 still counts and one ending at 105
    // does not.
    if (right > at.origin.x + kOverlapTolerance) continue;
    // The strict comparison keeps the label walked first when two end at the same x.
    if (best == nullptr || right > bestRight) {
      best = static_cast<NSTextField*>(entry.view);
      bestRight = right;
    }
  }
  return best;
}

// A null label gives "", as does one holding only colons and spaces.
std::string labelName(const NSTextField* label) {
  std::string text = label != nullptr ? WQStringToUTF8(label->stringValue()) : std::string();
  while (!text.empty() && (text.back() == ':' || text.back() == ' ')) text.pop_back();
  return text;
}

std::string controlName(const DialogSession& session, const std::string& key) {
  std::vector<NSView*> roots;
  // One root per pane, in pane order: this is what lets bound.root index panes() below.
  for (const LoadedPane& pane : session.panes()) roots.push_back(pane.view);
  const BoundControl bound = findBoundControl(roots, key);
  if (bound.control == nullptr) return {};
  // Tested before NSButton because a pop-up is also an NSButton in AppKit; its own title would not
  // be its label.
  if (auto* popUp = dynamic_cast<NSPopUpButton*>(bound.control))
    return labelName(labelOf(session.panes()[bound.root].view, popUp));
  if (auto* box = dynamic_cast<NSButton*>(bound.control))
    return box->title() != nullptr ? WQStringToUTF8(box->title()) : std::string();
  return {};
}

}  // namespace wqdialog
