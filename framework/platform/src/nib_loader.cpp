// The nib loader: reads a view tree from a property list (kept parsed while the file stays the
// same), checks it whole against the owner, then builds fresh views and connects the owner's
// outlets and actions.
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bundle_private.h"
#include "file_read.h"
#include "platform/log.h"
#include "platform/toolkit.h"

namespace {

// Turns a property list into live views in stages. readNib makes a tree of plain NibNode values
// with types and ranges checked, checkAgainstOwner compares the tree with the owner, and build
// creates the views; loadNibFile then connects outlets, then actions, and hands the top-level
// views to the owner. A malformed nib is therefore turned down before a view exists. The tree
// refers to no view or owner, so loads of an unchanged file share one read-only copy through a
// cache guarded by a mutex. Errors are strings that end up in the log.
constexpr int kMaxDepth = 32;
constexpr NSInteger kMaxMatrixSide = 64;

// One object of the nib as read, before anything is built.
struct NibNode {
  std::string where;  // "objects[0].subviews[1]" for messages
  std::string cls;
  NSRect frame{};
  // An empty optional means that the nib did not mention the key. build then skips the setter, and
  // the view keeps its class's default.
  std::optional<std::string> title, string, outlet, action, textColor, identifier;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::optional<bool> hidden, enabled, editable;
  std::optional<NSInteger> state, selectedItem;
  std::optional<std::vector<std::string>> items, cells;
  // Zero stands for a missing key, which validateSelections refuses for a matrix.
  NSInteger rows = 0, columns = 0;
  std::optional<std::pair<NSInteger, NSInteger>> selectedCell;
  std::vector<NibNode> subviews;
};

// NSImageView counts as a control too. The cast to NSControl in loadNibFile rests on this answer,
// because it decides which classes may have an action.
bool isControlClass(const std::string& cls) {
  return cls != "NSView";
}

// Keys each class accepts beyond the common ones.
bool acceptsKey(const std::string& cls, const std::string& key) {
  // "class" is listed because the loop in readObject meets it along with the other keys.
  static const std::set<std::string> common = {"class",    "frame",      "hidden",    "outlet",
                                               "subviews", "identifier", "attributes"};
  static const std::set<std::string> control = {"enabled", "action", "string"};
  if (common.contains(key)) return true;
  if (!isControlClass(cls)) return false;
  if (control.contains(key)) return true;
  if (cls == "NSButton") return key == "title" || key == "state";
  if (cls == "NSTextField") return key == "editable" || key == "textColor";
  if (cls == "NSPopUpButton") return key == "items" || key == "selected";
  if (cls == "NSMatrix")
    return key == "rows" || key == "columns" || key == "cells" || key == "selected";
  return false;
}

// Keep this in step with makeView, which builds a plain NSView for a name it has no branch for.
bool isKnownClass(const std::string& cls) {
  return cls == "NSView" || cls == "NSButton" || cls == "NSTextField" || cls == "NSPopUpButton" ||
         cls == "NSMatrix" || cls == "NSImageView";
}

// Reads the tree depth first and stops at the first problem: a reader that fails stores its
// message in error and returns false, and the callers pass that false upwards.
class NibReader {
 public:
  // Stays empty if the root is not a dictionary, since no reader runs then; readNib supplies a
  // message for that case.
  std::string error;

  bool readObjects(CFTypeRef value, const std::string& where, int depth,
                   std::vector<NibNode>* out) {
    if (value == nullptr || CFGetTypeID(value) != CFArrayGetTypeID())
      return fail(where, "must be an array of objects");
    // The outermost array has depth 0, so depths 0 to 32 are accepted. The limit also bounds the
    // recursion in checkAgainstOwner and build, which walk the same tree.
    if (depth > kMaxDepth) return fail(where, "views are nested too deeply");
    auto array = static_cast<CFArrayRef>(value);
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
      NibNode node;
      node.where = where + "[" + std::to_string(i) + "]";
      if (!readObject(CFArrayGetValueAtIndex(array, i), depth, &node)) return false;
      // Added once it is completely read, so no half-read node gets into the list.
      out->push_back(std::move(node));
    }
    return true;
  }

 private:
  bool fail(const std::string& where, const std::string& what) {
    error = where + ": " + what;
    return false;
  }

  static bool isType(CFTypeRef value, CFTypeID type) {
    return value != nullptr && CFGetTypeID(value) == type;
  }

