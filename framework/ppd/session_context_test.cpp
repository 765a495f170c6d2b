// Tests of the core context and session record: initialisation, the queue's model dictionary,
// the PPD reference, the duplex choice and the print-settings and page-format accessors.
#include "ppd/session_context.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/log.h"
#include "ppd/ppd_compat.h"
#include "ppd/ppd_test_support.h"

namespace {

using wq::testing::HostFixture;
using wq::testing::ppdHeader;

// Null becomes "(null)", so a missing string shows up as an ordinary mismatch in EXPECT_EQ. The
// string is only read; ownership stays with the caller.
std::string Text(CFStringRef string) {
  return string == nullptr ? "(null)" : WQStringToUTF8(string);
}

// A pane's two records, wired as the pane wires them, and torn down as the pane does.
struct PaneRecords {
  // Must start zeroed: PDECoreOnInitialize releases an existing printQueueName and clears
  // ppdPapers before filling them, and the destructor does the same even when initialisation never
  // ran.
  PDECoreContext context{};
  PDESessionRecord session{};
  explicit PaneRecords(PDEPlugInCallbackProtocol* host) {
    session.object = host;
    // The pointer leads to the sibling member, so the two records must stay together. A copy of
    // PaneRecords would still point at the original's context.
    session.Context = &context;
  }
  // Gives back only what the context owns: the queue string retained by PDECoreOnInitialize and
  // the "PageSize" record. ppdProductName is a constant, and the model dictionary belongs to the
  // print settings. The host is not touched, so a test may release it before the pane goes out of
  // scope.
  ~PaneRecords() {
    if (context.printQueueName != nullptr) CFRelease(context.printQueueName);
    ClearPPDUIOption(&context.ppdPapers);
  }
};

// The caller owns the result. Its callbacks retain keys and values, so a value can be released
// once it has been stored.
CFMutableDictionaryRef NewDictionary() {
  return CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                   &kCFTypeDictionaryValueCallBacks);
}

// Stores a 32-bit number, the width at which the duplex and SInt32 readers fetch it. The local
// reference is dropped afterwards because the settings hold their own.
void SetNumber(PMPrintSettings settings, const char* key, SInt32 value) {
  CFNumberRef number = CFNumberCreate(nullptr, kCFNumberSInt32Type, &value);
  PMPrintSettingsSetValue(settings, WQMakeConstantString(key), number, false);
  CFRelease(number);
}

// The WQSeries dictionary of the print settings.
CFDictionaryRef Root(PMPrintSettings settings) {
  CFTypeRef root = nullptr;
  PMPrintSettingsGetValue(settings, CFSTR("WQSeries"), &root);
  // The kind is not checked: one test stores a string under this key and compares the result by
  // address only. Null comes back when nothing is stored.
  return reinterpret_cast<CFDictionaryRef>(root);
}

// A host that counts how often it is asked for the print session and the print settings.
class CountingHost : public WQHostCallback {
 public:
  int sessionCalls = 0;
  int settingsCalls = 0;
  PMPrintSession printSession() override {
    ++sessionCalls;
    // Forwards to the base class so that counting changes nothing else. QVGetPMPrintSession keeps
    // only a non-null session; a null result here would make it ask again on the next call.
    return WQHostCallback::printSession();
  }
  PMPrintSettings printSettings() override {
    ++settingsCalls;
    return WQHostCallback::printSettings();
  }
};

}  // namespace

