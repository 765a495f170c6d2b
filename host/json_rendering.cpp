// JSON rendering of panes, controls, print settings and the log.
#include "json_rendering.h"

#include <utility>

#include "platform/printing.h"
#include "user_actions.h"
#include "view_walk.h"

namespace wqhost {

using wqdialog::classify;
using wqdialog::ControlClass;
using wqdialog::controlClassName;
using wqdialog::ppdKeyOf;
using wqdialog::representedText;
using wqdialog::supportedKeys;
using wqdialog::WalkedView;
using wqdialog::walkViewTree;

namespace {

using Json = nlohmann::ordered_json;

// The summary dictionary's entry that lists the display order.
constexpr const char* kSummaryOrderKey = "Summary Display Order";

// Packs three bytes at a time into 24 bits and writes them as four 6-bit letters. A last group of
// one or two bytes is padded with "=": the single byte 0x3F gives indexes 15 and 48, so "Pw==". No
// bytes give an empty string.
std::string base64(const UInt8* bytes, CFIndex length) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (CFIndex i = 0; i < length; i += 3) {
    uint32_t chunk = static_cast<uint32_t>(bytes[i]) << 16;
    // The length checks keep the reads inside the buffer; the bits of absent bytes stay zero,
    // which the second or third letter of a short group relies on.
    if (i + 1 < length) chunk |= static_cast<uint32_t>(bytes[i + 1]) << 8;
    if (i + 2 < length) chunk |= bytes[i + 2];
    out += kAlphabet[(chunk >> 18) & 63];
    out += kAlphabet[(chunk >> 12) & 63];
    out += i + 1 < length ? kAlphabet[(chunk >> 6) & 63] : '=';
    out += i + 2 < length ? kAlphabet[chunk & 63] : '=';
  }
  return out;
}

// Gives a string for whatever it gets, so dictionary keys and summary entries can be used without
// checking their type first: null becomes an empty string, and a non-string its description.
std::string text(CFTypeRef value) {
  if (value == nullptr) return {};
  if (CFGetTypeID(value) == CFStringGetTypeID())
    return WQStringToUTF8(static_cast<CFStringRef>(value));
  return value->description();
}

// The order is x, y, width, height.
Json frameToJson(NSRect frame) {
  return Json::array({frame.origin.x, frame.origin.y, frame.size.width, frame.size.height});
}

Json summaryToJson(CFDictionaryRef summary) {
  // Both fields exist from the start, so a null summary or one without an order list still renders
  // as an empty array and an empty object.
  Json result = {{"order", Json::array()}, {"values", Json::object()}};
  if (summary == nullptr) return result;
  CFTypeRef order = CFDictionaryGetValue(summary, WQMakeConstantString(kSummaryOrderKey));
  // An order entry of another type is ignored and leaves "order" empty; it does not appear under
  // "values" either, because the loop below skips its key.
  if (order != nullptr && CFGetTypeID(order) == CFArrayGetTypeID()) {
    auto array = static_cast<CFArrayRef>(order);
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i)
      result["order"].push_back(text(CFArrayGetValueAtIndex(array, i)));
  }
  const CFIndex count = CFDictionaryGetCount(summary);
  // CFDictionaryGetKeysAndValues fills plain arrays without checking their size, so both must have
  // room for count entries beforehand.
  std::vector<CFTypeRef> keys(static_cast<size_t>(count)), values(static_cast<size_t>(count));
  CFDictionaryGetKeysAndValues(summary, keys.data(), values.data());
  for (CFIndex i = 0; i < count; ++i) {
    const std::string key = text(keys[static_cast<size_t>(i)]);
    if (key == kSummaryOrderKey) continue;
    result["values"][key] = text(values[static_cast<size_t>(i)]);
  }
  return result;
}

}  // namespace

