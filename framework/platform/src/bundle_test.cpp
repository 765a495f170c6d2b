// Tests of bundles: loading the test bundles, their principal classes, nibs and strings, two
// bundles with their own copies of one static library, and bundles that cannot be loaded.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/host.h"
#include "platform/languages.h"
#include "platform/log.h"
#include "platform/plugin.h"
#include "testing/temp_dir.h"

namespace {

// Loads two prebuilt bundles and a series of broken ones, and checks what NSBundle returns, which
// texts it picks and what it logs. The bundles' own code runs as well: a factory from
// principalClass() makes an object, and performSelector has that object fill a dictionary, which
// the test reads back through `entry` and `number`. Loaded bundles and environment variables are
// shared by the tests of one process, so tests fetch a bundle by path again and use LanguageScope
// where the expected text depends on the language.
const std::string kBundleDir = WQ_TEST_BUNDLE_DIR;
const std::string kAlpha = kBundleDir + "/WQTestAlpha.bundle";
const std::string kBeta = kBundleDir + "/WQTestBeta.bundle";

// Gives back the one reference a Create function hands its caller, so an Owned must not wrap a
// borrowed object.
struct Released {
  void operator()(const NSObject* o) const { CFRelease(o); }
};
using Owned = std::unique_ptr<const NSObject, Released>;

Owned newDictionary() {
  return Owned(CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                         &kCFTypeDictionaryValueCallBacks));
}
// The result is borrowed from the dictionary: it must not be released, and the dictionary alone
// does not keep it alive once its Owned is reset.
CFTypeRef entry(const Owned& dictionary, const char* key) {
  return CFDictionaryGetValue(static_cast<CFDictionaryRef>(dictionary.get()),
                              WQMakeConstantString(key));
}
long number(const Owned& dictionary, const char* key) {
  // If nothing is stored here the result is -1, which differs from the counts the tests expect.
  long value = -1;
  CFNumberGetValue(static_cast<CFNumberRef>(entry(dictionary, key)), kCFNumberLongType, &value);
  return value;
}
// A missing string becomes visible text, so a failed comparison prints it instead of dereferencing
// null.
std::string text(CFStringRef string) {
  return string ? WQStringToUTF8(string) : "<null>";
}

// Sets the four variables the language is read from for one test, and restores them.
class LanguageScope {
 public:
  // A null argument leaves its variable unset. The environment belongs to the whole process, so no
  // other thread may read or change it while a scope begins or ends.
  LanguageScope(const char* language, const char* lang) {
    for (const char* name : kNames) {
      const char* old = getenv(name);
      // The value is copied because the pointer from getenv may not outlive the unsetenv below. An
      // empty optional records "was not set", which differs from an empty value.
      saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
      // All four are cleared before any is set, so an LC_ALL from the tester's shell cannot
      // override the LANG a test asks for.
      unsetenv(name);
    }
    if (language != nullptr) setenv("LANGUAGE", language, 1);
    if (lang != nullptr) setenv("LANG", lang, 1);
  }
  ~LanguageScope() {
    for (const auto& [name, value] : saved_)
      if (value)
        setenv(name, value->c_str(), 1);
      else
        unsetenv(name);
  }
  LanguageScope(const LanguageScope&) = delete;
  LanguageScope& operator=(const LanguageScope&) = delete;

