// Bundles, the class registry and nib loading.
//
// A bundle is a directory:
//   Info.plist          CFBundleIdentifier, NSPrincipalClass, CFBundleExecutable,
//                       CFBundleDevelopmentRegion (the language that has every string; "en")
//   <executable>        a shared object, loaded with dlopen(RTLD_LOCAL)
//   Resources/<name>.nib                          view trees (XML property lists)
//   Resources/<language>.lproj/Localizable.strings  localised strings ("key" = "value";)
//   Resources/<language>.lproj/<name>.nib           a nib localised for one language
// The language is chosen per bundle, as the desktop does: the first of the user's preferred
// languages (platform/languages.h) that has a folder, matched most specific first ("de_DE" or
// "de-DE", then "de"); else the development region. Strings missing in the chosen language come
// from the development region's folder, then from Base.lproj.
// Loading the shared object runs its static initialisers, which register its classes
// (WQ_REGISTER_CLASS). Several bundles, each with its own static copy of the framework, live
// side by side.
//
// Nib format: an XML property list, a dictionary whose "objects" array lists the top-level
// objects. Each object is a dictionary with
//   "class"      NSView, NSButton, NSTextField, NSPopUpButton, NSMatrix or NSImageView
//   "frame"      [x, y, width, height] (numbers; default all 0)
//   "hidden"     boolean          "outlet"  the owner's outlet to connect to this object
//   "subviews"   array of objects
//   "identifier" the item identifier (default: the outlet name)
//   "attributes" dictionary of strings, kept as the view's user attributes
// and, for every class but NSView, "enabled" (boolean), "string" (the string value) and
// "action" (selector text, e.g. "SetupAction:"; the target is the owner). Per class:
//   NSButton       "title", "state" (integer)
//   NSTextField    "editable" (boolean), "textColor" ("black" or "gray")
//   NSPopUpButton  "items" (array of titles), "selected" (item index)
//   NSMatrix       "rows", "columns" (1 to 64, required), "cells" (titles, row by row),
//                  "selected" ([row, column])
// Any other key, a value of the wrong kind, views nested deeper than 32, an outlet named twice,
// an outlet the owner lacks or an action it does not answer refuses the whole nib before
// anything is connected.
//
// Class registry: the classes a bundle's executable registers while it loads are that bundle's
// own, so several bundles may register one name (each bundle's principal class is looked up
// among its own); NSClassFromString answers the first registration of a name.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/collections.h"

using NSClassFactory = NSObject* (*)();

// Registers a class under its name; false (and a log line) when the name is taken.
bool WQRegisterClass(const char* name, NSClassFactory factory);
// Null when no class of that name is registered.
NSClassFactory NSClassFromString(CFStringRef name);

// In a bundle's own source: registers `Class` (default-constructible NSObject subclass) when
// the shared object is loaded.
#define WQ_REGISTER_CLASS(Class)                                          \
  namespace {                                                             \
  [[maybe_unused]] const bool wqRegistered_##Class =                      \
      WQRegisterClass(#Class, []() -> NSObject* { return new Class(); }); \
  }

class WQ_EXPORT NSBundle : public NSObject {
 public:
  // Loads the bundle at `path` (once; a second call answers the same bundle). Null, after a
  // clear NSLog message, when Info.plist is missing or malformed, the executable cannot be
  // loaded, or its principal class is not registered by it. Lent: loaded bundles live for the
  // whole process.
  static NSBundle* bundleWithPath(const std::string& path);
  // A loaded bundle with this identifier, or null.
  static NSBundle* bundleWithIdentifier(CFStringRef identifier);

  CFStringRef bundleIdentifier() const { return identifier_; }
  const std::string& bundlePath() const { return path_; }
  CFDictionaryRef infoDictionary() const { return info_; }
  CFStringRef principalClassName() const { return principalClassName_; }
  // Factory of the principal class; null when it is not registered.
  NSClassFactory principalClass() const;

  // The localised string for `key` from table `table` (null means "Localizable"); when the key is
  // missing everywhere, `value` if given, else null. Lent. The user's languages are read at each
  // call; each table is read once per chosen language, from the folders of
  // localizationFolders(): a key missing in one is looked up in the next. A damaged file is
  // logged and skipped.
  CFStringRef localizedStringForKey(CFStringRef key, CFStringRef value, CFStringRef table);
  // Builds the nib's objects (<folder>.lproj/<name>.nib for the first of localizationFolders()
  // that has one, else Resources/<name>.nib), connects `owner`'s outlets by name and wires actions
  // by selector text with `owner` as target. All or nothing: on any error (missing or malformed
  // nib, unknown class, unknown outlet, an action the owner does not answer) nothing is connected,
  // the reason is logged with NSLog and the result is false. The owner keeps the top-level objects.
  // An outlet that refuses its object's class shows only while connecting: the load then fails
  // too, and the outlets connected before it keep their objects alive through the owner.
  bool loadNibNamed(CFStringRef name, NSObject* owner);

  // The .lproj folder names (without ".lproj") that strings and nibs come from, in order: the
  // chosen language, the development region, Base; only folders the bundle has. Lent: kept by
  // the bundle, which lives for the whole process.
  const std::vector<std::string>& localizationFolders();
  // The chosen language's folder name ("de", "fr_CA", "en"); the development region when the
  // bundle has none of the user's languages.
  std::string preferredLocalization();
  // CFBundleDevelopmentRegion of Info.plist ("en" when it names none).
  const std::string& developmentRegion() const { return developmentRegion_; }

  CFTypeID typeID() const override { return kWQTypeIDToolkit; }
  const char* className() const override { return "NSBundle"; }

 protected:
  ~NSBundle() override;

 private:
  NSBundle() = default;
  friend class WQBundleRegistry;
  std::string path_;
  CFStringRef identifier_ = nullptr;
  CFStringRef principalClassName_ = nullptr;
  CFDictionaryRef info_ = nullptr;
  void* handle_ = nullptr;
  std::string developmentRegion_;
  // The user's language list (joined) -> localizationFolders(), so that the folders are probed
  // once per list.
  std::map<std::string, std::vector<std::string>> localizationFolders_;
  CFMutableDictionaryRef stringTables_ = nullptr;  // folders and table name -> dictionary
};

// Parses strings-file text (UTF-8, or UTF-16 with a byte-order mark): "key" = "value"; pairs,
// /* */ and // comments, \" \\ \n \t \r and \Uxxxx escapes. Null with *error set on a syntax
// error. Caller releases.
CFDictionaryRef WQStringsCreateFromData(CFDataRef data, std::string* error);
