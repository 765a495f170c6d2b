// The two shared text colours, black and grey; immortal, like every shared toolkit object.
#include "platform/toolkit.h"

NSColor* NSColor::blackColor() {
  static NSColor* const black = [] {
    auto* color = new NSColor("black");
    color->makeImmortal();
    return color;
  }();
  return black;
}

NSColor* NSColor::grayColor() {
  static NSColor* const gray = [] {
    auto* color = new NSColor("gray");
    color->makeImmortal();
    return color;
  }();
  return gray;
}
