// Pictures of the panes: each pane drawn with cairo from the toolkit model into a PNG the size
// of its view, one pixel per point. Shown controls are drawn at their frames (the model's
// origin is bottom left, the picture's top left); disabled controls and grey labels are drawn
// grey; hidden controls are absent.
#pragma once

#include <string>

#include "dialog_session.h"

namespace wqhost {

using wqdialog::LoadedPane;

// Draws `pane` into a new PNG file that takes the place of `path` (a link there is replaced,
// never written through). False with *error when the view is empty or the file cannot be
// written; nothing is left at `path` by a failed write.
bool renderPanePNG(const LoadedPane& pane, const std::string& path, std::string* error);

// By how many points a picture cuts `text` short when it draws it in a control of class
// `controlClass` (as the JSON names it: "label", "checkbox", "popup" for an item title...) that
// is `width` wide; zero or less when the text fits. Zero for classes that draw no text.
double pictureTextOverflow(const std::string& controlClass, double width, const std::string& text);

// Frees the font caches that cairo and fontconfig keep for the whole process, once no more
// pictures will be drawn (so that a leak checker sees a clean exit).
void releasePictureCaches();

// The picture's file name for the pane at `index` (0-based) named `name` (paneName, the same in
// every language): "1-Setup.png", "3-ImageLayout.png".
std::string pictureFileName(size_t index, const std::string& name);

}  // namespace wqhost