// Follows one initialisation through the records: the constant settings key, the retained queue
// identifier, the cached print session and the paper choices, then checks that each accessor
// returns the same pointers.
TEST(SessionContext, InitialisationCapturesQueueKeyAndPaperSizes) {
  HostFixture host(ppdHeader() + wq::testing::pageSizeOption());
  ASSERT_NE(host.ppd(), nullptr);
  PaneRecords pane(host.host());
  EXPECT_EQ(PDECoreOnInitialize(&pane.session), noErr);
  EXPECT_EQ(Text(pane.context.ppdProductName), "WQSeries");
  EXPECT_EQ(Text(pane.context.printQueueName), "Office");
  EXPECT_EQ(pane.context.pluginName, nullptr);
  EXPECT_EQ(pane.context.title, nullptr);
  // Initialisation fetches the print session through QVGetPMPrintSession, which stores it in the
  // record as a side effect.
  EXPECT_EQ(pane.session.session, host.session());
  // An assertion rather than an expectation, because the next line indexes the choices array.
  ASSERT_EQ(pane.context.ppdPapers.numChoices, 3);
  EXPECT_NE(pane.context.ppdPapers.choices[0].paperSize, nullptr);

  EXPECT_EQ(PDECoreGetContextArgument(&pane.session), &pane.context);
  EXPECT_EQ(QVPDECoreGetContextArgument(&pane.session), &pane.context);
  EXPECT_EQ(PDECoreGetPPDProductNameArgument(&pane.session), pane.context.ppdProductName);
  EXPECT_EQ(PDECoreGetPrintQueueNameArgument(&pane.session), pane.context.printQueueName);
  EXPECT_EQ(PDECoreGetPluginNameArgument(&pane.session), nullptr);
  EXPECT_EQ(PDECoreGetPPDPapers(&pane.session), &pane.context.ppdPapers);
  // Null is passed only to accessors that check for it; QVPDECoreGetContextArgument dereferences
  // its argument without a test.
  EXPECT_EQ(PDECoreGetContextArgument(nullptr), nullptr);
  EXPECT_EQ(PDECoreGetPPDPapers(nullptr), nullptr);
}

// The settings key is set before the printer is looked up, so it is present here while the queue
// is not. PDECoreGetModelDictionary therefore passes its first stage and logs only error3, not
// error1.
TEST(SessionContext, InitialisationWithoutPrinterOrPpdStillSucceeds) {
  WQHostCallback* bare = new WQHostCallback();
  PaneRecords pane(bare);
  EXPECT_EQ(PDECoreOnInitialize(&pane.session), noErr);
  EXPECT_EQ(pane.context.printQueueName, nullptr);
  EXPECT_EQ(pane.context.ppdPapers.numChoices, 0);
  EXPECT_EQ(pane.context.ppdPapers.choices, nullptr);
  wq::LogCapture log;
  EXPECT_EQ(PDECoreGetModelDictionary(&pane.session), nullptr);
  EXPECT_EQ(log.messages(), std::vector<std::string>{"PDECoreGetModelDictionary error3"});
  bare->release();
}

// The print session is cached in the session record, while the print settings are fetched from the
// host on each call. Two calls of each accessor thus give counts of 1 and 2.
TEST(SessionContext, SessionIsAskedForOnceAndSettingsEveryTime) {
  CountingHost* host = new CountingHost();
  PaneRecords pane(host);
  QVGetPMPrintSession(&pane.session);
  QVGetPMPrintSession(&pane.session);
  EXPECT_EQ(host->sessionCalls, 1);
  PMPrintSettings settings = nullptr;
  QVGetPrintSettings(&pane.session, &settings);
  QVGetPrintSettings(&pane.session, &settings);
  EXPECT_EQ(host->settingsCalls, 2);
  EXPECT_EQ(QVGetPMPrintSession(nullptr), nullptr);
  // Both null checks come before the host is asked, so neither call would raise the settings
  // count.
  EXPECT_EQ(QVGetPrintSettings(nullptr, &settings), -1);
  EXPECT_EQ(QVGetPrintSettings(&pane.session, nullptr), -1);
  host->release();
}

// The first call creates the container under "WQSeries" and the queue's dictionary inside it; the
// second finds both and returns the same pointer.
TEST(ModelDictionary, MadeOnDemandAndTheSameObjectAfterwards) {
  HostFixture host(ppdHeader());
  PaneRecords pane(host.host());
  PDECoreOnInitialize(&pane.session);
  wq::LogCapture log;
  CFMutableDictionaryRef model = PDECoreGetModelDictionary(&pane.session);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(CFDictionaryGetCount(model), 0);
  EXPECT_EQ(PDECoreGetModelDictionary(&pane.session), model);
  // Written through the returned pointer and then read back through the print settings, which
  // shows that no separate store step is needed after a change.
  CFDictionarySetValue(model, CFSTR("MediaType"), CFSTR("Thick"));
  CFDictionaryRef root = Root(host.settings());
  ASSERT_NE(root, nullptr);
  CFTypeRef stored = CFDictionaryGetValue(root, CFSTR("Office"));
  EXPECT_EQ(stored, model);
  EXPECT_EQ(Text(reinterpret_cast<CFStringRef>(CFDictionaryGetValue(
                reinterpret_cast<CFDictionaryRef>(stored), CFSTR("MediaType")))),
            "Thick");
  EXPECT_TRUE(log.messages().empty());
}

