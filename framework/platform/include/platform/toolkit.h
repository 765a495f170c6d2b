// The user-interface toolkit model: views and controls that keep their whole state in memory.
// Nothing draws; front ends (the host's text, JSON and picture renderings) observe the model.
// Method names follow the toolkit's selectors ("selectItemAtIndex:" is selectItemAtIndex(i)).
// Strings handed in are retained; strings handed out are lent (valid until the value changes).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/collections.h"

class WQ_EXPORT NSColor : public NSObject {
 public:
  // Shared, immortal colours.
  static NSColor* blackColor();
  static NSColor* grayColor();
  const std::string& name() const { return name_; }
  CFTypeID typeID() const override { return kWQTypeIDToolkit; }
  const char* className() const override { return "NSColor"; }
  std::string description() const override { return name_; }

 private:
  explicit NSColor(std::string name) : name_(std::move(name)) {}
  std::string name_;
};

class WQ_EXPORT NSImage : public NSObject {
 public:
  // Loads an image file (PNG); null when it cannot be read. Caller releases.
  static NSImage* createWithContentsOfURL(CFURLRef url);
  NSSize size() const { return size_; }
  CFTypeID typeID() const override { return kWQTypeIDToolkit; }
  const char* className() const override { return "NSImage"; }

 private:
  NSImage() = default;
  NSSize size_;
};

class WQ_EXPORT NSView : public NSObject {
 public:
  NSView() = default;
  explicit NSView(NSRect frame) : frame_(frame) {}

  NSRect frame() const { return frame_; }
  void setFrame(NSRect frame) { frame_ = frame; }
  // Bounds: the frame's size at origin (0, 0).
  NSRect bounds() const { return NSMakeRect(0, 0, frame_.size.width, frame_.size.height); }
  void setFrameSize(NSSize size) { frame_.size = size; }
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden) { hidden_ = hidden; }
  // Asks for a redraw; counted so that front ends and tests can see it.
  void display() { ++displayCount_; }
  int displayCount() const { return displayCount_; }

  // The user-interface item identifier; the nib loader sets it to the object's outlet name.
  const std::string& identifier() const { return identifier_; }
  void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
  // User-defined attributes a nib sets on the object ("attributes" dictionary of strings);
  // front ends read them (the print dialog finds the control bound to a PPD keyword by "ppdKey").
  const std::map<std::string, std::string>& userAttributes() const { return attributes_; }
  void setUserAttribute(const std::string& key, std::string value) {
    attributes_[key] = std::move(value);
  }

  // Takes a reference to the subview.
  void addSubview(NSView* view);
  const std::vector<NSView*>& subviews() const { return subviews_; }
  NSView* superview() const { return superview_; }

  CFTypeID typeID() const override { return kWQTypeIDToolkit; }
  const char* className() const override { return "NSView"; }

 protected:
  ~NSView() override;

 private:
  NSRect frame_{};
  bool hidden_ = false;
  int displayCount_ = 0;
  std::vector<NSView*> subviews_;
  NSView* superview_ = nullptr;
  std::string identifier_;
  std::map<std::string, std::string> attributes_;
};

class WQ_EXPORT NSControl : public NSView {
 public:
  using NSView::NSView;

  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool enabled) { enabled_ = enabled; }
  virtual int intValue() const;
  virtual void setIntValue(int value);
  // Lent; never null (an empty string when unset).
  virtual CFStringRef stringValue() const;
  virtual void setStringValue(CFStringRef value);

  // Target/action: the target is not retained (it owns the control through its nib).
  NSObject* target() const { return target_; }
  void setTarget(NSObject* target) { target_ = target; }
  const std::string& action() const { return action_; }
  void setAction(std::string selector) { action_ = std::move(selector); }
  // Sends the action to the target with this control as sender, as a click does. False when
  // there is no target or it does not answer the action.
  bool sendAction();

  const char* className() const override { return "NSControl"; }
  NSControl* asControl() override { return this; }

 protected:
  ~NSControl() override;

 private:
  bool enabled_ = true;
  std::string action_;
  NSObject* target_ = nullptr;
  CFStringRef string_ = nullptr;
};

// A check box: a button with on (1) and off (0) states; other states are "mixed".
class WQ_EXPORT NSButton : public NSControl {
 public:
  using NSControl::NSControl;
  CFStringRef title() const;  // lent, never null
  void setTitle(CFStringRef title);
  NSInteger state() const { return state_; }
  void setState(NSInteger state) { state_ = state; }
  int intValue() const override { return static_cast<int>(state_); }
  void setIntValue(int value) override { state_ = value; }
  void setImage(NSImage* image);
  NSImage* image() const { return image_; }
  const char* className() const override { return "NSButton"; }

 protected:
  ~NSButton() override;

 private:
  CFStringRef title_ = nullptr;
  NSInteger state_ = 0;
  NSImage* image_ = nullptr;
};

// A label (not editable) or an edit text (editable).
class WQ_EXPORT NSTextField : public NSControl {
 public:
  using NSControl::NSControl;
  bool isEditable() const { return editable_; }
  void setEditable(bool editable) { editable_ = editable; }
  NSColor* textColor() const { return textColor_; }
  void setTextColor(NSColor* color) { textColor_ = color ? color : NSColor::blackColor(); }
  const char* className() const override { return "NSTextField"; }
  NSTextField* asTextField() override { return this; }

 private:
  bool editable_ = false;
  NSColor* textColor_ = NSColor::blackColor();
};

