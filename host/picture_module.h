// The pictures module (wqprint-pictures.so): the cairo drawing behind picture_rendering.h, in a
// module of its own so that only --render (and the checks that measure drawn text) load cairo
// and fontconfig. Its one entry point hands over the table below.
#pragma once

#include <string>

#include "dialog_session.h"

namespace wqhost {

using wqdialog::LoadedPane;

// The module's functions; each does what picture_rendering.h says of the function it stands for.
struct PictureFunctions {
  bool (*drawPanePNG)(const LoadedPane& pane, const std::string& path, std::string* error);
  double (*textOverflow)(const std::string& controlClass, double width, const std::string& text);
  void (*releaseCaches)();
};

// The module's own implementations (only the module defines them).
bool drawPanePNG(const LoadedPane& pane, const std::string& path, std::string* error);
double drawnTextOverflow(const std::string& controlClass, double width, const std::string& text);
void releaseDrawingCaches();

constexpr const char kPictureModule[] = "wqprint-pictures.so";
constexpr const char kPictureEntryPoint[] = "wqprint_picture_functions";
using PictureEntryPoint = const PictureFunctions* (*)();

}  // namespace wqhost
