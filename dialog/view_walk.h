// Walking a pane's view tree as its front ends see it: every view below the pane's top view,
// with its frame in the pane's coordinates and whether it is on screen at all.
#pragma once

#include <string>
#include <vector>

#include "platform/toolkit.h"

namespace wqdialog {

struct WalkedView {
  NSView* view = nullptr;
  NSRect frame{};      // in the coordinates of the pane's top view (origin bottom left)
  bool shown = false;  // neither the view nor any view above it is hidden
};

// The subviews of `root`, depth first in subview order (root itself excluded).
std::vector<WalkedView> walkViewTree(NSView* root);

// The control kinds the front ends tell apart.
enum class ControlClass { kView, kCheckBox, kPopUp, kLabel, kTextField, kMatrix, kImage, kControl };
ControlClass classify(const NSView* view);
// "checkbox", "popup", "label", "textfield", "matrix", "image", "control", "view".
const char* controlClassName(ControlClass kind);

// The view's "ppdKey" user attribute, or empty.
std::string ppdKeyOf(const NSView* view);

}  // namespace wqdialog