  bool readString(CFTypeRef value, const NibNode& node, const std::string& key,
                  std::optional<std::string>* out) {
    if (!isType(value, CFStringGetTypeID())) return fail(node.where, key + " must be a string");
    *out = WQStringToUTF8(static_cast<CFStringRef>(value));
    return true;
  }

  bool readBool(CFTypeRef value, const NibNode& node, const std::string& key,
                std::optional<bool>* out) {
    if (!isType(value, CFBooleanGetTypeID())) return fail(node.where, key + " must be a boolean");
    *out = CFBooleanGetValue(static_cast<CFBooleanRef>(value));
    return true;
  }

  bool readInteger(CFTypeRef value, const NibNode& node, const std::string& key, NSInteger* out) {
    long number = 0;
    // The result of the conversion is checked too, so a number that cannot be given as a long is
    // an error rather than a zero.
    if (!isType(value, CFNumberGetTypeID()) ||
        !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberLongType, &number))
      return fail(node.where, key + " must be an integer");
    *out = number;
    return true;
  }

  bool readStrings(CFTypeRef value, const NibNode& node, const std::string& key,
                   std::optional<std::vector<std::string>>* out) {
    if (!isType(value, CFArrayGetTypeID()))
      return fail(node.where, key + " must be an array of strings");
    auto array = static_cast<CFArrayRef>(value);
    // Creates the list before the loop, because push_back needs a value inside the optional; an
    // empty array gives an empty list.
    out->emplace();
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
      CFTypeRef item = CFArrayGetValueAtIndex(array, i);
      if (!isType(item, CFStringGetTypeID()))
        return fail(node.where, key + " must be an array of strings");
      (*out)->push_back(WQStringToUTF8(static_cast<CFStringRef>(item)));
    }
    return true;
  }

  // User-defined attributes: a dictionary of strings.
  bool readAttributes(CFTypeRef value, NibNode* node) {
    if (!isType(value, CFDictionaryGetTypeID()))
      return fail(node->where, "attributes must be a dictionary of strings");
    auto dictionary = static_cast<CFDictionaryRef>(value);
    CFIndex count = CFDictionaryGetCount(dictionary);
    std::vector<CFTypeRef> keys(static_cast<size_t>(count));
    std::vector<CFTypeRef> values(static_cast<size_t>(count));
    // Both arrays were sized from the count, as this call fills one slot in each per entry.
    CFDictionaryGetKeysAndValues(dictionary, keys.data(), values.data());
    for (size_t i = 0; i < keys.size(); ++i) {
      if (!isType(keys[i], CFStringGetTypeID()) || !isType(values[i], CFStringGetTypeID()))
        return fail(node->where, "attributes must be a dictionary of strings");
      node->attributes.emplace_back(WQStringToUTF8(static_cast<CFStringRef>(keys[i])),
                                    WQStringToUTF8(static_cast<CFStringRef>(values[i])));
    }
    return true;
  }

  bool readFrame(CFTypeRef value, NibNode* node) {
    if (!isType(value, CFArrayGetTypeID()))
      return fail(node->where, "frame must be an array of four numbers [x, y, width, height]");
    auto array = static_cast<CFArrayRef>(value);
    if (CFArrayGetCount(array) != 4)
      return fail(node->where, "frame must be an array of four numbers [x, y, width, height]");
    double parts[4];
    for (CFIndex i = 0; i < 4; ++i) {
      CFTypeRef part = CFArrayGetValueAtIndex(array, i);
      // The comma expression converts the number first and then tests the result. It comes after
      // the type check because the cast is valid for numbers only. Infinity and NaN are refused
      // here.
      if (!isType(part, CFNumberGetTypeID()) ||
          (CFNumberGetValue(static_cast<CFNumberRef>(part), kCFNumberDoubleType, &parts[i]),
           !std::isfinite(parts[i])))
        return fail(node->where, "frame must be an array of four numbers [x, y, width, height]");
    }
    // Zero sizes and negative origins are allowed.
    if (parts[2] < 0 || parts[3] < 0) return fail(node->where, "frame has a negative size");
    node->frame = NSMakeRect(parts[0], parts[1], parts[2], parts[3]);
    return true;
  }

  bool readObject(CFTypeRef value, int depth, NibNode* node) {
    if (!isType(value, CFDictionaryGetTypeID())) return fail(node->where, "must be a dictionary");
    auto object = static_cast<CFDictionaryRef>(value);
    // The class is looked up before the loop because it decides which other keys are accepted, and
    // the dictionary may list it anywhere.
    CFTypeRef cls = CFDictionaryGetValue(object, CFSTR("class"));
    if (!isType(cls, CFStringGetTypeID())) return fail(node->where, "has no class");
    node->cls = WQStringToUTF8(static_cast<CFStringRef>(cls));
    if (!isKnownClass(node->cls)) return fail(node->where, "unknown class " + node->cls);

    CFIndex count = CFDictionaryGetCount(object);
    std::vector<CFTypeRef> keys(static_cast<size_t>(count));
    std::vector<CFTypeRef> values(static_cast<size_t>(count));
    CFDictionaryGetKeysAndValues(object, keys.data(), values.data());
    for (size_t i = 0; i < keys.size(); ++i) {
      if (!isType(keys[i], CFStringGetTypeID()))
        return fail(node->where, "has a key that is not a string");
      const std::string key = WQStringToUTF8(static_cast<CFStringRef>(keys[i]));
      // An unknown or misplaced key is an error rather than ignored, so a misspelt key shows up in
      // the log.
      if (!acceptsKey(node->cls, key))
        return fail(node->where, node->cls + " takes no key \"" + key + "\"");
      if (!readValue(key, values[i], depth, node)) return false;
    }
    // Left until the keys have been read, since "selected" may come before the "items", "rows" or
    // "columns" it is checked against.
    return validateSelections(node);
  }

  // Stores one value in its field. A key added to acceptsKey needs a branch here as well, or it
  // reaches the failure at the end.
  bool readValue(const std::string& key, CFTypeRef value, int depth, NibNode* node) {
    if (key == "class") return true;
    if (key == "frame") return readFrame(value, node);
    if (key == "title") return readString(value, *node, key, &node->title);
    if (key == "string") return readString(value, *node, key, &node->string);
    if (key == "outlet") return readString(value, *node, key, &node->outlet);
    if (key == "identifier") return readString(value, *node, key, &node->identifier);
    if (key == "attributes") return readAttributes(value, node);
    if (key == "action") return readString(value, *node, key, &node->action);
    if (key == "hidden") return readBool(value, *node, key, &node->hidden);
    if (key == "enabled") return readBool(value, *node, key, &node->enabled);
    if (key == "editable") return readBool(value, *node, key, &node->editable);
    if (key == "items") return readStrings(value, *node, key, &node->items);
    if (key == "cells") return readStrings(value, *node, key, &node->cells);
    // readInteger writes through a plain pointer, so the optional is given a value first. If
    // reading fails the whole nib is refused, and that placeholder is not used.
    if (key == "state") return readInteger(value, *node, key, &node->state.emplace());
    if (key == "rows") return readInteger(value, *node, key, &node->rows);
    if (key == "columns") return readInteger(value, *node, key, &node->columns);
    if (key == "textColor") {
      if (!readString(value, *node, key, &node->textColor)) return false;
      // readString has filled the optional by now. makeView relies on these two names: it tests
      // for gray and treats anything else as black.
      if (*node->textColor != "black" && *node->textColor != "gray")
        return fail(node->where, "textColor must be \"black\" or \"gray\"");
      return true;
    }
    // The same key has two forms: an index for a pop-up button, and a pair of row and column for a
    // matrix.
    if (key == "selected") {
      if (node->cls == "NSPopUpButton")
        return readInteger(value, *node, key, &node->selectedItem.emplace());
      if (!isType(value, CFArrayGetTypeID()))
        return fail(node->where, "selected must be [row, column]");
      auto pair = static_cast<CFArrayRef>(value);
      NSInteger row = 0, column = 0;
      // When readInteger fails it stores a message about an integer, which the fail below replaces
      // with the one that describes the pair.
      if (CFArrayGetCount(pair) != 2 ||
          !readInteger(CFArrayGetValueAtIndex(pair, 0), *node, key, &row) ||
          !readInteger(CFArrayGetValueAtIndex(pair, 1), *node, key, &column))
        return fail(node->where, "selected must be [row, column]");
      node->selectedCell = {row, column};
      return true;
    }
    // Goes back to readObjects one level deeper, with a path such as "objects[0].subviews".
    if (key == "subviews")
      return readObjects(value, node->where + ".subviews", depth + 1, &node->subviews);
    return fail(node->where, "takes no key \"" + key + "\"");
  }

  bool validateSelections(NibNode* node) {
    if (node->cls == "NSMatrix") {
      // Checked before the product below is formed, which keeps that product at 4096 or less.
      if (node->rows < 1 || node->rows > kMaxMatrixSide || node->columns < 1 ||
          node->columns > kMaxMatrixSide)
        return fail(node->where, "a matrix needs rows and columns from 1 to 64");
      // Two rows of three columns take up to six titles. Fewer are fine, and the remaining cells
      // are left as they were created.
      if (node->cells && static_cast<NSInteger>(node->cells->size()) > node->rows * node->columns)
        return fail(node->where, "more cell titles than cells");
      // Rows and columns count from zero, so the last cell of a matrix with two rows and three
      // columns is [1, 2].
      if (node->selectedCell &&
          (node->selectedCell->first < 0 || node->selectedCell->first >= node->rows ||
           node->selectedCell->second < 0 || node->selectedCell->second >= node->columns))
        return fail(node->where, "selected cell lies outside the matrix");
    }
    // Without items the count is zero, so a selection of any kind is refused.
    if (node->selectedItem &&
        (*node->selectedItem < 0 ||
         *node->selectedItem >= static_cast<NSInteger>(node->items ? node->items->size() : 0)))
      return fail(node->where, "selected item lies outside the items");
    return true;
  }
};