 private:
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(BundleTest, LoadsAlphaAndDrivesItsPane) {
  LanguageScope scope(nullptr, "C");
  NSBundle* bundle = NSBundle::bundleWithPath(kAlpha);
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(NSBundle::bundleWithPath(kAlpha + "/"), bundle);  // loaded once
  EXPECT_EQ(NSBundle::bundleWithIdentifier(CFSTR("com.wqseries.test.alpha")), bundle);
  EXPECT_EQ(NSBundle::bundleWithIdentifier(CFSTR("com.wqseries.test.none")), nullptr);
  EXPECT_EQ(text(bundle->principalClassName()), "WQTestAlphaPlugIn");
  ASSERT_NE(bundle->principalClass(), nullptr);
  EXPECT_EQ(NSClassFromString(CFSTR("WQTestAlphaPlugIn")), bundle->principalClass());

  // principalClass() yields a factory and the second pair of parentheses calls it. The new object
  // belongs to the test, which releases it at the end.
  auto* plugIn = dynamic_cast<PDEPlugIn*>(bundle->principalClass()());
  ASSERT_NE(plugIn, nullptr);
  ASSERT_TRUE(plugIn->initWithBundle(bundle));
  auto* host = new WQHostCallback();
  // An empty description is enough, since only its address is compared later.
  ppd_file_t ppd{};
  host->setPPD(&ppd);
  // A type the plug-in does not serve gives an empty array rather than null, and the caller still
  // has to release it.
  CFArrayRef other = plugIn->PDEPanelsForType(CFSTR("another type"), host);
  EXPECT_EQ(CFArrayGetCount(other), 0);
  CFRelease(other);
  CFArrayRef panels = plugIn->PDEPanelsForType(CFSTR(kPMPrinterModulePDEType), host);
  ASSERT_EQ(CFArrayGetCount(panels), 1);
  // The array only lends the panel, so `panels` must stay alive for as long as `panel` is used.
  auto* panel = dynamic_cast<PDEPanel*>(const_cast<NSObject*>(CFArrayGetValueAtIndex(panels, 0)));
  ASSERT_NE(panel, nullptr);

  // The nib connects the pane's outlets; the pop-up's action reaches the pane.
  NSView* view = panel->panelView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->subviews().size(), 3U);
  // The pane writes its state into this dictionary. The const_cast is needed because Owned holds
  // pointers to const.
  Owned report = newDictionary();
  ASSERT_TRUE(panel->performSelector("report:", const_cast<NSObject*>(report.get())));
  auto* popUp = dynamic_cast<NSPopUpButton*>(const_cast<NSObject*>(entry(report, "popUp")));
  auto* checkBox = dynamic_cast<NSButton*>(const_cast<NSObject*>(entry(report, "checkBox")));
  auto* label = dynamic_cast<const NSTextField*>(entry(report, "label"));
  ASSERT_NE(popUp, nullptr);
  ASSERT_NE(checkBox, nullptr);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(entry(report, "pdeView"), view);
  EXPECT_EQ(popUp->numberOfItems(), 2);
  EXPECT_EQ(checkBox->state(), 1);
  EXPECT_EQ(text(label->stringValue()), "Media Type:");
  // The pane reports the pointer as a number, which works because a long is as wide as a pointer
  // on the 64-bit platform.
  EXPECT_EQ(number(report, "ppd"), reinterpret_cast<long>(&ppd));
  EXPECT_TRUE(popUp->sendAction());
  // Assigning releases the first report. `popUp`, compared below, is then kept alive by the pane
  // and not by that dictionary.
  report = newDictionary();
  panel->performSelector("report:", const_cast<NSObject*>(report.get()));
  EXPECT_EQ(number(report, "actions"), 1);
  EXPECT_EQ(entry(report, "lastSender"), popUp);

  EXPECT_EQ(text(panel->panelName()), "Alpha Setup");
  CFRelease(panels);
  host->release();
  plugIn->release();
}

