// Check boxes (buttons with a title, a state and an optional image) and image views.
#include "platform/toolkit.h"

// Keeps titles and images alive by reference count: each setter retains the new object before
// releasing the old one, and the destructors release what is still held. A null title is stored as
// null but read back as an empty string.
NSButton::~NSButton() {
  if (title_ != nullptr) CFRelease(title_);
  if (image_ != nullptr) image_->release();
}

CFStringRef NSButton::title() const {
  return title_ != nullptr ? title_ : CFSTR("");
}

void NSButton::setTitle(CFStringRef title) {
  if (title == title_) return;
  if (title != nullptr) CFRetain(title);
  if (title_ != nullptr) CFRelease(title_);
  title_ = title;
}

void NSButton::setImage(NSImage* image) {
  if (image == image_) return;
  if (image != nullptr) image->retain();
  if (image_ != nullptr) image_->release();
  image_ = image;
}

NSImageView::~NSImageView() {
  if (image_ != nullptr) image_->release();
}

void NSImageView::setImage(NSImage* image) {
  if (image == image_) return;
  if (image != nullptr) image->retain();
  if (image_ != nullptr) image_->release();
  image_ = image;
}