// Checks outlets and actions against the owner before anything is connected.
bool checkAgainstOwner(const std::vector<NibNode>& nodes, NSObject* owner,
                       std::set<std::string>* outlets, std::string* error) {
  for (const NibNode& node : nodes) {
    if (node.outlet) {
      // The set is shared by the whole recursion, so a name used twice is found even in different
      // branches of the tree.
      if (!outlets->insert(*node.outlet).second) {
        *error = node.where + ": outlet \"" + *node.outlet + "\" is connected twice";
        return false;
      }
      // Setting null asks whether the owner has an outlet of this name. It cannot tell whether the
      // outlet will accept the view's class, which is why loadNibFile checks the result again when
      // it connects.
      if (!owner->setOutlet(*node.outlet, nullptr)) {
        *error = node.where + ": the owner (" + owner->className() + ") has no outlet \"" +
                 *node.outlet + "\"";
        return false;
      }
    }
    if (node.action && !owner->respondsToSelector(*node.action)) {
      *error = node.where + ": the owner (" + owner->className() +
               ") does not answer the action \"" + *node.action + "\"";
      return false;
    }
    if (!checkAgainstOwner(node.subviews, owner, outlets, error)) return false;
  }
  return true;
}

// Lets a unique_ptr hold one reference to a counted object: the end of the pointer releases that
// reference instead of deleting the object.
struct Releaser {
  void operator()(NSObject* object) const { object->release(); }
};
using ViewRef = std::unique_ptr<NSView, Releaser>;

