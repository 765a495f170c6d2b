// Tests of property lists (XML, and binary where stored settings are read): round trips, malformed
// input, and file reading and writing.
#include <dirent.h>
#include <gtest/gtest.h>
#include <plist/plist.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "binary_plist_builder.h"
#include "platform/collections.h"
#include "platform/owned_ref.h"
#include "testing/temp_dir.h"

namespace {

// Exercises property lists at two levels: conversion between values in memory and XML data, then
// reading and writing of files in a temporary directory. makeSample supplies the nested value that
// the round-trip tests write, read back and compare, while binary input comes from libplist
// directly or is assembled byte by byte. Refusals are checked through a null or false result and,
// in most tests, through the error text as well. The objects that the helpers create belong to the
// caller, so the tests hold them in wq::OwnedRef.
CFMutableDictionaryRef makeDictionary() {
  return CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                   &kCFTypeDictionaryValueCallBacks);
}

// The length comes from size() and not from a search for a terminator, so text with a NUL inside
// reaches the parser whole.
CFDataRef dataOf(const std::string& text) {
  return CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text.data()),
                      static_cast<CFIndex>(text.size()));
}

std::string textOf(CFDataRef data) {
  return std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data)),
                     static_cast<size_t>(CFDataGetLength(data)));
}

// The binary form of an XML property list, as libplist writes it.
std::string binaryOf(const std::string& xml) {
  plist_t node = nullptr;
  plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &node);
  // The node stays null when libplist cannot parse the text, and the result is then an empty
  // string.
  if (node == nullptr) return {};
  char* raw = nullptr;
  uint32_t length = 0;
  plist_to_bin(node, &raw, &length);
  plist_free(node);
  // Binary property lists contain zero bytes, so the copy goes by length. The buffer is a separate
  // allocation from the tree: it outlives plist_free and has to go back through libplist's own
  // release function once copied.
  std::string bytes(raw, length);
  plist_to_bin_free(raw);
  return bytes;
}