// Picks the JSON type from the CF type and calls itself for array elements and dictionary values,
// so nesting is kept to any depth. A null reference becomes JSON null.
Json propertyListToJson(CFTypeRef value) {
  if (value == nullptr) return nullptr;
  const CFTypeID type = CFGetTypeID(value);
  if (type == CFStringGetTypeID()) return WQStringToUTF8(static_cast<CFStringRef>(value));
  if (type == CFBooleanGetTypeID())
    return static_cast<bool>(CFBooleanGetValue(static_cast<CFBooleanRef>(value)));
  if (type == CFNumberGetTypeID()) {
    auto number = static_cast<CFNumberRef>(value);
    // Whole and real numbers take separate paths so that 2 is written as 2 and a 64-bit integer is
    // not rounded by passing through a double.
    if (CFNumberIsFloatType(number)) {
      double real = 0;
      CFNumberGetValue(number, kCFNumberDoubleType, &real);
      return real;
    }
    SInt64 whole = 0;
    CFNumberGetValue(number, kCFNumberSInt64Type, &whole);
    return whole;
  }
  if (type == CFDataGetTypeID()) {
    auto data = static_cast<CFDataRef>(value);
    return base64(CFDataGetBytePtr(data), CFDataGetLength(data));
  }
  if (type == CFArrayGetTypeID()) {
    Json array = Json::array();
    auto list = static_cast<CFArrayRef>(value);
    for (CFIndex i = 0; i < CFArrayGetCount(list); ++i)
      array.push_back(propertyListToJson(CFArrayGetValueAtIndex(list, i)));
    return array;
  }
  if (type == CFDictionaryGetTypeID()) {
    Json object = Json::object();
    auto dictionary = static_cast<CFDictionaryRef>(value);
    const CFIndex count = CFDictionaryGetCount(dictionary);
    std::vector<CFTypeRef> keys(static_cast<size_t>(count)), values(static_cast<size_t>(count));
    CFDictionaryGetKeysAndValues(dictionary, keys.data(), values.data());
    // Members follow the order in which the dictionary returns its keys, since ordered_json keeps
    // insertion order. JSON needs string keys, so others go through text(); if two keys yield the
    // same text, the later value replaces the earlier.
    for (size_t i = 0; i < keys.size(); ++i) object[text(keys[i])] = propertyListToJson(values[i]);
    return object;
  }
  return value->description();
}

Json controlToJson(NSView* view, NSRect viewFrame, bool shown) {
  // The class decides both which extra fields are written and which static_cast is used below, so
  // a case must match the view type that classify() reports for it.
  const ControlClass kind = classify(view);
  Json entry;
  entry["class"] = controlClassName(kind);
  entry["frame"] = frameToJson(view->frame());
  entry["hidden"] = view->isHidden();
  auto* control = dynamic_cast<NSControl*>(view);
  // A view that is not an NSControl has no enabled state and is reported as enabled.
  entry["enabled"] = control == nullptr || control->isEnabled();
  entry["shown"] = shown;
  entry["viewFrame"] = frameToJson(viewFrame);
  // The field is absent rather than empty when there is no key; addRuledOutBy tests for its
  // presence.
  if (const std::string key = ppdKeyOf(view); !key.empty()) entry["ppdKey"] = key;
  switch (kind) {
    case ControlClass::kCheckBox: {
      auto* box = static_cast<NSButton*>(view);
      entry["title"] = WQStringToUTF8(box->title());
      entry["state"] = box->state();
      break;
    }
    case ControlClass::kPopUp: {
      auto* popUp = static_cast<NSPopUpButton*>(view);
      // With nothing selected the index is -1, and the title below is null rather than an empty
      // string.
      entry["selected"] = popUp->indexOfSelectedItem();
      entry["selectedTitle"] = popUp->titleOfSelectedItem()
                                   ? Json(WQStringToUTF8(popUp->titleOfSelectedItem()))
                                   : Json();
      Json items = Json::array();
      for (NSInteger i = 0; i < popUp->numberOfItems(); ++i) {
        NSMenuItem* item = popUp->itemAtIndex(i);
        // Null marks an item that carries no represented object, which keeps it apart from one
        // whose text is empty; addRuledOutBy passes over such items.
        Json represented = item->representedObject() ? Json(representedText(item)) : Json();
        items.push_back({{"title", WQStringToUTF8(item->title())},
                         {"represented", represented},
                         {"enabled", item->isEnabled()}});
      }
      entry["items"] = std::move(items);
      break;
    }
    case ControlClass::kLabel:
    case ControlClass::kTextField: {
      auto* field = static_cast<NSTextField*>(view);
      entry["string"] = WQStringToUTF8(field->stringValue());
      entry["textColor"] = field->textColor() ? field->textColor()->name() : "black";
      break;
    }
    case ControlClass::kMatrix: {
      auto* matrix = static_cast<NSMatrix*>(view);
      entry["rows"] = matrix->numberOfRows();
      entry["columns"] = matrix->numberOfColumns();
      entry["selectedRow"] = matrix->selectedRow();
      entry["selectedColumn"] = matrix->selectedColumn();
      Json cells = Json::array();
      for (NSInteger r = 0; r < matrix->numberOfRows(); ++r)
        for (NSInteger c = 0; c < matrix->numberOfColumns(); ++c) {
          NSCell* cell = matrix->cellAtRow(r, c);
          // Empty positions are left out, so a cell's place in the array does not give its
          // position; each entry carries its own row and column.
          if (cell == nullptr) continue;
          cells.push_back({{"row", r},
                           {"column", c},
                           {"title", WQStringToUTF8(cell->title())},
                           {"enabled", cell->isEnabled()},
                           {"state", cell->state()}});
        }
      entry["cells"] = std::move(cells);
      break;
    }
    case ControlClass::kControl:
      entry["string"] = WQStringToUTF8(control->stringValue());
      break;
    case ControlClass::kImage:
    case ControlClass::kView:
      break;
  }
  return entry;
}