// A container holding another queue's entry must be extended, not replaced, and the entry used
// must be that of the queue captured at initialisation.
TEST(ModelDictionary, OtherQueuesAreKeptAndTheQueueIsFixedAtInitialisation) {
  HostFixture host(ppdHeader());
  CFMutableDictionaryRef root = NewDictionary();
  CFMutableDictionaryRef lobby = NewDictionary();
  CFDictionarySetValue(lobby, CFSTR("Duplex"), CFSTR("None"));
  CFDictionarySetValue(root, CFSTR("Lobby"), lobby);
  PMPrintSettingsSetValue(host.settings(), CFSTR("WQSeries"), root, false);

  PaneRecords pane(host.host());
  PDECoreOnInitialize(&pane.session);
  // Has to come after initialisation: printQueueName already holds "Office", so the lookup below
  // must not follow the host to "Lobby".
  host.host()->setCurrentPrinter(CFSTR("Lobby"));  // the dialog moves on to another queue
  CFMutableDictionaryRef model = PDECoreGetModelDictionary(&pane.session);
  ASSERT_NE(model, nullptr);
  EXPECT_NE(model, lobby);
  EXPECT_EQ(Root(host.settings()), root);
  // The existing "Lobby" entry plus the newly made "Office" entry.
  EXPECT_EQ(CFDictionaryGetCount(root), 2);
  EXPECT_EQ(CFDictionaryGetValue(root, CFSTR("Lobby")), lobby);
  EXPECT_EQ(CFDictionaryGetValue(root, CFSTR("Office")), model);
  EXPECT_EQ(CFDictionaryGetCount(lobby), 1);
  // Drops only the test's own references, after the last pointer comparison that uses them.
  CFRelease(lobby);
  CFRelease(root);
}

TEST(ModelDictionary, FailuresAreLoggedAndGiveNull) {
  HostFixture host(ppdHeader());
  {
    // Before initialisation there is no settings key.
    PaneRecords pane(host.host());
    wq::LogCapture log;
    EXPECT_EQ(PDECoreGetModelDictionary(&pane.session), nullptr);
    // error1 carries the status of the settings lookup. That lookup succeeded, hence 0; the
    // missing settings key alone leads into this branch, and error3 follows because no container
    // was fetched.
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"PDECoreGetModelDictionary error1:0",
                                                        "PDECoreGetModelDictionary error3"}));
  }
  {
    // Something else stored under the settings key is not a container.
    PMPrintSettingsSetValue(host.settings(), CFSTR("WQSeries"), CFSTR("garbage"), false);
    PaneRecords pane(host.host());
    PDECoreOnInitialize(&pane.session);
    wq::LogCapture log;
    // The lookup finds a non-null value, so no container is created over it; the type check then
    // rejects it. The stored string must still be there afterwards.
    EXPECT_EQ(PDECoreGetModelDictionary(&pane.session), nullptr);
    EXPECT_EQ(log.messages(), std::vector<std::string>{"PDECoreGetModelDictionary error3"});
    EXPECT_EQ(Root(host.settings()), reinterpret_cast<CFDictionaryRef>(CFSTR("garbage")));
  }
  {
    // A queue entry that is not a dictionary gives null without a message.
    CFMutableDictionaryRef root = NewDictionary();
    CFDictionarySetValue(root, CFSTR("Office"), CFSTR("garbage"));
    PMPrintSettingsSetValue(host.settings(), CFSTR("WQSeries"), root, false);
    CFRelease(root);
    PaneRecords pane(host.host());
    PDECoreOnInitialize(&pane.session);
    wq::LogCapture log;
    // The queue entry exists, so nothing is created in its place, and the final type check returns
    // null without logging.
    EXPECT_EQ(PDECoreGetModelDictionary(&pane.session), nullptr);
    EXPECT_TRUE(log.messages().empty());
  }
  {
    // No session record at all.
    wq::LogCapture log;
    // Without a record QVGetPrintSettings returns -1, and that is the number error1 reports.
    EXPECT_EQ(PDECoreGetModelDictionary(nullptr), nullptr);
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"PDECoreGetModelDictionary error1:-1",
                                                        "PDECoreGetModelDictionary error3"}));
  }
}

