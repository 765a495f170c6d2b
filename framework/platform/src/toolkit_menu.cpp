// Menus, menu items and pop-up buttons: items with represented objects and enabled states, and
// the pop-up's selection.
#include "platform/toolkit.h"

NSMenuItem::NSMenuItem(CFStringRef title) : title_(title != nullptr ? title : CFSTR("")) {
  CFRetain(title_);
}

NSMenuItem::~NSMenuItem() {
  CFRelease(title_);
  if (represented_ != nullptr) represented_->release();
}

void NSMenuItem::setRepresentedObject(NSObject* object) {
  if (object == represented_) return;
  if (object != nullptr) object->retain();
  if (represented_ != nullptr) represented_->release();
  represented_ = object;
}

NSMenu::~NSMenu() {
  removeAllItems();
}

NSInteger NSMenu::indexOfItemWithRepresentedObject(const NSObject* object) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (CFEqual(items_[i]->representedObject(), object)) return static_cast<NSInteger>(i);
  return -1;
}

void NSMenu::addItem(NSMenuItem* item) {
  if (item == nullptr) return;
  item->retain();
  items_.push_back(item);
}

void NSMenu::removeAllItems() {
  for (NSMenuItem* item : items_) item->release();
  items_.clear();
}

NSPopUpButton::NSPopUpButton(NSRect frame) : NSControl(frame), menu_(new NSMenu()) {}

NSPopUpButton::~NSPopUpButton() {
  menu_->release();
}

void NSPopUpButton::removeAllItems() {
  menu_->removeAllItems();
  selected_ = -1;
}

void NSPopUpButton::addItemWithTitle(CFStringRef title) {
  // Items with equal titles are kept apart, so that item positions always match the choices
  // they were made from.
  auto* item = new NSMenuItem(title);
  menu_->addItem(item);
  item->release();
  if (menu_->numberOfItems() == 1) selected_ = 0;
}

void NSPopUpButton::selectItemAtIndex(NSInteger index) {
  selected_ = (index >= 0 && index < numberOfItems()) ? index : -1;
}

CFStringRef NSPopUpButton::titleOfSelectedItem() const {
  NSMenuItem* item = selectedItem();
  return item != nullptr ? item->title() : nullptr;
}