TEST(BundleTest, LocalizedStringsInTheDevelopmentRegion) {
  LanguageScope scope(nullptr, "C");
  NSBundle* bundle = NSBundle::bundleWithPath(kAlpha);
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->developmentRegion(), "en");
  EXPECT_EQ(bundle->preferredLocalization(), "en");
  // The order is chosen language, development region, Base. Here the first two are both en, which
  // is listed once.
  EXPECT_EQ(bundle->localizationFolders(), (std::vector<std::string>{"en", "Base"}));
  EXPECT_EQ(text(bundle->localizedStringForKey(CFSTR("PDETitle"), nullptr, nullptr)),
            "Alpha Setup");
  EXPECT_EQ(text(bundle->localizedStringForKey(CFSTR("Quote"), nullptr, nullptr)),
            "say \"hi\"\tnow");
  EXPECT_EQ(text(bundle->localizedStringForKey(CFSTR("Euro"), nullptr, CFSTR("Localizable"))),
            "\u20AC 5");
  EXPECT_EQ(text(bundle->localizedStringForKey(CFSTR("OnlyInBase"), nullptr, nullptr)),
            "from Base");
  // Without a default a missing key gives null, not the key itself, so callers must be ready for
  // it.
  EXPECT_EQ(bundle->localizedStringForKey(CFSTR("Missing"), nullptr, nullptr), nullptr);
  EXPECT_EQ(text(bundle->localizedStringForKey(CFSTR("Missing"), CFSTR("dflt"), nullptr)), "dflt");
  // A table that does not exist behaves like a missing key and is not an error of its own.
  EXPECT_EQ(bundle->localizedStringForKey(CFSTR("PDETitle"), nullptr, CFSTR("NoTable")), nullptr);
}

TEST(BundleTest, LocalizedStringsFollowTheUserLanguages) {
  NSBundle* bundle = NSBundle::bundleWithPath(kAlpha);
  ASSERT_NE(bundle, nullptr);
  // The alpha bundle has en (every string), de, fr, pt-BR and Base.
  struct Case {
    // Goes into LANGUAGE, a colon-separated list in order of preference; null leaves it unset.
    const char* language;
    const char* lang;
    const char* folder;
    const char* title;
  } cases[] = {
      {nullptr, "fr_FR.UTF-8", "fr", "R\u00e9glages Alpha"},
      {nullptr, "de_CH.UTF-8", "de", "Alpha Einrichtung"},                // no de_CH: de
      {nullptr, "pt_BR.UTF-8", "pt-BR", "Configura\u00e7\u00e3o Alpha"},  // pt_BR as pt-BR
      {"fr:de", "de_DE.UTF-8", "fr", "R\u00e9glages Alpha"},
      {"ja:de", "fr_FR.UTF-8", "de", "Alpha Einrichtung"},  // no ja: the next in the list
      {"fr", "C", "en", "Alpha Setup"},                     // LANGUAGE ignored under C
      {nullptr, "ja_JP.UTF-8", "en", "Alpha Setup"},        // unknown: the development region
  };
  for (const Case& c : cases) {
    // The same loaded bundle serves every case, so the language has to be worked out per call and
    // not once at load. With "ja:de" and fr_FR, ja has no folder and de has one, so the search
    // ends at de and never reaches the fr of LANG.
    LanguageScope scope(c.language, c.lang);
    EXPECT_EQ(bundle->preferredLocalization(), c.folder) << c.lang;
    EXPECT_EQ(text(bundle->localizedStringForKey(CFSTR("PDETitle"), nullptr, nullptr)), c.title)
        << c.lang;
  }
  // A thread's override chooses over the environment, and what is kept for one language is not
  // handed to the other.
  {
    LanguageScope french(nullptr, "fr_FR.UTF-8");
    {
      // The override lasts until the inner block closes. German is asked for first, so strings
      // cached without regard to language would turn up in the French lookup that follows.
      wq::PreferredLanguagesOverride german({"de"});
      EXPECT_EQ(text(bundle->localizedStringForKey(CFSTR("PDETitle"), nullptr, nullptr)),
                "Alpha Einrichtung");
    }
    EXPECT_EQ(text(bundle->localizedStringForKey(CFSTR("PDETitle"), nullptr, nullptr)),
              "R\u00e9glages Alpha");
  }
  // A string the chosen language lacks comes from the development region, then from Base; one
  // missing everywhere stays missing.
  LanguageScope scope(nullptr, "fr_FR.UTF-8");
  // Unlike the run under C, the chosen language differs from the development region, so three
  // folders are searched.
  EXPECT_EQ(bundle->localizationFolders(), (std::vector<std::string>{"fr", "en", "Base"}));
  EXPECT_EQ(text(bundle->localizedStringForKey(CFSTR("Quote"), nullptr, nullptr)),
            "say \"hi\"\tnow");
  EXPECT_EQ(text(bundle->localizedStringForKey(CFSTR("OnlyInBase"), nullptr, nullptr)),
            "from Base");
  EXPECT_EQ(bundle->localizedStringForKey(CFSTR("Missing"), nullptr, nullptr), nullptr);
}

