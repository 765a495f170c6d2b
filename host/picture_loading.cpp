// picture_rendering.h's functions, reached through the pictures module, which is loaded the
// first time a picture is drawn or measured.
#include <cctype>
#include <limits>

#include "picture_module.h"
#include "picture_rendering.h"
#include "program_module.h"

namespace wqhost {

namespace {

const PictureFunctions* loaded = nullptr;

// The module's table, loading it on first use; null with *error when it cannot be loaded.
const PictureFunctions* pictures(std::string* error) {
  static std::string failure;
  if (loaded == nullptr && failure.empty()) {
    auto entry = reinterpret_cast<PictureEntryPoint>(
        programModuleEntry(kPictureModule, kPictureEntryPoint, &failure));
    if (entry != nullptr) loaded = entry();
  }
  if (loaded == nullptr && error != nullptr) *error = failure;
  return loaded;
}

}  // namespace

bool renderPanePNG(const LoadedPane& pane, const std::string& path, std::string* error) {
  const PictureFunctions* module = pictures(error);
  return module != nullptr && module->drawPanePNG(pane, path, error);
}

double pictureTextOverflow(const std::string& controlClass, double width, const std::string& text) {
  const PictureFunctions* module = pictures(nullptr);
  // Without the module nothing can be measured: no text counts as fitting.
  return module != nullptr ? module->textOverflow(controlClass, width, text)
                           : std::numeric_limits<double>::infinity();
}

void releasePictureCaches() {
  // Only a module already loaded has caches to free.
  if (loaded != nullptr) loaded->releaseCaches();
}

std::string pictureFileName(size_t index, const std::string& name) {
  std::string file = std::to_string(index + 1) + "-";
  for (unsigned char c : name)
    if (std::isalnum(c) || c == '-' || c == '_') file += static_cast<char>(c);
  return file + ".png";
}

}  // namespace wqhost