Json paneToJson(const LoadedPane& pane) {
  Json result;
  result["kind"] = pane.kind;
  result["title"] = pane.title;
  // These zeros stand when the pane has no view, so the three fields are present either way. The
  // panel, by contrast, is used unchecked and must not be null.
  Json view = {{"width", 0}, {"height", 0}, {"displayCount", 0}};
  if (pane.view != nullptr) {
    view["width"] = pane.view->frame().size.width;
    view["height"] = pane.view->frame().size.height;
    view["displayCount"] = pane.view->displayCount();
  }
  result["view"] = std::move(view);
  result["supportedKeys"] = supportedKeys(pane.panel);
  wq::OwnedRef<CFDictionaryRef> summary(pane.panel->summaryInfo());
  result["summary"] = summaryToJson(summary);
  Json controls = Json::object();
  for (const WalkedView& entry : walkViewTree(pane.view)) {
    // The identifier is the member name in "controls", so a view without one cannot be listed. Of
    // two views sharing an identifier, the one walked later remains.
    if (entry.view->identifier().empty()) continue;
    controls[entry.view->identifier()] = controlToJson(entry.view, entry.frame, entry.shown);
  }
  result["controls"] = std::move(controls);
  result["bundle"] = pane.bundlePath;
  return result;
}

namespace {

// Adds "ruledOutBy" to the disabled keyed pop-ups and check boxes of a pane's controls and to
// the disabled items of those pop-ups.
void addRuledOutBy(DialogSession& session, Json* controls) {
  for (auto& [name, entry] : controls->items()) {
    // Copies: adding a field moves the entry's own fields.
    const std::string kind = entry["class"];
    // A control without a keyword has no option whose causes could be looked up.
    if ((kind != "popup" && kind != "checkbox") || !entry.contains("ppdKey")) continue;
    const std::string key = entry["ppdKey"];
    // The null choice asks about the option as a whole; the items below pass their own choice
    // instead.
    if (!entry["enabled"].get<bool>())
      entry["ruledOutBy"] = causesToJson(wqdialog::causesOf(session, key, nullptr));
    if (kind != "popup") continue;
    // Items are checked even when the pop-up itself is enabled, since single choices can be
    // disabled in it.
    for (Json& item : entry["items"]) {
      if (item["enabled"].get<bool>() || !item["represented"].is_string()) continue;
      const std::string choice = item["represented"];
      item["ruledOutBy"] = causesToJson(wqdialog::causesOf(session, key, &choice));
    }
  }
}

}  // namespace

// Keeps the order of the causes; no causes give an empty array, not null.
Json causesToJson(const std::vector<wqdialog::Cause>& causes) {
  Json array = Json::array();
  for (const wqdialog::Cause& cause : causes)
    array.push_back({{"key", cause.key},
                     {"choice", cause.choice},
                     {"text", cause.text},
                     {"pane", cause.pane ? Json(*cause.pane) : Json()}});
  return array;
}

Json movesToJson(const std::vector<wqdialog::Move>& moves) {
  Json array = Json::array();
  for (const wqdialog::Move& move : moves)
    array.push_back({{"key", move.key},
                     {"from", move.from},
                     {"to", move.to},
                     {"causes", causesToJson(move.causes)}});
  return array;
}

Json sessionToJson(DialogSession& session, const std::vector<std::string>& log) {
  Json document;
  document["queue"] = session.queue();
  Json panes = Json::array();
  // Rendering is not a passive read: each pane is brought up in turn, which is why the session is
  // not const.
  for (size_t i = 0; i < session.panes().size(); ++i) {
    // The dialog brings a pane up before it is looked at.
    session.bringUp(i);
    panes.push_back(paneToJson(session.panes()[i]));
    // Works on the copy already stored in the array, so the added fields end up in the document.
    addRuledOutBy(session, &panes.back()["controls"]);
  }
  document["panes"] = std::move(panes);
  // Read after the loop, so that any settings changed by bringing up the panes are included.
  document["printSettings"] = propertyListToJson(WQPrintSettingsGetDictionary(session.settings()));
  document["log"] = log;
  return document;
}

std::string dumpJson(const nlohmann::ordered_json& document) {
  return document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace wqhost
