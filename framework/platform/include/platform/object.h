// The one object model: every core-collection value, toolkit object, printing-core object and
// pane is an NSObject with a retain count and a type identifier.
//
// Ownership rule: functions with Create or Copy in their name return a reference the caller
// releases; Get functions lend one. `release` destroys the object when the count reaches zero.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

// Type identifiers of the built-in kinds (CFGetTypeID answers one of these).
enum : CFTypeID {
  kWQTypeIDObject = 1,  // plain NSObject and every class that does not override typeID()
  kWQTypeIDString,
  kWQTypeIDNumber,
  kWQTypeIDBoolean,
  kWQTypeIDData,
  kWQTypeIDURL,
  kWQTypeIDArray,
  kWQTypeIDDictionary,
  kWQTypeIDNull,
  kWQTypeIDToolkit,   // views, controls, menus, colours, images, bundles, notifications
  kWQTypeIDPrinting,  // print session, printer, print settings, page format, paper
  kWQTypeIDDate,
};

class NSControl;
class NSPopUpButton;
class NSTextField;
class NSMatrix;

class WQ_EXPORT NSObject {
 public:
  NSObject() = default;
  NSObject(const NSObject&) = delete;
  NSObject& operator=(const NSObject&) = delete;

  // Immortal objects (constant strings, the booleans) ignore retain and release.
  NSObject* retain() {
    if (retainCount_ < kImmortalRetainCount) ++retainCount_;
    return this;
  }
  // Destroys the object when the last reference goes.
  void release() {
    if (retainCount_ < kImmortalRetainCount && --retainCount_ == 0) delete this;
  }
  CFIndex retainCount() const { return retainCount_; }

  virtual CFTypeID typeID() const { return kWQTypeIDObject; }
  // Equality and hash; the default is identity.
  virtual bool isEqual(const NSObject* other) const { return other == this; }
  virtual CFHashCode hash() const { return reinterpret_cast<CFHashCode>(this); }
  // Class name as a nib or the class registry spells it.
  virtual const char* className() const { return "NSObject"; }
  // The object as one of the toolkit's control classes, or null: what dynamic_cast to that
  // class answers, without walking the class tree (control operations ask on every call).
  virtual NSControl* asControl() { return nullptr; }
  virtual NSPopUpButton* asPopUpButton() { return nullptr; }
  virtual NSTextField* asTextField() { return nullptr; }
  virtual NSMatrix* asMatrix() { return nullptr; }
  // Text for "%@" and debugging.
  virtual std::string description() const;

  // Selector dispatch, standing in for a runtime's reflection. Actions from controls
  // ("SetupAction:") and notification handlers ("updatePaperSize:") arrive here. A class answers
  // only the selectors in its own explicit table.
  virtual bool respondsToSelector(std::string_view selector) const;
  // Sends `selector` with one argument; false when the object does not answer it.
  virtual bool performSelector(std::string_view selector, NSObject* argument);

  // Nib outlets. Connects `value` to the outlet `name`; returns false when the class has no such
  // outlet or the value's class does not fit it. With a null value it only answers whether the
  // outlet exists.
  virtual bool setOutlet(std::string_view name, NSObject* value);

  // Keeps a nib's top-level object alive for as long as this owner lives (the owner takes over
  // the reference the nib loader created).
  void adoptNibObject(NSObject* object) { nibObjects_.push_back(object); }

 protected:
  virtual ~NSObject();
  // Retain count of an immortal object; CFGetRetainCount reports it as it stands.
  static constexpr CFIndex kImmortalRetainCount = CFIndex{1} << 40;
  // Makes this object immortal: it is never destroyed, whatever retains and releases it gets.
  void makeImmortal() { retainCount_ = kImmortalRetainCount; }

 private:
  CFIndex retainCount_ = 1;
  std::vector<NSObject*> nibObjects_;
};

using CFTypeRef = const NSObject*;

// The C-style face of the object model. All accept null and then do nothing / answer 0.
CFTypeRef CFRetain(CFTypeRef object);
void CFRelease(CFTypeRef object);
CFIndex CFGetRetainCount(CFTypeRef object);
CFTypeID CFGetTypeID(CFTypeRef object);
Boolean CFEqual(CFTypeRef a, CFTypeRef b);  // false when either is null
CFHashCode CFHash(CFTypeRef object);