CFStringRef makeString(const std::string& text) {
  return WQStringCreateWithUTF8(text);
}

// Skips the setter when the text is absent. The string is released right after the call, so a
// setter that keeps it has to retain it.
void setString(const std::optional<std::string>& text, auto&& setter) {
  if (!text) return;
  CFStringRef string = makeString(*text);
  setter(string);
  if (string != nullptr) CFRelease(string);
}

// Creates the object and applies what is special to its class; build adds the settings that
// classes share. The caller owns the returned reference. Indexes are used unchecked because
// validateSelections has been over them.
NSView* makeView(const NibNode& node) {
  if (node.cls == "NSButton") {
    auto* button = new NSButton(node.frame);
    setString(node.title, [&](CFStringRef s) { button->setTitle(s); });
    if (node.state) button->setState(*node.state);
    return button;
  }
  if (node.cls == "NSTextField") {
    auto* field = new NSTextField(node.frame);
    if (node.editable) field->setEditable(*node.editable);
    if (node.textColor)
      field->setTextColor(*node.textColor == "gray" ? NSColor::grayColor() : NSColor::blackColor());
    return field;
  }
  if (node.cls == "NSPopUpButton") {
    auto* popUp = new NSPopUpButton(node.frame);
    for (const std::string& item : node.items.value_or(std::vector<std::string>{}))
      setString(item, [&](CFStringRef s) { popUp->addItemWithTitle(s); });
    // Comes after the items are added, since the index refers to them.
    if (node.selectedItem) popUp->selectItemAtIndex(*node.selectedItem);
    return popUp;
  }
  if (node.cls == "NSMatrix") {
    auto* matrix = new NSMatrix(node.frame, node.rows, node.columns);
    const auto& titles = node.cells.value_or(std::vector<std::string>{});
    for (size_t i = 0; i < titles.size(); ++i) {
      // Titles fill the matrix row by row: with three columns, title 4 goes to row 1, column 1.
      NSCell* cell = matrix->cellAtRow(static_cast<NSInteger>(i) / node.columns,
                                       static_cast<NSInteger>(i) % node.columns);
      setString(titles[i], [&](CFStringRef s) { cell->setTitle(s); });
    }
    if (node.selectedCell)
      matrix->selectCellAtRow(node.selectedCell->first, node.selectedCell->second);
    return matrix;
  }
  if (node.cls == "NSImageView") return new NSImageView(node.frame);
  return new NSView(node.frame);
}