// The session data holds the bytes of a pointer, which GetPPDReference copies out only from a data
// object of at least pointer size.
TEST(PPDReference, ComesFromTheSessionDataOnlyWhenItHoldsAnAddress) {
  HostFixture host(ppdHeader());
  PaneRecords pane(host.host());
  ppd_file_t* ppd = nullptr;
  EXPECT_EQ(GetPPDReference(&pane.session, &ppd), noErr);
  EXPECT_EQ(ppd, host.ppd());
  EXPECT_EQ(GetPPDReference(&pane.session, nullptr), noErr);
  FreePPDReference(ppd);

  // Three bytes are fewer than a pointer needs, so the length check must reject them before
  // anything is copied.
  const UInt8 shortBytes[3] = {1, 2, 3};
  CFDataRef shortData = CFDataCreate(nullptr, shortBytes, sizeof shortBytes);
  const struct {
    const char* name;
    CFTypeRef data;
  } unusable[] = {{"data shorter than an address", shortData},
                  {"not a data object", CFSTR("0x12345678")}};
  for (const auto& c : unusable) {
    PMSessionSetDataInSession(host.session(), CFSTR(kPMPPDReferenceKey), c.data);
    // Preset to a real address so that the null seen afterwards proves the call wrote it.
    ppd = host.ppd();
    EXPECT_NE(GetPPDReference(&pane.session, &ppd), noErr) << c.name;
    EXPECT_EQ(ppd, nullptr) << c.name;
  }
  CFRelease(shortData);

  host.host()->setPPD(nullptr);
  ppd = host.ppd();
  EXPECT_NE(GetPPDReference(&pane.session, &ppd), noErr);
  EXPECT_EQ(ppd, nullptr);
  ppd = host.ppd();
  // A null record yields a null print session, so here the failing status comes from the
  // session-data lookup itself.
  EXPECT_NE(GetPPDReference(nullptr, &ppd), noErr);
  EXPECT_EQ(ppd, nullptr);
}

// Modes map to choice keywords, which are then searched in the PPD option: mode 2 gives
// "DuplexNoTumble", found at index 1. Modes 0 and 4 have no keyword, so the result is false and
// curIndex stays as SetupPPDUIOption left it.
TEST(DuplexChoice, FollowsTheDuplexModeOfThePrintSettings) {
  HostFixture host(ppdHeader() + wq::testing::duplexOption());
  ASSERT_NE(host.ppd(), nullptr);
  PaneRecords pane(host.host());
  const struct {
    SInt32 mode;
    Boolean result;
    SInt16 curIndex;
  } cases[] = {{1, true, 0}, {2, true, 1}, {3, true, 2}, {0, false, 0}, {4, false, 0}};
  for (const auto& c : cases) {
    // A fresh record for each case, so an index set by an earlier mode cannot pass for the
    // expected one.
    PPDUIOption option{};
    SetupPPDUIOption(&option, host.ppd(), "Duplex");
    SetNumber(host.settings(), kPMDuplexingKey, c.mode);
    EXPECT_EQ(SetupPPDUIOption_Duplex(&option, host.ppd(), "Duplex", &pane.session), c.result)
        << c.mode;
    EXPECT_EQ(option.curIndex, c.curIndex) << c.mode;
    ClearPPDUIOption(&option);
  }

  PPDUIOption option{};
  SetupPPDUIOption(&option, host.ppd(), "Duplex");
  // A string is not converted: the mode stays 0, which names no choice, even though the text reads
  // "2".
  PMPrintSettingsSetValue(host.settings(), CFSTR(kPMDuplexingKey), CFSTR("2"), false);
  EXPECT_FALSE(SetupPPDUIOption_Duplex(&option, host.ppd(), "Duplex", &pane.session));
  PMPrintSettingsSetValue(host.settings(), CFSTR(kPMDuplexingKey), nullptr, false);
  EXPECT_FALSE(SetupPPDUIOption_Duplex(&option, host.ppd(), "Duplex", &pane.session));
  // A valid mode is put back so that the next two failures can come only from the keyword and the
  // missing session record.
  SetNumber(host.settings(), kPMDuplexingKey, 2);
  EXPECT_FALSE(SetupPPDUIOption_Duplex(&option, host.ppd(), "InputSlot", &pane.session));
  EXPECT_FALSE(SetupPPDUIOption_Duplex(&option, host.ppd(), "Duplex", nullptr));
  EXPECT_EQ(option.curIndex, 0);
  ClearPPDUIOption(&option);
}

