// Tests of the plain property-list reader: every document it takes reads as the general parser
// (libplist) reads it, and it leaves every other document to that parser.
#include "plain_xml_plist.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/collections.h"
#include "platform/owned_ref.h"

namespace {

using Value = wq::OwnedRef<CFPropertyListRef>;

// The general parser's reading: a carriage return after the document is white space to XML and
// libplist, and one the plain reader never takes.
Value generally(const std::string& xml) {
  // skipMarkup stops at the carriage return, so the plain reader's document() finds input left
  // over and gives null.
  const std::string text = xml + "\r\n";
  wq::OwnedRef<CFDataRef> data(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text.data()),
                                            static_cast<CFIndex>(text.size())));
  CFStringRef error = nullptr;
  Value value(
      CFPropertyListCreateFromXMLData(nullptr, data.get(), kCFPropertyListImmutable, &error));
  // An error string belongs to the caller. Its text is dropped, because a null value already tells
  // the tests that the document was refused.
  if (error != nullptr) CFRelease(error);
  return value;
}

// The declaration and document type repeat, character for character, the text PlainReader compares
// with. A difference inside either would make the reader refuse every body wrapped here.
std::string document(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n" +
         body + "\n</plist>\n";
}

// The messages tell apart a document the plain reader leaves, one libplist refuses and one the two
// read differently. A failed assertion leaves just this helper, so a caller's loop goes on to its
// next document.
void expectReadAsLibplistReadsIt(const std::string& xml) {
  Value plain(wq::readPlainXMLPropertyList(xml, false));
  ASSERT_TRUE(plain) << "not taken:\n" << xml;
  Value general = generally(xml);
  ASSERT_TRUE(general) << "libplist refuses:\n" << xml;
  EXPECT_TRUE(CFEqual(plain.get(), general.get())) << xml;
}

TEST(PlainPropertyListTest, TakesPlainDocumentsAndReadsThemAsLibplistDoes) {
  // The two long integers are the limits of SInt64: integer() allows a magnitude of 2^63 after a
  // minus sign and 2^63-1 without one. Some literals are split because a hex escape runs on
  // through following hex digits and would swallow the "e" or the "A".
  const char* bodies[] = {
      "<dict><key>a</key><string>b</string><key>n</key><integer>-42</integer></dict>",
      "<dict>\n\t<key>objects</key>\n\t<array><integer>0</integer><integer>9223372036854775807"
      "</integer><integer>-9223372036854775808</integer></array>\n</dict>",
      "<array><true/><false/><string/><dict/><array/></array>",
      "<string>  spaces kept\n\tand a tab  </string>",
      "<string>&amp; &lt;b&gt; &quot;q&quot; &apos;a&apos;</string>",
      "<dict><key>Gr\xc3\xb6\xc3\x9f"
      "e</key><string>\xe2\x80\x9c"
      "A4\xe2\x80\x9d</string></dict>",
      "<!-- a comment --><dict><!-- between --><key>k</key><!-- and --><string>v</string></dict>",
      "<dict><key></key><string></string></dict>",
      "<dict><key> spaced key </key><integer>0</integer></dict>",
      "<string>\x01\x7f ]] ' \"</string>",
  };
  for (const char* body : bodies) expectReadAsLibplistReadsIt(document(body));
  // Without declaration, document type or line breaks: document() ignores whether those were found
  // and insists on the plist element.
  expectReadAsLibplistReadsIt("<plist version=\"1.0\"><string>bare</string></plist>");
}

TEST(PlainPropertyListTest, LeavesEverythingElseToTheGeneralParser) {
  // Some of these are good property lists that merely fall outside the plain form, such as the
  // real, the CDATA section and the bare '>'; others are broken. Null does not say which.
  // 99999999999999999999 fails on its 20 digits, one more than integer() accepts, and the second
  // root string fails because </plist> is expected there.
  const char* bodies[] = {
      "<real>1.5</real>",
      "<data>AAEC</data>",
      "<date>2024-01-01T00:00:00Z</date>",
      "<integer>007</integer>",
      "<integer>0x10</integer>",
      "<integer>99999999999999999999</integer>",
      "<integer> 5 </integer>",
      "<string>&#65;</string>",
      "<string>&nbsp;</string>",
      "<string><![CDATA[x]]></string>",
      "<string>a\r\nb</string>",
      "<string>a > b</string>",
      "<string>\xff</string>",
      "<dict><key>a</key><string>1</string><key>a</key><string>2</string></dict>",
      "<dict><key>a</key></dict>",
      "<true />",
      "<string>unclosed",
      "<!-- a -- b --><string>x</string>",
      "<string>x</string><string>y</string>",
  };
  for (const char* body : bodies)
    EXPECT_EQ(wq::readPlainXMLPropertyList(document(body), false), nullptr) << body;
  // Whole documents, since here the head is being tested. In the one with a leading space the
  // declaration is not at the very start, so it is not taken and then fits neither the document
  // type nor the plist element.
  const char* documents[] = {
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist version=\"1.0\"><string>x</string>"
      "</plist>",
      "<!DOCTYPE plist [<!ENTITY e \"x\">]><plist version=\"1.0\"><string>&e;</string></plist>",
      "<plist version=\"2.0\"><string>x</string></plist>",
      "<?xml version=A1.0\"?><plist version=\"1.0\"><string>x</string></plist>",
      " <?xml version=\"1.0\"?><plist version=\"1.0\"><string>x</string></plist>",
      "<!DOCTYPE plist SYSTEM \"other.dtd\"><plist version=\"1.0\"><string>x</string></plist>",
      "<string>no plist</string>",
  };
  for (const char* xml : documents) EXPECT_EQ(wq::readPlainXMLPropertyList(xml, false), nullptr);
  std::string deep;
  // The root has depth 0 and the reader refuses any value deeper than 64, so 100 levels are too
  // many. The tags are balanced, which leaves depth as the sole reason for the null.
  for (int i = 0; i < 100; ++i) deep += "<array>";
  for (int i = 0; i < 100; ++i) deep += "</array>";
  EXPECT_EQ(wq::readPlainXMLPropertyList(document(deep), false), nullptr);
}

TEST(PlainPropertyListTest, MutableLeavesAreMutableStrings) {
  // The flag reaches the string values; dictionary keys are built without it.
  Value value(wq::readPlainXMLPropertyList(document("<array><string>x</string></array>"), true));
  ASSERT_TRUE(value);
  // The array holds a string; appending to it changes it only when it is mutable.
  CFTypeRef text = CFArrayGetValueAtIndex(reinterpret_cast<CFArrayRef>(value.get()), 0);
  // The pointer is borrowed from the array, so the append changes the string in place and the
  // comparison below sees the element itself.
  CFStringAppend(reinterpret_cast<CFMutableStringRef>(const_cast<NSObject*>(text)), CFSTR("y"));
  EXPECT_TRUE(CFEqual(text, CFSTR("xy")));
}

TEST(PlainPropertyListTest, TheShippedNibsAreTakenAndReadAsLibplistReadsThem) {
  for (const char* path :
       {"panes/setup/Resources/SetupPane.nib", "panes/finishing/Resources/FinishingPane.nib",
        "panes/imagelayout/Resources/ImageLayoutPane.nib"}) {
    std::ifstream file(std::string(WQ_SOURCE_ROOT) + "/" + path);
    std::stringstream text;
    text << file.rdbuf();
    // A file that cannot be opened gives empty text. Stopping here names the path, where the
    // comparison would report an empty document as not taken.
    ASSERT_FALSE(text.str().empty()) << path;
    expectReadAsLibplistReadsIt(text.str());
  }
}

}  // namespace