class WQ_EXPORT NSImageView : public NSControl {
 public:
  using NSControl::NSControl;
  void setImage(NSImage* image);
  NSImage* image() const { return image_; }
  const char* className() const override { return "NSImageView"; }

 protected:
  ~NSImageView() override;

 private:
  NSImage* image_ = nullptr;
};

class WQ_EXPORT NSMenuItem : public NSObject {
 public:
  explicit NSMenuItem(CFStringRef title);
  CFStringRef title() const { return title_; }
  NSObject* representedObject() const { return represented_; }
  // Retains the object.
  void setRepresentedObject(NSObject* object);
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  CFTypeID typeID() const override { return kWQTypeIDToolkit; }
  const char* className() const override { return "NSMenuItem"; }

 protected:
  ~NSMenuItem() override;

 private:
  CFStringRef title_;
  NSObject* represented_ = nullptr;
  bool enabled_ = true;
};

class WQ_EXPORT NSMenu : public NSObject {
 public:
  NSInteger numberOfItems() const { return static_cast<NSInteger>(items_.size()); }
  // Null outside 0 … numberOfItems - 1.
  NSMenuItem* itemAtIndex(NSInteger index) const {
    return index >= 0 && index < numberOfItems() ? items_[static_cast<size_t>(index)] : nullptr;
  }
  // -1 when no item's represented object is equal (CFEqual) to `object`.
  NSInteger indexOfItemWithRepresentedObject(const NSObject* object) const;
  // Takes a reference to the item.
  void addItem(NSMenuItem* item);
  void removeAllItems();
  // With automatic enabling on, items are enabled whenever they are validated; the model keeps
  // the switch so that callers can see it, and items keep the state they are given.
  bool autoenablesItems() const { return autoenables_; }
  void setAutoenablesItems(bool flag) { autoenables_ = flag; }
  CFTypeID typeID() const override { return kWQTypeIDToolkit; }
  const char* className() const override { return "NSMenu"; }

 protected:
  ~NSMenu() override;

 private:
  std::vector<NSMenuItem*> items_;
  bool autoenables_ = true;
};

class WQ_EXPORT NSPopUpButton : public NSControl {
 public:
  explicit NSPopUpButton(NSRect frame = {});
  void removeAllItems();
  void addItemWithTitle(CFStringRef title);
  NSMenu* menu() const { return menu_; }
  NSInteger numberOfItems() const { return menu_->numberOfItems(); }
  NSMenuItem* itemAtIndex(NSInteger index) const { return menu_->itemAtIndex(index); }
  NSInteger indexOfItemWithRepresentedObject(const NSObject* object) const {
    return menu_->indexOfItemWithRepresentedObject(object);
  }
  // -1 when nothing is selected.
  NSInteger indexOfSelectedItem() const { return selected_; }
  // An index outside the items selects nothing (-1).
  void selectItemAtIndex(NSInteger index);
  NSMenuItem* selectedItem() const { return itemAtIndex(selected_); }
  // Lent; null when nothing is selected.
  CFStringRef titleOfSelectedItem() const;
  void setAutoenablesItems(bool flag) { menu_->setAutoenablesItems(flag); }
  bool autoenablesItems() const { return menu_->autoenablesItems(); }
  int intValue() const override { return static_cast<int>(selected_); }
  void setIntValue(int value) override { selectItemAtIndex(value); }
  const char* className() const override { return "NSPopUpButton"; }
  NSPopUpButton* asPopUpButton() override { return this; }

 protected:
  ~NSPopUpButton() override;

 private:
  NSMenu* menu_;
  NSInteger selected_ = -1;
};

class WQ_EXPORT NSCell : public NSObject {
 public:
  explicit NSCell(CFStringRef title = nullptr);
  CFStringRef title() const;  // lent, never null
  // Retains the title (a nib names the cells of a matrix).
  void setTitle(CFStringRef title);
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  NSInteger state() const { return state_; }
  void setState(NSInteger state) { state_ = state; }
  CFTypeID typeID() const override { return kWQTypeIDToolkit; }
  const char* className() const override { return "NSCell"; }

 protected:
  ~NSCell() override;

 private:
  CFStringRef title_;
  bool enabled_ = true;
  NSInteger state_ = 0;
};

// A matrix of button cells; a radio group when it has one row or one column. Exactly one cell
// is selected once any is.
class WQ_EXPORT NSMatrix : public NSControl {
 public:
  NSMatrix(NSRect frame, NSInteger rows, NSInteger columns);
  NSInteger numberOfRows() const { return rows_; }
  NSInteger numberOfColumns() const { return columns_; }
  NSInteger selectedRow() const { return selectedRow_; }  // -1 when none
  NSInteger selectedColumn() const { return selectedColumn_; }
  // Outside the matrix: selects nothing (both -1).
  void selectCellAtRow(NSInteger row, NSInteger column);
  // Null outside the matrix.
  NSCell* cellAtRow(NSInteger row, NSInteger column) const;
  const char* className() const override { return "NSMatrix"; }
  NSMatrix* asMatrix() override { return this; }

 protected:
  ~NSMatrix() override;

 private:
  NSInteger rows_;
  NSInteger columns_;
  NSInteger selectedRow_ = -1;
  NSInteger selectedColumn_ = -1;
  std::vector<NSCell*> cells_;
};

// An error object for the protocol's error slots; the panes never write one.
class WQ_EXPORT NSError : public NSObject {
 public:
  CFTypeID typeID() const override { return kWQTypeIDToolkit; }
  const char* className() const override { return "NSError"; }
};
