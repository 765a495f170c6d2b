// JSON rendering of property lists and controls: types, nesting, escaping.
#include "json_rendering.h"

#include <gtest/gtest.h>

#include "platform/owned_ref.h"

namespace wqhost {
namespace {

TEST(JsonRendering, PropertyListsKeepTheirTypes) {
  using wq::OwnedRef;
  OwnedRef<CFMutableDictionaryRef> root(CFDictionaryCreateMutable(
      nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  OwnedRef<CFMutableDictionaryRef> inner(CFDictionaryCreateMutable(
      nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  // The key needs a quote and a backslash escaped and the value a newline, while the two bytes of
  // the accented letter must come out unchanged.
  CFDictionarySetValue(inner, CFSTR("quote\"and\\slash"), CFSTR("line\nbreak \xc3\xa9"));
  CFDictionarySetValue(root, CFSTR("WQSeries"), inner);
  const int two = 2;
  OwnedRef<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberIntType, &two));
  const double half = 0.5;
  OwnedRef<CFNumberRef> real(CFNumberCreate(nullptr, kCFNumberDoubleType, &half));
  CFDictionarySetValue(root, CFSTR("n"), number);
  CFDictionarySetValue(root, CFSTR("r"), real);
  CFDictionarySetValue(root, CFSTR("b"), kCFBooleanTrue);
  // Four bytes are one more than a full group of three, so the encoder also has to pad: "aGkh" and
  // then "Pw==".
  const UInt8 bytes[] = {'h', 'i', '!', '?'};
  OwnedRef<CFDataRef> data(CFDataCreate(nullptr, bytes, 4));
  CFDictionarySetValue(root, CFSTR("d"), data);
  // The same number object sits in the array and in the dictionary, and must render as 2 in both.
  const void* values[] = {CFSTR("x"), number};
  OwnedRef<CFArrayRef> array(CFArrayCreate(nullptr, values, 2, &kCFTypeArrayCallBacks));
  CFDictionarySetValue(root, CFSTR("a"), array);

  const nlohmann::ordered_json json = propertyListToJson(root);
  // Comparing the whole text also fixes the order of members: they are expected as they were
  // inserted above.
  EXPECT_EQ(dumpJson(json),
            "{\n  \"WQSeries\": {\n    \"quote\\\"and\\\\slash\": \"line\\nbreak \xc3\xa9\"\n  },\n"
            "  \"n\": 2,\n  \"r\": 0.5,\n  \"b\": true,\n  \"d\": \"aGkhPw==\",\n"
            "  \"a\": [\n    \"x\",\n    2\n  ]\n}\n");
}

TEST(JsonRendering, InvalidUtf8IsReplacedNotThrown) {
  // The byte 0xFF cannot occur in valid UTF-8; the expected output has U+FFFD, three bytes long,
  // in its place.
  nlohmann::ordered_json json = std::string("bad \xff byte");
  EXPECT_EQ(dumpJson(json), "\"bad \xef\xbf\xbd byte\"\n");
}

TEST(JsonRendering, ControlsReportTheirClassAndState) {
  auto* label = new NSTextField(NSMakeRect(1, 2, 3, 4));
  label->setStringValue(CFSTR("Tray:"));
  label->setTextColor(NSColor::grayColor());
  label->setUserAttribute("ppdKey", "Tray");
  // The frame passed in differs from the label's own, so mixing up "frame" and "viewFrame" would
  // fail the test.
  nlohmann::ordered_json entry = controlToJson(label, NSMakeRect(11, 12, 3, 4), true);
  EXPECT_EQ(entry["class"], "label");
  // The braces build a JSON array, and its integers compare equal to the floating-point
  // coordinates.
  EXPECT_EQ(entry["frame"], nlohmann::ordered_json({1, 2, 3, 4}));
  EXPECT_EQ(entry["viewFrame"], nlohmann::ordered_json({11, 12, 3, 4}));
  EXPECT_EQ(entry["string"], "Tray:");
  EXPECT_EQ(entry["textColor"], "gray");
  EXPECT_EQ(entry["ppdKey"], "Tray");
  label->release();

  auto* popUp = new NSPopUpButton(NSMakeRect(0, 0, 10, 10));
  popUp->addItemWithTitle(CFSTR("Only"));
  // Index -1 clears the selection while the item stays in the list, so there is no selected title
  // but still an entry in "items".
  popUp->selectItemAtIndex(-1);
  entry = controlToJson(popUp, popUp->frame(), false);
  EXPECT_EQ(entry["selected"], -1);
  EXPECT_TRUE(entry["selectedTitle"].is_null());
  EXPECT_TRUE(entry["items"][0]["represented"].is_null());
  EXPECT_EQ(entry["shown"], false);
  popUp->release();
}

}  // namespace
}  // namespace wqhost