TEST(BundleTest, LocalizedNibComesBeforeTheBundlesOwn) {
  NSBundle* bundle = NSBundle::bundleWithPath(kAlpha);
  ASSERT_NE(bundle, nullptr);
  // Makes a new plug-in and panel for each language, so that no view loaded under an earlier one
  // is reused. The scope lives until the return, which keeps nib loading and the report under the
  // same language.
  auto labelUnder = [bundle](const char* lang) {
    LanguageScope scope(nullptr, lang);
    auto* plugIn = dynamic_cast<PDEPlugIn*>(bundle->principalClass()());
    EXPECT_TRUE(plugIn->initWithBundle(bundle));
    auto* host = new WQHostCallback();
    CFArrayRef panels = plugIn->PDEPanelsForType(CFSTR(kPMPrinterModulePDEType), host);
    auto* panel = dynamic_cast<PDEPanel*>(const_cast<NSObject*>(CFArrayGetValueAtIndex(panels, 0)));
    // Called for its effect: loading the view connects the `label` outlet, which the report would
    // otherwise lack.
    panel->panelView();
    Owned report = newDictionary();
    panel->performSelector("report:", const_cast<NSObject*>(report.get()));
    auto* label = dynamic_cast<const NSTextField*>(entry(report, "label"));
    // Copied into a std::string before the releases below, because the label goes away with its
    // panel.
    std::string shown = label != nullptr ? text(label->stringValue()) : "<no label>";
    CFRelease(panels);
    host->release();
    plugIn->release();
    return shown;
  };
  EXPECT_EQ(labelUnder("fr_FR.UTF-8"), "Type de support :");  // fr.lproj/TestPane.nib
  EXPECT_EQ(labelUnder("de_DE.UTF-8"), "Media Type:");        // de.lproj has none
  EXPECT_EQ(labelUnder("C"), "Media Type:");
}

TEST(BundleTest, TwoBundlesEachHaveTheirOwnStaticCopy) {
  LanguageScope scope(nullptr, "C");
  NSBundle* alpha = NSBundle::bundleWithPath(kAlpha);
  NSBundle* beta = NSBundle::bundleWithPath(kBeta);
  ASSERT_NE(alpha, nullptr);
  ASSERT_NE(beta, nullptr);
  EXPECT_EQ(NSBundle::bundleWithIdentifier(CFSTR("com.wqseries.test.beta")), beta);
  // The UTF-16 strings file of beta.
  EXPECT_EQ(text(beta->localizedStringForKey(CFSTR("PDETitle"), nullptr, nullptr)),
            "Beta \u00e9t\u00e9");

  NSObject* a = alpha->principalClass()();
  NSObject* b = beta->principalClass()();
  // Each call advances the counter inside the plug-in's bundle and returns its new count with its
  // address.
  auto probe = [](NSObject* plugIn) {
    Owned report = newDictionary();
    EXPECT_TRUE(plugIn->performSelector("counterProbe:", const_cast<NSObject*>(report.get())));
    return std::pair{number(report, "count"), number(report, "address")};
  };
  auto [a1, aAddress] = probe(a);
  auto [a2, aAddress2] = probe(a);
  auto [b1, bAddress] = probe(b);
  // Compared with the first probe and not with a fixed number, so earlier use of alpha's counter
  // does no harm.
  EXPECT_EQ(a2, a1 + 1);
  // This has to be the first probe of beta in the process; another test that probes beta earlier
  // would raise the count.
  EXPECT_EQ(b1, 1);  // beta's counter was never touched by alpha's calls
  EXPECT_EQ(aAddress, aAddress2);
  // Two addresses mean two variables, which the counts alone would show less directly.
  EXPECT_NE(aAddress, bAddress);
  a->release();
  b->release();

  // The static library's symbols stay inside each bundle.
  for (const std::string& path : {kAlpha + "/WQTestAlpha", kBeta + "/WQTestBeta"}) {
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so this examines
    // the copy NSBundle loaded and never brings in a new one. The dlclose below drops just the
    // reference taken here.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr) << path;
    EXPECT_EQ(dlsym(handle, "wqTestCounterNext"), nullptr) << path;
    dlclose(handle);
  }
  // Searches the global scope, where the symbol would show up if the test program exported it or a
  // bundle had been opened with RTLD_GLOBAL.
  EXPECT_EQ(dlsym(RTLD_DEFAULT, "wqTestCounterNext"), nullptr);
}