// Pairs a view with its description for the connecting passes. Neither pointer owns anything: the
// shared description and the top-level views must outlive the list.
struct Built {
  const NibNode* node;
  NSView* view;
};

// Builds the node and its subviews; every built object is listed in `built`.
ViewRef build(const NibNode& node, std::vector<Built>* built) {
  ViewRef view(makeView(node));
  if (node.hidden) view->setHidden(*node.hidden);
  // The item identifier is the outlet name unless the nib names one of its own.
  if (node.identifier)
    view->setIdentifier(*node.identifier);
  else if (node.outlet)
    view->setIdentifier(*node.outlet);
  for (const auto& [key, text] : node.attributes) view->setUserAttribute(key, text);
  // Plain views skip this part; acceptsKey has already refused these keys for them.
  if (auto* control = dynamic_cast<NSControl*>(view.get())) {
    if (node.enabled) control->setEnabled(*node.enabled);
    setString(node.string, [&](CFStringRef s) { control->setStringValue(s); });
  }
  // A view is listed before its subviews, so outlets are connected from parent to child in the
  // order of the nib.
  built->push_back(Built{&node, view.get()});
  // The temporary reference to the child ends with this statement. From then on the parent's
  // reference keeps the child alive, and with it the pointer in the list.
  for (const NibNode& child : node.subviews) view->addSubview(build(child, built).get());
  return view;
}

using NibNodes = std::vector<NibNode>;

// Reads the description of the nib `text` (from `path`); null with *error set when it is not
// a well-formed nib.
std::shared_ptr<const NibNodes> readNib(const std::string& path, const std::string& text,
                                        std::string* error) {
  CFDataRef data = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text.data()),
                                static_cast<CFIndex>(text.size()));
  CFStringRef parseError = nullptr;
  CFPropertyListRef list =
      CFPropertyListCreateFromXMLData(nullptr, data, kCFPropertyListImmutable, &parseError);
  CFRelease(data);
  if (list == nullptr) {
    *error = "\"" + path + "\" is not a valid property list: " + WQStringToUTF8(parseError);
    if (parseError != nullptr) CFRelease(parseError);
    return nullptr;
  }
  auto nodes = std::make_shared<NibNodes>();
  NibReader reader;
  // The type check comes first because the cast needs a dictionary. One without "objects" passes
  // it and is refused by readObjects.
  bool read =
      CFGetTypeID(list) == CFDictionaryGetTypeID() &&
      reader.readObjects(CFDictionaryGetValue(static_cast<CFDictionaryRef>(list), CFSTR("objects")),
                         "objects", 0, nodes.get());
  // The nodes hold their own copies of the strings and numbers, so the parsed list can go before
  // they are used.
  CFRelease(list);
  if (!read) {
    *error = reader.error.empty() ? "not a dictionary with an \"objects\" array" : reader.error;
    return nullptr;
  }
  return nodes;
}

// Descriptions of the nibs read lately, each with the bytes it was read from. Every pane
// creation loads its nib, and parsing it is most of that cost; the file is still read each
// time, so a changed nib is parsed anew. Only well-formed nibs are kept.
class NibDescriptionCache {
 public:
  // Compares the full text as well as the path, so a file that changed is a miss. The returned
  // pointer keeps the description alive even if the entry is dropped meanwhile.
  std::shared_ptr<const NibNodes> find(const std::string& path, const std::string& text) {
    std::lock_guard lock(mutex_);
    for (const Entry& entry : entries_)
      if (entry.path == path && entry.text == text) return entry.nodes;
    return nullptr;
  }