// A file that is missing or empty gives an empty string, so a comparison with the expected
// contents fails instead of throwing.
std::string readFile(const std::string& path) {
  std::ifstream file(path);
  std::stringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

// A nested value with one of each kind the property lists hold.
CFMutableDictionaryRef makeSample() {
  CFMutableDictionaryRef root = makeDictionary();
  // The inner containers and leaves are released when this function ends. They live on because the
  // containers, made with the kCFType callbacks, retain what is put in them; only the root is
  // handed to the caller.
  wq::OwnedRef<CFMutableDictionaryRef> inner(makeDictionary());
  wq::OwnedRef<CFMutableArrayRef> list(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
  const SInt64 negative = -7;
  const double real = 0.25;
  wq::OwnedRef<CFNumberRef> integer(CFNumberCreate(nullptr, kCFNumberSInt64Type, &negative));
  wq::OwnedRef<CFNumberRef> fraction(CFNumberCreate(nullptr, kCFNumberDoubleType, &real));
  // Bytes that are not valid UTF-8, so they survive only as base64. They encode to AAH+/w==, which
  // uses both of the non-alphanumeric base64 digits.
  const UInt8 bytes[] = {0, 1, 0xfe, 0xff};
  wq::OwnedRef<CFDataRef> data(CFDataCreate(nullptr, bytes, sizeof bytes));
  CFArrayAppendValue(list, integer);
  CFArrayAppendValue(list, fraction);
  CFArrayAppendValue(list, kCFBooleanFalse);
  // Covers two-byte and three-byte UTF-8 sequences together with & and <, which have to be escaped
  // in XML and restored on reading.
  CFArrayAppendValue(list, CFSTR("caf\u00e9 & <\u65e5>"));
  CFDictionarySetValue(inner, CFSTR("list"), list);
  CFDictionarySetValue(inner, CFSTR("data"), data);
  // The keys go in as zeta, alpha, middle, which is neither ascending nor descending order. A
  // writer or parser that sorted them would therefore be noticed when the descriptions are
  // compared.
  CFDictionarySetValue(root, CFSTR("zeta"), kCFBooleanTrue);
  CFDictionarySetValue(root, CFSTR("alpha"), inner);
  CFDictionarySetValue(root, CFSTR("middle"), CFSTR(""));
  return root;
}

TEST(PropertyListTest, NestedValuesRoundTripKeepingKeyOrder) {
  wq::OwnedRef<CFMutableDictionaryRef> sample(makeSample());
  wq::OwnedRef<CFDataRef> xml(CFPropertyListCreateXMLData(nullptr, sample));
  ASSERT_NE(xml.get(), nullptr);
  EXPECT_NE(textOf(xml).find("<integer>-7</integer>"), std::string::npos) << textOf(xml);
  wq::OwnedRef<CFStringRef> error;
  wq::OwnedRef<CFPropertyListRef> parsed(
      CFPropertyListCreateFromXMLData(nullptr, xml, kCFPropertyListImmutable, error.out()));
  ASSERT_NE(parsed.get(), nullptr) << WQStringToUTF8(error);
  EXPECT_TRUE(CFEqual(parsed, sample));
  EXPECT_EQ(parsed.get()->description(), sample.get()->description());  // same order

  // The pointers taken from here on are borrowed from the parsed tree and are valid only while
  // parsed holds it.
  auto* root = static_cast<CFDictionaryRef>(parsed.get());
  auto* inner = static_cast<CFDictionaryRef>(CFDictionaryGetValue(root, CFSTR("alpha")));
  auto* list = static_cast<CFArrayRef>(CFDictionaryGetValue(inner, CFSTR("list")));
  EXPECT_FALSE(CFNumberIsFloatType(static_cast<CFNumberRef>(CFArrayGetValueAtIndex(list, 0))));
  EXPECT_TRUE(CFNumberIsFloatType(static_cast<CFNumberRef>(CFArrayGetValueAtIndex(list, 1))));
  // Compares pointers: a parsed false has to be the shared kCFBooleanFalse object itself, not
  // merely an equal value.
  EXPECT_EQ(CFArrayGetValueAtIndex(list, 2), kCFBooleanFalse);
}

TEST(PropertyListTest, MutableContainersCanBeChanged) {
  wq::OwnedRef<CFDataRef> xml(dataOf(
      "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><array/></dict></plist>"));
  wq::OwnedRef<CFPropertyListRef> parsed(
      CFPropertyListCreateFromXMLData(nullptr, xml, kCFPropertyListMutableContainers, nullptr));
  // The casts below are unchecked, so the type has to be confirmed first; the assertion ends the
  // test if the root is anything else.
  ASSERT_EQ(CFGetTypeID(parsed), CFDictionaryGetTypeID());
  auto* root = const_cast<CFMutableDictionaryRef>(static_cast<CFDictionaryRef>(parsed.get()));
  // Casting const away is allowed here only because mutable containers were requested. The nested
  // array is changed as well as the root, since the option has to reach every level and not just
  // the outermost container.
  auto* list = const_cast<CFMutableArrayRef>(
      static_cast<CFArrayRef>(CFDictionaryGetValue(root, CFSTR("a"))));
  CFArrayAppendValue(list, CFSTR("x"));
  CFDictionarySetValue(root, CFSTR("b"), kCFBooleanTrue);
  EXPECT_EQ(CFArrayGetCount(list), 1);
  EXPECT_EQ(CFDictionaryGetCount(root), 2);
}

TEST(PropertyListTest, DatesAreReadAsDates) {
  wq::OwnedRef<CFDataRef> xml(
      dataOf("<plist version=\"1.0\"><date>2024-03-01T12:30:00Z</date></plist>"));
  wq::OwnedRef<CFPropertyListRef> parsed(
      CFPropertyListCreateFromXMLData(nullptr, xml, kCFPropertyListImmutable, nullptr));
  ASSERT_EQ(CFGetTypeID(parsed), CFDateGetTypeID());
  // Absolute time counts seconds from 2001-01-01 00:00 UTC. From there to 2024-03-01 is 23 * 365 +
  // 5 leap days + 60 = 8460 days, or 730944000 seconds, and 12:30 adds 45000, giving 730989000.
  EXPECT_EQ(CFDateGetAbsoluteTime(static_cast<CFDateRef>(parsed.get())), 730989000.0);
  EXPECT_EQ(parsed.get()->description(), "2024-03-01T12:30:00Z");
}

TEST(PropertyListTest, MalformedDataGivesNullAndAnError) {
  // Nesting far deeper than any real file would exhaust the stack in a recursive parser.
  std::string deep = "<plist version=\"1.0\">";
  // 100000 levels is far beyond kPropertyListMaxDepth, which is 256. The elements are also left
  // unclosed, so this case shows that the parser returns with some error, not which of the two
  // problems it reports.
  for (int i = 0; i < 100000; ++i) deep += "<array>";
  const std::string cases[] = {
      "",
      "not xml at all",
      "<plist version=\"1.0\"><dict><key>a</key>",
      "<plist version=\"1.0\"><dict><key>a</key><string>x</dict></plist>",
      deep,
  };
  for (const std::string& text : cases) {
    // Cut to 80 characters because the deep case is over 700000 characters long and would flood
    // the output of a failure.
    SCOPED_TRACE(text.substr(0, 80));
    wq::OwnedRef<CFDataRef> xml(dataOf(text));
    wq::OwnedRef<CFStringRef> error;
    wq::OwnedRef<CFPropertyListRef> parsed(
        CFPropertyListCreateFromXMLData(nullptr, xml, kCFPropertyListImmutable, error.out()));
    EXPECT_EQ(parsed.get(), nullptr);
    ASSERT_NE(error.get(), nullptr);
    EXPECT_FALSE(WQStringToUTF8(error).empty());
  }
  // With a null error pointer there is nowhere to put a message, so the refusal must not try to
  // store one.
  EXPECT_EQ(CFPropertyListCreateFromXMLData(nullptr, nullptr, 0, nullptr), nullptr);
}

// libplist aborts the process on a NUL inside a string or key; the document is refused instead.
TEST(PropertyListTest, ANulByteInTheTextIsRefusedWithAnError) {
  using namespace std::string_literals;
  // The s suffix keeps each literal at its full length; converted from a plain char pointer it
  // would end at the first NUL. The cases put the NUL in a value, in a key, alone in a string and
  // after the closing tag. The last one has no zero byte at all, only a character reference to
  // one, so a scan of the raw bytes is not enough to catch it.
  const std::string cases[] = {
      "<plist version=\"1.0\"><dict><key>a</key><string>x\0y</string></dict></plist>"s,
      "<plist version=\"1.0\"><dict><key>Res\0olution</key><string>x</string></dict></plist>"s,
      "<plist version=\"1.0\"><array><string>\0</string></array></plist>"s,
      "<plist version=\"1.0\"><string>x</string></plist>\0"s,
      "<plist version=\"1.0\"><string>&#0;</string></plist>"s,
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(testing::PrintToString(text));
    wq::OwnedRef<CFDataRef> xml(dataOf(text));
    wq::OwnedRef<CFStringRef> error;
    wq::OwnedRef<CFPropertyListRef> parsed(
        CFPropertyListCreateFromXMLData(nullptr, xml, kCFPropertyListImmutable, error.out()));
    EXPECT_EQ(parsed.get(), nullptr);
    ASSERT_NE(error.get(), nullptr);
    EXPECT_FALSE(WQStringToUTF8(error).empty());
  }
  // A string holding a NUL would lose its tail on the way out; it is not written either.
  wq::OwnedRef<CFStringRef> withNul(CFStringCreateWithBytes(
      nullptr, reinterpret_cast<const UInt8*>("a\0b"), 3, kCFStringEncodingUTF8, false));
  // The explicit length of 3 carries the NUL into the string. Creation has to succeed, so that the
  // null results below come from the property list writer and not from a missing string.
  ASSERT_NE(withNul.get(), nullptr);
  wq::OwnedRef<CFMutableDictionaryRef> holder(makeDictionary());
  CFDictionarySetValue(holder, CFSTR("value"), withNul);
  EXPECT_EQ(CFPropertyListCreateXMLData(nullptr, holder), nullptr);
  // Keys are tried apart from values, because a check made only on values would let this one
  // through.
  wq::OwnedRef<CFMutableDictionaryRef> keyed(makeDictionary());
  CFDictionarySetValue(keyed, withNul, CFSTR("v"));
  EXPECT_EQ(CFPropertyListCreateXMLData(nullptr, keyed), nullptr);
}

TEST(PropertyListTest, ValuesThatAreNotPropertyListsAreNotWritten) {
  wq::OwnedRef<CFURLRef> url(
      CFURLCreateWithFileSystemPath(nullptr, CFSTR("/tmp"), kCFURLPOSIXPathStyle, true));
  wq::OwnedRef<CFMutableDictionaryRef> holder(makeDictionary());
  // The dictionary takes any object as a value, so nothing is refused until the writer meets the
  // URL. One unsuitable value inside a container then fails the whole document.
  CFDictionarySetValue(holder, CFSTR("where"), url);
  EXPECT_EQ(CFPropertyListCreateXMLData(nullptr, holder), nullptr);
  wq::OwnedRef<CFMutableDictionaryRef> numberKey(makeDictionary());
  int one = 1;
  wq::OwnedRef<CFNumberRef> key(CFNumberCreate(nullptr, kCFNumberIntType, &one));
  // A number is a legal key in memory, but a property list has only string keys, so the writer has
  // to check keys as well as values.
  CFDictionarySetValue(numberKey, key, CFSTR("v"));
  EXPECT_EQ(CFPropertyListCreateXMLData(nullptr, numberKey), nullptr);
  EXPECT_EQ(CFPropertyListCreateXMLData(nullptr, nullptr), nullptr);
}

// GoogleTest builds a new fixture object for each test, so each starts with its own TempDir and
// the entry counts are not disturbed by files from another test.
class PropertyListFileTest : public ::testing::Test {
 protected:
  // Counts entries of any kind, hidden ones included, so a temporary file left behind by a write
  // shows up whatever its name is.
  int entriesInDir() const {
    int count = 0;
    DIR* d = opendir(dir_.c_str());
    while (dirent* entry = readdir(d)) {
      if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") ++count;
    }
    closedir(d);
    return count;
  }

  // Has to be declared before dir_, which is initialised from its path; members are initialised in
  // order of declaration.
  wq::testing::TempDir temp_;
  std::string dir_{temp_.path()};
};

TEST_F(PropertyListFileTest, WritesAndReadsBack) {
  const std::string path = dir_ + "/settings.plist";
  wq::OwnedRef<CFMutableDictionaryRef> sample(makeSample());
  std::string error;
  ASSERT_TRUE(WQPropertyListWriteToFile(sample, path, &error)) << error;
  wq::OwnedRef<CFPropertyListRef> read(
      WQPropertyListCreateFromFile(path, kCFPropertyListMutableContainers, &error));
  ASSERT_NE(read.get(), nullptr) << error;
  EXPECT_TRUE(CFEqual(read, sample));
  EXPECT_EQ(entriesInDir(), 1);  // no temporary left behind
}

// Stored settings may come in the desktop's binary form: read like XML where it is allowed,
// refused where only XML is (bundles, nibs). Writing stays XML.
TEST_F(PropertyListFileTest, BinaryFilesAreReadWhereAllowed) {
  const std::string xmlPath = dir_ + "/settings.plist";
  wq::OwnedRef<CFMutableDictionaryRef> sample(makeSample());
  std::string error;
  ASSERT_TRUE(WQPropertyListWriteToFile(sample, xmlPath, &error)) << error;
  // The binary file is made from the XML just written, so both files hold the same content and can
  // be compared with the same sample.
  const std::string xml = readFile(xmlPath);
  plist_t node = nullptr;
  plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &node);
  ASSERT_NE(node, nullptr);
  char* raw = nullptr;
  uint32_t length = 0;
  plist_to_bin(node, &raw, &length);
  plist_free(node);
  const std::string binaryPath = dir_ + "/binary.plist";
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before it is read. write() takes the length, which the zero bytes in the binary form make
  // necessary.
  std::ofstream(binaryPath, std::ios::binary).write(raw, length);
  plist_to_bin_free(raw);

  wq::OwnedRef<CFPropertyListRef> fromBinary(WQPropertyListCreateFromFileXMLOrBinary(
      binaryPath, kCFPropertyListMutableContainersAndLeaves, &error));
  ASSERT_NE(fromBinary.get(), nullptr) << error;
  EXPECT_TRUE(CFEqual(fromBinary, sample));
  wq::OwnedRef<CFPropertyListRef> fromXML(
      WQPropertyListCreateFromFileXMLOrBinary(xmlPath, kCFPropertyListImmutable, &error));
  EXPECT_TRUE(CFEqual(fromXML, sample));

  // The XML-only reader reports the zero bytes that the binary form contains, which is why the
  // expected message speaks of a NUL byte and not of a binary file.
  EXPECT_EQ(WQPropertyListCreateFromFile(binaryPath, kCFPropertyListImmutable, &error), nullptr);
  EXPECT_NE(error.find("NUL byte"), std::string::npos) << error;
  // A damaged binary file is refused with a reason, not handed to libplist.
  std::ofstream(binaryPath, std::ios::binary | std::ios::trunc) << "bplist00\xA1";
  // The file is now nine bytes long: the eight-byte header and one object byte, without the
  // 32-byte trailer that a binary property list ends with.
  EXPECT_EQ(WQPropertyListCreateFromFileXMLOrBinary(binaryPath, 0, &error), nullptr);
  EXPECT_NE(error.find("not a well-formed binary property list"), std::string::npos) << error;
}

// Values that other programs keep in a shared file are written back as they were read, from
// either form: dates stay dates (beyond the 32-bit years too), data stays data, integers keep
// all 64 bits.
TEST_F(PropertyListFileTest, EveryValueIsWrittenBackWithItsKindAndValue) {
  // Each leaf is spelled exactly as the writer spells it, since the output is searched for the
  // same text. 4294967296 is 2^32, which would turn into 0 if cut to 32 bits, and the two integers
  // before it are the ends of the signed 64-bit range. 0.10000000000000001 is 0.1 at 17
  // significant digits, enough to restore the same double.
  const std::string leaves[] = {
      "<date>2024-03-01T12:30:00Z</date>",       "<date>1900-01-01T00:00:00Z</date>",
      "<date>2200-07-04T23:59:59Z</date>",       "<integer>9223372036854775807</integer>",
      "<integer>-9223372036854775808</integer>", "<integer>4294967296</integer>",
      "<real>0.10000000000000001</real>",        "<data>AAEC/w==</data>",
  };
  std::string body = "<dict><key>Other</key><array>";
  for (const std::string& leaf : leaves) body += leaf;
  const std::string xml =
      "<?xml version=\"1.0\"?><plist version=\"1.0\">" + body + "</array></dict></plist>";
  for (const std::string& form : {std::string("XML"), std::string("binary")}) {
    SCOPED_TRACE(form);
    const std::string path = dir_ + "/settings.plist";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << (form == "XML" ? xml : binaryOf(xml));
    std::string error;
    wq::OwnedRef<CFPropertyListRef> read(
        WQPropertyListCreateFromFileXMLOrBinary(path, kCFPropertyListMutableContainers, &error));
    ASSERT_NE(read.get(), nullptr) << error;
    // Writes over the file that was read. In the binary run this replaces the binary file with
    // XML, so the search below works on XML in both runs.
    ASSERT_TRUE(WQPropertyListWriteToFile(read, path, &error)) << error;
    // White space aside: the writer puts data on lines of its own.
    std::string written;
    for (char c : readFile(path))
      if (c != '\n' && c != '\t') written += c;
    // The search text includes the tags, so a date written back as a string fails just as a
    // changed date does.
    for (const std::string& leaf : leaves)
      EXPECT_NE(written.find(leaf), std::string::npos) << leaf << " in\n" << written;
  }
}

// A value that could not be written back as it stands makes the file damaged, the same in
// either form, before anything could be written from it.
TEST_F(PropertyListFileTest, ValuesThatCannotBeKeptAreRefusedInEitherForm) {
  using namespace std::string_literals;
  using wqtest::bigEndian;
  using wqtest::ref;
  // Each row states one problem in both forms. The binary integer is 16 bytes wide, with 5 in the
  // upper half and all ones in the lower, so its value is 6 * 2^64 - 1. The marker \x53 stands in
  // a literal of its own because a hex escape takes in every hex digit that follows, and the a of
  // the text is one.
  const struct {
    const char* what;
    std::string xml;
    std::string binary;
    std::string problem;
  } cases[] = {
      {"integer beyond 64 bits", "<array><integer>99999999999999999999</integer></array>",
       wqtest::binaryDocument({"\xA1" + ref(1), "\x14" + bigEndian(5, 8) + bigEndian(~0ULL, 8)}),
       "an integer that does not fit in 64 bits"},
      {"string with a NUL", "<array><string>a\0b</string></array>"s,
       wqtest::binaryDocument({"\xA1" + ref(1),
                               "\x53"
                               "a\0b"s}),
       "a NUL byte"},
  };
  const std::string path = dir_ + "/settings.plist";
  for (const auto& c : cases) {
    for (const std::string& bytes :
         {"<?xml version=\"1.0\"?><plist version=\"1.0\">" + c.xml + "</plist>", c.binary}) {
      SCOPED_TRACE(std::string(c.what) + (bytes == c.binary ? " (binary)" : " (XML)"));
      std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
      std::string error;
      EXPECT_EQ(WQPropertyListCreateFromFileXMLOrBinary(path, 0, &error), nullptr);
      // One expected text serves both forms, so a difference in wording between the XML and binary
      // readers fails here.
      EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
  }
  // Data that is not base64 has no binary form: it is refused in XML.
  std::ofstream(path, std::ios::trunc) << "<plist version=\"1.0\"><data>!!!!</data></plist>";
  std::string error;
  EXPECT_EQ(WQPropertyListCreateFromFileXMLOrBinary(path, 0, &error), nullptr);
  EXPECT_NE(error.find("data that is not base64"), std::string::npos) << error;
  // XML is held to the limit of values that binary files are held to.
  std::string many = "<plist version=\"1.0\"><array>";
  // The million leaves and the array that holds them make 1000001 values, exactly one more than
  // kPropertyListMaxValues allows.
  for (int i = 0; i < 1000000; ++i) many += "<true/>";
  std::ofstream(path, std::ios::trunc) << many << "</array></plist>";
  EXPECT_EQ(WQPropertyListCreateFromFileXMLOrBinary(path, 0, &error), nullptr);
  EXPECT_NE(error.find("the property list holds more than 1000000 values"), std::string::npos)
      << error;
}

TEST_F(PropertyListFileTest, ReadErrorsNameTheFileAndTheProblem) {
  const std::string malformed = dir_ + "/broken.plist";
  std::ofstream(malformed) << "<plist><dict><key>x</key>";
  const struct {
    std::string path;
    std::string expected;
  } cases[] = {
      {dir_ + "/missing.plist", "No such file or directory"},
      {dir_, "Is a directory"},
      {malformed, "not a valid property list"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Declared inside the loop so that a message left from an earlier case cannot satisfy the
    // checks of a later one.
    std::string error;
    EXPECT_EQ(WQPropertyListCreateFromFile(c.path, 0, &error), nullptr);
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

TEST_F(PropertyListFileTest, FailedWriteLeavesTheOldFileIntact) {
  const std::string path = dir_ + "/settings.plist";
  std::ofstream(path) << "old contents";
  // 0640 differs from the 0600 that mkstemp gives and from the 0644 usual for new files, so the
  // last check can tell a kept mode from a default one.
  chmod(path.c_str(), 0640);
  wq::OwnedRef<CFMutableDictionaryRef> sample(makeSample());

  // The write fails part way: the file-size limit is smaller than the new contents.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write fails with an error that the code under test can report.
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered. An unprivileged process may raise it again up to the hard
  // limit, but could not raise a lowered hard limit.
  small.rlim_cur = 64;
  setrlimit(RLIMIT_FSIZE, &small);
  std::string error;
  const bool written = WQPropertyListWriteToFile(sample, path, &error);
  // The limit covers the whole process, so it is put back before any expectation runs; otherwise a
  // log of the test results sent to a file could be cut short too. The result is kept in a
  // variable for that reason.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);

  EXPECT_FALSE(written);
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_EQ(readFile(path), "old contents");
  // The one entry is the old file itself, so the failed write has also removed any partial file it
  // made.
  EXPECT_EQ(entriesInDir(), 1);

  // A value that cannot be serialised never touches the file either.
  wq::OwnedRef<CFURLRef> url(
      CFURLCreateWithFileSystemPath(nullptr, CFSTR("/tmp"), kCFURLPOSIXPathStyle, true));
  EXPECT_FALSE(WQPropertyListWriteToFile(url, path, &error));
  EXPECT_EQ(readFile(path), "old contents");

  // A successful rewrite keeps the file's permissions.
  ASSERT_TRUE(WQPropertyListWriteToFile(sample, path, &error)) << error;
  struct stat info {};
  stat(path.c_str(), &info);
  // The mask drops the file-type bits that st_mode also carries.
  EXPECT_EQ(info.st_mode & 0777, 0640U);
}

TEST_F(PropertyListFileTest, WriteIntoAMissingOrUnwritableDirectoryFails) {
  wq::OwnedRef<CFMutableDictionaryRef> sample(makeSample());
  std::string error;
  // The writer does not create missing parent directories; the system's own error comes back in
  // the message.
  EXPECT_FALSE(WQPropertyListWriteToFile(sample, dir_ + "/absent/settings.plist", &error));
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  if (geteuid() != 0) {  // permissions do not stop the superuser
    const std::string locked = dir_ + "/locked";
    // Mode 0500 lets the owner list and enter the directory but not create anything in it.
    mkdir(locked.c_str(), 0500);
    EXPECT_FALSE(WQPropertyListWriteToFile(sample, locked + "/settings.plist", &error));
    chmod(locked.c_str(), 0700);
  }
}

}  // namespace