// The typed readers treat a value of the wrong kind differently: the string reader writes null,
// the boolean reader writes 0, and the number reader leaves the place untouched. Each of them
// returns -1.
TEST(PrintSettingsAccess, TypedReadsCheckTheKind) {
  HostFixture host(ppdHeader());
  PMPrintSettings settings = host.settings();
  SetNumber(settings, "number", 42);
  PMPrintSettingsSetValue(settings, CFSTR("string"), CFSTR("text"), false);
  PMPrintSettingsSetValue(settings, CFSTR("boolean"), kCFBooleanTrue, false);

  EXPECT_TRUE(QVIsPrintSettingsItem(settings, CFSTR("number")));
  EXPECT_TRUE(QVIsPrintSettingsItem(settings, CFSTR("boolean")));
  EXPECT_FALSE(QVIsPrintSettingsItem(settings, CFSTR("absent")));

  CFStringRef string = CFSTR("untouched");
  EXPECT_EQ(QVPrintSettingsGetString(settings, CFSTR("string"), &string), noErr);
  EXPECT_EQ(Text(string), "text");
  EXPECT_EQ(QVPrintSettingsGetString(settings, CFSTR("number"), &string), -1);
  EXPECT_EQ(string, nullptr);
  // A failed lookup returns its own status before the out parameter is written, unlike the -1 for
  // a wrong kind.
  EXPECT_EQ(QVPrintSettingsGetString(settings, CFSTR("absent"), &string), kPMKeyNotFound);

  // 7 is neither result the reader can write, so both the 1 and the later 0 must come from the
  // calls.
  UInt8 flag = 7;
  EXPECT_EQ(QVPrintSettingsGetBoolean(settings, CFSTR("boolean"), &flag), noErr);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(QVPrintSettingsGetBoolean(settings, CFSTR("string"), &flag), -1);
  EXPECT_EQ(flag, 0);

  SInt32 number = 7;
  EXPECT_EQ(QVPrintSettingsGetSInt32(settings, CFSTR("number"), &number), noErr);
  EXPECT_EQ(number, 42);
  number = 7;
  EXPECT_EQ(QVPrintSettingsGetSInt32(settings, CFSTR("string"), &number), -1);
  EXPECT_EQ(number, 7);

  CFTypeRef any = nullptr;
  // These two readers pass on whatever is stored, whatever their names say; a caller has to check
  // the type before casting.
  EXPECT_EQ(QVPrintSettingsGetCFNumber(settings, CFSTR("string"), &any), noErr);
  EXPECT_EQ(any, CFSTR("text"));
  EXPECT_EQ(QVPrintSettingsGetCFDictionary(settings, CFSTR("boolean"), &any), noErr);
  EXPECT_EQ(any, kCFBooleanTrue);
  EXPECT_EQ(QVPrintSettingsSetItem(settings, CFSTR("late"), CFSTR("v"), false), noErr);
  EXPECT_TRUE(QVIsPrintSettingsItem(settings, CFSTR("late")));
}