  void keep(const std::string& path, std::string text, std::shared_ptr<const NibNodes> nodes) {
    std::lock_guard lock(mutex_);
    // Removes the description of an earlier text, so a path has at most one entry.
    std::erase_if(entries_, [&](const Entry& entry) { return entry.path == path; });
    // Drops the entry kept longest ago: with 16 held, a new path pushes out the first. A hit does
    // not move an entry back, so frequent use does not protect it.
    if (entries_.size() >= kEntries) entries_.erase(entries_.begin());
    entries_.push_back(Entry{path, std::move(text), std::move(nodes)});
  }

 private:
  static constexpr size_t kEntries = 16;
  struct Entry {
    std::string path;
    std::string text;
    std::shared_ptr<const NibNodes> nodes;
  };
  std::mutex mutex_;
  std::vector<Entry> entries_;
};

std::shared_ptr<const NibNodes> nibDescription(const std::string& path, std::string* error) {
  static auto* cache = new NibDescriptionCache;  // never destroyed, so no exit-order trouble
  std::string text;
  int errorNumber = 0;
  if (!wq::readWholeFile(path, &text, &errorNumber)) {
    *error = "cannot read the property list \"" + path + "\": " + std::strerror(errorNumber);
    return nullptr;
  }
  if (std::shared_ptr<const NibNodes> found = cache->find(path, text)) return found;
  // Parsing runs outside the cache's lock. Two threads that miss together both parse the file, and
  // the later keep replaces the earlier entry with an equal one.
  std::shared_ptr<const NibNodes> nodes = readNib(path, text, error);
  // The text can be moved now that parsing is done with it, but nodes is copied because it is also
  // returned.
  if (nodes) cache->keep(path, std::move(text), nodes);
  return nodes;
}

void logNibFailure(const std::string& name, const std::string& reason) {
  // The texts are passed as arguments, so a percent sign in a path or key is not taken for a
  // format directive.
  NSLog(CFSTR("Cannot load nib \"%s\": %s"), name.c_str(), reason.c_str());
}

}  // namespace

namespace wq {

// Returns true once the outlets and actions are connected. Each failure writes one log line and
// returns false, and the first two leave before a view is built.
bool loadNibFile(const std::string& path, const std::string& name, NSObject* owner) {
  std::string error;
  // Held for the whole call, because nodes and the pointers in built refer to it and another
  // thread may push the entry out of the cache.
  std::shared_ptr<const NibNodes> description = nibDescription(path, &error);
  if (!description) {
    logNibFailure(name, error);
    return false;
  }
  const NibNodes& nodes = *description;
  std::set<std::string> outlets;
  if (!checkAgainstOwner(nodes, owner, &outlets, &error)) {
    logNibFailure(name, error);
    return false;
  }

  // Holds the references to the top-level views until the owner adopts them, and through those
  // views their subviews.
  std::vector<ViewRef> topLevel;
  std::vector<Built> built;
  for (const NibNode& node : nodes) topLevel.push_back(build(node, &built));
  for (const Built& item : built) {
    if (!item.node->outlet || owner->setOutlet(*item.node->outlet, item.view)) continue;
    // Outlets named in the nib exist (checked above) but this one refuses the object's class.
    // Outlets already connected keep their objects alive through the owner.
    logNibFailure(name, item.node->where + ": the outlet \"" + *item.node->outlet +
                            "\" does not accept an " + item.node->cls);
    // The owner adopts the views on this failure too, because outlets connected earlier may point
    // into them. release gives up the pointer without running Releaser, so the reference passes to
    // the owner.
    for (ViewRef& view : topLevel) owner->adoptNibObject(view.release());
    return false;
  }
  // Runs after the outlets have been accepted, so a refused outlet leaves no control with a target
  // or action.
  for (const Built& item : built) {
    if (!item.node->action) continue;
    auto* control = static_cast<NSControl*>(item.view);  // actions are read for controls only
    control->setTarget(owner);
    control->setAction(*item.node->action);
  }
  for (ViewRef& view : topLevel) owner->adoptNibObject(view.release());
  return true;
}

}  // namespace wq