// Builds broken bundles in a temporary folder.
class BrokenBundleTest : public ::testing::Test {
 protected:
  // A null `info` makes a bundle directory without an Info.plist. The stream is a temporary, so
  // the file is closed and complete before the path is returned.
  std::string make(const std::string& name, const std::string* info) {
    std::string path = root + "/" + name + ".bundle";
    std::filesystem::create_directories(path);
    if (info != nullptr) std::ofstream(path + "/Info.plist") << *info;
    return path;
  }
  // An empty argument leaves its key out, which is how the missing-key cases are made. Values are
  // inserted unescaped, so they must not contain characters special to XML.
  static std::string info(const std::string& id, const std::string& cls, const std::string& exe) {
    std::string out = "<plist version=\"1.0\"><dict>";
    if (!id.empty()) out += "<key>CFBundleIdentifier</key><string>" + id + "</string>";
    if (!cls.empty()) out += "<key>NSPrincipalClass</key><string>" + cls + "</string>";
    if (!exe.empty()) out += "<key>CFBundleExecutable</key><string>" + exe + "</string>";
    return out + "</dict></plist>";
  }
  // Must be declared before `root`, which is initialised from its path.
  wq::testing::TempDir temp_;
  std::string root{temp_.path()};
};

TEST_F(BrokenBundleTest, EachFaultGivesNullAndAClearMessage) {
  // The executable "x" is never created, yet the expected message is about the identifier: the
  // Info.plist keys are checked before the file is looked for. The same holds for the missing
  // class and the taken identifier.
  const std::string noIdentifier = info("", "C", "x");
  const std::string noClass = info("com.wqseries.test.b2", "", "x");
  const std::string noExecutable = info("com.wqseries.test.b3", "C", "");
  const std::string escaping = info("com.wqseries.test.b4", "C", "../../lib.so");
  const std::string missingFile = info("com.wqseries.test.b5", "C", "absent");
  // Names a file that does exist in the bundle but is no shared library, so the failure comes from
  // the dynamic loader.
  const std::string notObject = info("com.wqseries.test.b6", "C", "Info.plist");
  const std::string takenId = info("com.wqseries.test.alpha", "C", "x");
  const std::string notDict = "<plist version=\"1.0\"><array/></plist>";
  const std::string malformed = "<plist><dict><key>CFBundle";
  struct Case {
    const char* name;
    const std::string* info;
    // Empty where the wording comes from a parser or the loader, or is otherwise not pinned down;
    // then only the message's prefix is checked.
    std::string reason;
  } cases[] = {
      {"NoInfo", nullptr, ""},
      {"Malformed", &malformed, ""},
      {"NotDict", &notDict, "Info.plist is not a dictionary"},
      {"NoIdentifier", &noIdentifier, "Info.plist has no CFBundleIdentifier string"},
      {"NoClass", &noClass, "Info.plist has no NSPrincipalClass string"},
      {"NoExecutable", &noExecutable, "Info.plist has no CFBundleExecutable string"},
      {"Escaping", &escaping, "CFBundleExecutable must name a file in the bundle directory"},
      {"MissingFile", &missingFile, "executable absent: no such file"},
      {"TakenId", &takenId, "a bundle with identifier com.wqseries.test.alpha is already loaded"},
      {"NotObject", &notObject, ""},
  };
  // Alpha has to be loaded for its identifier to be taken, also when this test runs alone.
  ASSERT_NE(NSBundle::bundleWithPath(kAlpha), nullptr);
  for (const Case& c : cases) {
    std::string path = make(c.name, c.info);
    // Messages name the resolved path, which differs from `path` when the temporary folder is
    // reached through a symbolic link.
    char resolved[PATH_MAX];
    ASSERT_NE(realpath(path.c_str(), resolved), nullptr);
    // A new capture for each case, so the count of one below covers this load only.
    wq::LogCapture log;
    EXPECT_EQ(NSBundle::bundleWithPath(path), nullptr) << c.name;
    ASSERT_EQ(log.messages().size(), 1U) << c.name;
    const std::string prefix = "Cannot load bundle " + std::string(resolved) + ": ";
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // message begins with the prefix.
    EXPECT_EQ(log.messages()[0].rfind(prefix, 0), 0U) << log.messages()[0];
    if (!c.reason.empty()) {
      EXPECT_EQ(log.messages()[0], prefix + c.reason);
    }
  }
  wq::LogCapture log;
  // A directory that does not exist cannot be resolved, so this message is expected to carry the
  // path as given.
  EXPECT_EQ(NSBundle::bundleWithPath(root + "/Nowhere.bundle"), nullptr);
  EXPECT_TRUE(log.contains("Cannot load bundle " + root + "/Nowhere.bundle: no such directory"));
}