// The name is read from a temporary page format built from the settings' XML data. It is retained
// before that format is released, which is why the test releases it.
TEST(PrintSettingsAccess, DestinationPaperNameThroughAPageFormat) {
  HostFixture host(ppdHeader());
  PaneRecords pane(host.host());
  CFStringRef name = CFSTR("stale");
  EXPECT_EQ(QVPrintSettingsGetPaperName(&pane.session, host.settings(), &name), noErr);
  EXPECT_EQ(name, nullptr);  // no paper in the settings
  PMPrintSettingsSetValue(host.settings(), CFSTR(kPMDestinationPaperNameKey), CFSTR("A4"), false);
  EXPECT_EQ(QVPrintSettingsGetPaperName(&pane.session, host.settings(), &name), noErr);
  EXPECT_EQ(Text(name), "A4");
  if (name != nullptr) CFRelease(name);
  // Null arguments are rejected before name is written, so it still holds the pointer released
  // above and must not be read again.
  EXPECT_EQ(QVPrintSettingsGetPaperName(&pane.session, nullptr, &name), paramErr);
  EXPECT_EQ(QVPrintSettingsGetPaperName(&pane.session, host.settings(), nullptr), paramErr);
}

// Checks the mapped orientation codes against the raw values, then the paper's name and rectangle.
TEST(PageFormatAccess, OrientationCodesAndPaper) {
  HostFixture host(ppdHeader());
  PaneRecords pane(host.host());
  PMPageFormat format = nullptr;
  ASSERT_EQ(QVGetPageFormat(&pane.session, &format), noErr);
  EXPECT_EQ(format, host.host()->pageFormat());
  EXPECT_EQ(QVGetPageFormat(nullptr, &format), -1);
  EXPECT_EQ(QVGetPageFormat(&pane.session, nullptr), -1);

  const struct {
    PMOrientation orientation;
    SInt32 code;
  } cases[] = {
      {kPMPortrait, 1}, {kPMLandscape, 2}, {kPMReversePortrait, 4}, {kPMReverseLandscape, 3}};
  for (const auto& c : cases) {
    PMSetOrientation(format, c.orientation, false);
    SInt32 code = 0;
    EXPECT_EQ(
        QVPageFormatGetSInt32(format, CFSTR("com.apple.print.PageFormat.PMOrientation"), &code),
        noErr);
    EXPECT_EQ(code, c.code) << c.orientation;
    // The direct getter applies no mapping, so it must return the very constant that was set, also
    // for the two reverse orientations whose codes are swapped.
    PMOrientation raw = 0;
    EXPECT_EQ(QVPageFormatGetOrientation(format, &raw), noErr);
    EXPECT_EQ(raw, c.orientation);
  }
  SInt32 code = 0;
  // The same key in lower case must be refused: the match is case-sensitive, and -1 is both
  // returned and written to the place.
  EXPECT_EQ(QVPageFormatGetSInt32(format, CFSTR("com.apple.print.pageformat.pmorientation"), &code),
            -1);
  EXPECT_EQ(code, -1);

  PMPaper paper = nullptr;
  PMPaperCreate(CFSTR("Letter"), 612, 792, &paper);
  WQPageFormatSetPaper(format, paper);
  PMRelease(paper);
  // The loop ended on reverse landscape; portrait is restored before the rectangle is compared
  // with a paper 612 wide and 792 high.
  PMSetOrientation(format, kPMPortrait, false);
  CFStringRef name = nullptr;
  EXPECT_EQ(QVPageFormatGetPaperName(format, &name), noErr);
  EXPECT_EQ(Text(name), "Letter");
  PMRect rect{};
  EXPECT_EQ(QVGetDocumentPaperRect(&pane.session, &rect), noErr);
  EXPECT_EQ(rect.right, 612);
  EXPECT_EQ(rect.bottom, 792);
  EXPECT_EQ(QVGetDocumentPaperRect(nullptr, &rect), -1);
}

// A null record and a record without a bundle both return null before any lookup, so there is no
// string to release.
TEST(SessionContext, LocalizedStringsNeedABundle) {
  PDESessionRecord session{};
  EXPECT_EQ(QVCopyLocalizedStringFromTableInBundle(nullptr, CFSTR("PDETitle"), nullptr), nullptr);
  EXPECT_EQ(QVCopyLocalizedStringFromTableInBundle(&session, CFSTR("PDETitle"), nullptr), nullptr);
}