TEST_F(BrokenBundleTest, ExecutableThatRegistersNoPrincipalClassIsRefused) {
  // Beta's executable, under an Info.plist naming a class it does not register.
  std::string path = make("WrongClass", nullptr);
  // A copy is a separate file to the dynamic loader, so it is loaded and its static initialisers
  // run even if beta itself is already in the process.
  std::filesystem::copy_file(kBeta + "/WQTestBeta", path + "/WQTestBeta");
  std::ofstream(path + "/Info.plist")
      << info("com.wqseries.test.wrong", "NoSuchClass", "WQTestBeta");
  char resolved[PATH_MAX];
  ASSERT_NE(realpath(path.c_str(), resolved), nullptr);
  wq::LogCapture log;
  EXPECT_EQ(NSBundle::bundleWithPath(path), nullptr);
  EXPECT_TRUE(log.contains("Cannot load bundle " + std::string(resolved) +
                           ": its executable does not register the principal class NoSuchClass"));
  // A refused bundle must leave no entry behind, or a later lookup by identifier would return it.
  EXPECT_EQ(NSBundle::bundleWithIdentifier(CFSTR("com.wqseries.test.wrong")), nullptr);
}

TEST(BundleNibTest, BadNibsInABundleAreReported) {
  NSBundle* bundle = NSBundle::bundleWithPath(kAlpha);
  ASSERT_NE(bundle, nullptr);
  auto* owner = new NSObject();
  // One capture spans all three attempts, so the checks search for a message instead of counting
  // them.
  wq::LogCapture log;
  EXPECT_FALSE(bundle->loadNibNamed(CFSTR("TestPane"), owner));  // owner has no outlets
  EXPECT_TRUE(log.contains(
      "Cannot load nib \"TestPane\": objects[0]: the owner (NSObject) has no outlet \"pdeView\""));
  // The name itself is refused, so it cannot lead out of the folder where nibs are searched.
  EXPECT_FALSE(bundle->loadNibNamed(CFSTR("../Info"), owner));
  EXPECT_TRUE(log.contains("Cannot load nib \"../Info\": not a plain file name"));
  EXPECT_FALSE(bundle->loadNibNamed(CFSTR("TestPane"), nullptr));
  EXPECT_TRUE(log.contains("Cannot load nib \"TestPane\": no owner"));
  // A failed load leaves the owner with the caller, who still has to release it.
  owner->release();
}

}  // namespace
