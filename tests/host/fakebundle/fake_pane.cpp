// A small stand-in pane bundle for the print dialog program's tests: one pane with a check box,
// pop-ups filled from the PPD's MediaType option, a hidden pop-up and labels. It keeps its
// choices per queue in the print settings as the real panes do, and imitates one constraint
// ("FakeTray" item "Tray2" is disabled while "FakeCollate" is on; the whole "FakeTray" pop-up
// and its label are disabled while MediaType is "Transparency" or duplex is 2), so that the
// program's refusals can be tested without the real panes.
#include <string>

#include "foundation/settings_layout.h"
#include "platform/platform.h"

namespace {

// Builds a pane of controls whose state lives in one dictionary per print queue inside the print
// settings. The plug-in class at the end makes the pane for a host; the pane's constructor creates
// the controls, fills in missing defaults and draws. From then on a user's action or a PPD option
// change first writes the dictionary and then calls refresh, which applies the constraints and
// sets the controls from what is stored; paper and duplex notifications only call refresh.
// shouldPrint finally copies the queue's values to the top level of the settings. Strings made by
// makeString belong to the caller, who releases them.
CFStringRef makeString(const std::string& text) {
  return WQStringCreateWithUTF8(text);
}

// The pane owns a reference to the host and to its view. The controls belong to the view, so their
// pointers are good only as long as view_ is.
class FakePane : public wq::Dispatching<FakePane, PDEPanel> {
 public:
  // The order matters: add needs view_, the defaults need the PPD option, and refresh needs the
  // filled pop-ups as well as the stored defaults.
  FakePane(PDEPlugInCallbackProtocol* host, NSBundle* bundle) : host_(host), bundle_(bundle) {
    host_->retain();
    ppd_file_t* ppd = host_->ppdFile();
    view_ = new NSView(NSMakeRect(0, 0, 320, 200));
    collate_ = add<NSButton>(NSMakeRect(20, 160, 200, 20), "fakeCollateCheckBox", "FakeCollate");
    collate_->setTitle(text("FakeCollate"));
    mediaLabel_ = add<NSTextField>(NSMakeRect(20, 120, 100, 20), "fakeMediaStaticText", "");
    mediaLabel_->setStringValue(labelText("MediaType"));
    media_ = add<NSPopUpButton>(NSMakeRect(130, 118, 170, 24), "fakeMediaPopUp", "MediaType");
    trayLabel_ = add<NSTextField>(NSMakeRect(20, 80, 100, 20), "fakeTrayStaticText", "");
    trayLabel_->setStringValue(labelText("FakeTray"));
    tray_ = add<NSPopUpButton>(NSMakeRect(130, 78, 170, 24), "fakeTrayPopUp", "FakeTray");
    hidden_ = add<NSPopUpButton>(NSMakeRect(130, 40, 170, 24), "fakeHiddenPopUp", "FakeHidden");
    // Being hidden keeps this control out of supportedPPDOptionKeys, and it gets no default in the
    // dictionary.
    hidden_->setHidden(true);
    shows_ = add<NSTextField>(NSMakeRect(20, 10, 200, 20), "fakeShowCountStaticText", "");

    ppd_option_t* option = ppd ? ppdFindOption(ppd, "MediaType") : nullptr;
    if (option != nullptr) {
      // The user sees the PPD's text while the dictionary gets the keyword: "Plain Paper" on
      // screen is stored as "Plain".
      for (int i = 0; i < option->num_choices; ++i)
        addItem(media_, option->choices[i].text, option->choices[i].choice);
    } else {
      // Without the option the pop-up stays empty; refresh, summaryInfo and supportedPPDOptionKeys
      // look at its hidden state to pass over it.
      media_->setHidden(true);
      mediaLabel_->setHidden(true);
    }
    // Keep Tray2 third: refresh disables it by its index, 2.
    for (const char* choice : {"Auto", "Tray1", "Tray2"}) addItem(tray_, choice, choice);
    addItem(hidden_, "Nothing", "Nothing");
    // With automatic enabling on, AppKit sets the items' state itself and could undo what refresh
    // disables.
    for (NSPopUpButton* popUp : {media_, tray_, hidden_}) popUp->setAutoenablesItems(false);

    // Defaults for every shown control, then what is stored replaces them.
    CFMutableDictionaryRef model = modelDictionary();
    if (model != nullptr) {
      setDefault(model, "FakeCollate", "False");
      setDefault(model, "FakeTray", "Auto");
      if (option != nullptr) {
        // The choice marked in the PPD comes first; if none is marked, the option's first choice
        // serves as the default.
        ppd_choice_t* marked = ppdFindMarkedChoice(ppd, "MediaType");
        setDefault(model, "MediaType", marked ? marked->choice : option->choices[0].choice);
      }
    }
    auto* center = NSNotificationCenter::defaultCenter();
    // Both observers are removed in the destructor. The selector strings must match entries in
    // kSelectors.
    center->addObserver(
        this, "updatePaperSize:", CFSTR(kPMPrintDestinationPaperDidChangeNotification), nullptr);
    center->addObserver(this, "DuplexUpdate:", CFSTR(kNSPrintInfoDidChangeNotification), nullptr);
    refresh();
  }

  NSView* panelView() override { return view_; }
  CFStringRef panelName() override { return text("PDETitle"); }
  CFStringRef panelKind() override { return bundle_->bundleIdentifier(); }
  // Visibility is read at each call. With a MediaType option the result is FakeCollate, MediaType
  // and FakeTray; without one, MediaType drops out. The array is returned with its creation
  // reference.
  CFArrayRef supportedPPDOptionKeys() override {
    CFMutableArrayRef keys = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    for (NSView* control : {static_cast<NSView*>(collate_), static_cast<NSView*>(media_),
                            static_cast<NSView*>(tray_), static_cast<NSView*>(hidden_)}) {
      if (control->isHidden()) continue;
      CFStringRef key = makeString(control->userAttributes().at("ppdKey"));
      CFArrayAppendValue(keys, key);
      // The array has its own reference to the key, so this one is given up.
      CFRelease(key);
    }
    return keys;
  }
  void willShow() override {
    // The count is drawn into a label, where a test can read it: "willShow 0" after construction,
    // "willShow 1" after the first call.
    ++showCount_;
    refresh();
  }
  bool shouldHide() override { return true; }
  bool shouldPrint() override {
    CFMutableDictionaryRef model = modelDictionary();
    // With no current printer there is nothing to copy, and printing is still allowed.
    if (model == nullptr) return true;
    const CFIndex count = CFDictionaryGetCount(model);
    // CFDictionaryGetKeysAndValues fills arrays supplied by the caller, so both need room for
    // every entry beforehand. The references it gives are borrowed and are not released here.
    std::vector<CFTypeRef> keys(static_cast<size_t>(count)), values(static_cast<size_t>(count));
    CFDictionaryGetKeysAndValues(model, keys.data(), values.data());
    for (size_t i = 0; i < keys.size(); ++i)
      PMPrintSettingsSetValue(host_->printSettings(), static_cast<CFStringRef>(keys[i]), values[i],
                              false);
    return true;
  }
  void PPDOptionKeyValueDidChange(CFStringRef option, CFStringRef choice) override {
    NSLog(CFSTR("[Fake]PPDOptionKeyValueDidChange %@=%@"), option, choice);
    // The choice is stored whether or not the pane has a control for the option. refresh must come
    // after it, since MediaType=Transparency, for one, locks the tray pop-up.
    if (CFMutableDictionaryRef model = modelDictionary())
      CFDictionarySetValue(model, option, choice);
    refresh();
  }
  bool restoreValuesAndReturnError(NSError**) override {
    NSLog(CFSTR("[Fake]restoreValuesAndReturnError"));
    // Nothing is copied back here: refresh looks the dictionary up in the host's print settings
    // again and shows what it holds now.
    refresh();
    return true;
  }
  bool saveValuesAndReturnError(NSError**) override {
    NSLog(CFSTR("[Fake]saveValuesAndReturnError"));
    // There is nothing left to write, because FakeAction stores each choice as it is made.
    return true;
  }
  // Maps localised titles to shown values, with an extra entry that lists the titles in display
  // order. The tray is not part of the summary.
  CFDictionaryRef summaryInfo() override {
    CFMutableDictionaryRef summary = CFDictionaryCreateMutable(
        nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    CFMutableArrayRef order = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    CFArrayAppendValue(order, text("FakeCollate"));
    CFDictionarySetValue(summary, text("FakeCollate"),
                         collate_->state() == 1 ? CFSTR("On") : CFSTR("Off"));
    // A pop-up with no selection has no title, and a null must not go into a CF dictionary with
    // these callbacks.
    if (!media_->isHidden() && media_->titleOfSelectedItem() != nullptr) {
      CFArrayAppendValue(order, text("MediaType"));
      CFDictionarySetValue(summary, text("MediaType"), media_->titleOfSelectedItem());
    }
    CFDictionarySetValue(summary, CFSTR("Summary Display Order"), order);
    CFRelease(order);
    return summary;
  }

  // The action of every pop-up and the check box: stores the shown choice, then refreshes.
  void FakeAction(NSObject* sender) {
    auto* control = dynamic_cast<NSControl*>(sender);
    CFMutableDictionaryRef model = modelDictionary();
    // A sender that is no control, or a missing current printer, leaves everything as it was.
    if (control == nullptr || model == nullptr) return;
    CFStringRef key = makeString(control->userAttributes().at("ppdKey"));
    if (auto* popUp = dynamic_cast<NSPopUpButton*>(control)) {
      if (NSMenuItem* item = popUp->selectedItem())
        CFDictionarySetValue(model, key, item->representedObject());
    } else if (auto* box = dynamic_cast<NSButton*>(control)) {
      // refresh compares with exactly "True", so the spelling here must stay the same.
      CFDictionarySetValue(model, key, box->state() == 1 ? CFSTR("True") : CFSTR("False"));
    }
    CFRelease(key);
    NSLog(CFSTR("[Fake]FakeAction"));
    refresh();
  }
  void updatePaperSize(NSObject*) {
    NSLog(CFSTR("[Fake]updatePaperSize"));
    refresh();
  }
  void DuplexUpdate(NSObject*) {
    NSLog(CFSTR("[Fake]DuplexUpdate"));
    refresh();
  }

  const char* className() const override { return "FakePane"; }
  // Maps selector names to methods. Each name, colon included, must equal the string given to
  // setAction or addObserver.
  static constexpr wq::SelectorEntry<FakePane> kSelectors[] = {
      {"FakeAction:", &FakePane::FakeAction},
      {"updatePaperSize:", &FakePane::updatePaperSize},
      {"DuplexUpdate:", &FakePane::DuplexUpdate}};

 protected:
  // The pane stops observing before it lets go of the view and the host, which refresh uses.
  // bundle_ was never retained, so it is not released.
  ~FakePane() override {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
    view_->release();
    host_->release();
  }

 private:
  // The bundle's localised text for `key` (its strings tables, as the real panes have them);
  // the key itself when no language has it.
  CFStringRef text(const char* key) const {
    CFStringRef found = bundle_->localizedStringForKey(WQMakeConstantString(key), nullptr, nullptr);
    return found != nullptr ? found : WQMakeConstantString(key);
  }
  // A label's text: the localised text and a colon. Lent: kept for the process.
  CFStringRef labelText(const char* key) const {
    return WQMakeConstantString((WQStringToUTF8(text(key)) + ":").c_str());
  }
  template <class Control>
  Control* add(NSRect frame, const char* outlet, const char* ppdKey) {
    auto* control = new Control(frame);
    control->setIdentifier(outlet);
    // Labels pass an empty ppdKey and get no attribute; FakeAction and supportedPPDOptionKeys read
    // it with at, so every control they handle needs one.
    if (ppdKey[0] != '\0') control->setUserAttribute("ppdKey", ppdKey);
    if constexpr (!std::is_same_v<Control, NSTextField>) {
      control->setTarget(this);
      control->setAction("FakeAction:");
    }
    view_->addSubview(control);
    control->release();  // the view keeps it
    return control;
  }
  static void addItem(NSPopUpButton* popUp, const char* title, const char* choice) {
    CFStringRef text = makeString(title);
    popUp->addItemWithTitle(text);
    CFRelease(text);
    CFStringRef represented = makeString(choice);
    // The item just added is the last, hence the count minus one. Its represented object is the
    // choice keyword, which FakeAction stores and select searches for.
    popUp->itemAtIndex(popUp->numberOfItems() - 1)
        ->setRepresentedObject(const_cast<NSObject*>(static_cast<const NSObject*>(represented)));
    CFRelease(represented);
  }
  static void setDefault(CFMutableDictionaryRef model, const char* key, const char* value) {
    CFStringRef name = makeString(key);
    // Only a missing key is filled, so a pane built again for the same queue keeps the choices
    // made earlier.
    if (!CFDictionaryContainsKey(model, name)) {
      CFStringRef text = makeString(value);
      CFDictionarySetValue(model, name, text);
      CFRelease(text);
    }
    CFRelease(name);
  }
  // "WQSeries" -> queue -> values, made on demand in the live print settings.
  CFMutableDictionaryRef modelDictionary() {
    PMPrinter printer = nullptr;
    if (PMSessionGetCurrentPrinter(host_->printSession(), &printer) != kPMNoError) return nullptr;
    CFStringRef queue = PMPrinterGetID(printer);
    PMPrintSettings settings = host_->printSettings();
    CFTypeRef store = nullptr;
    if (PMPrintSettingsGetValue(settings, WQMakeConstantString(kQVSettingsRootKey), &store) !=
        kPMNoError) {
      CFMutableDictionaryRef made = CFDictionaryCreateMutable(
          nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
      PMPrintSettingsSetValue(settings, WQMakeConstantString(kQVSettingsRootKey), made, false);
      // The code goes on using the dictionary after this release, so it relies on the settings
      // keeping this very object.
      CFRelease(made);
      store = made;
    }
    auto* stores = const_cast<CFMutableDictionaryRef>(static_cast<CFDictionaryRef>(store));
    CFTypeRef model = CFDictionaryGetValue(stores, queue);
    if (model == nullptr) {
      CFMutableDictionaryRef made = CFDictionaryCreateMutable(
          nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
      CFDictionarySetValue(stores, queue, made);
      // The outer dictionary retained it, so model stays valid after the release.
      CFRelease(made);
      model = made;
    }
    return const_cast<CFMutableDictionaryRef>(static_cast<CFDictionaryRef>(model));
  }
  // Gives an empty string when there is no current printer, no such key or a value that isn't a
  // string, so callers can compare without checks.
  std::string stored(const char* key) {
    CFMutableDictionaryRef model = modelDictionary();
    CFStringRef name = makeString(key);
    CFTypeRef value = model ? CFDictionaryGetValue(model, name) : nullptr;
    CFRelease(name);
    return value && CFGetTypeID(value) == CFStringGetTypeID()
               ? WQStringToUTF8(static_cast<CFStringRef>(value))
               : std::string();
  }
  void select(NSPopUpButton* popUp, const std::string& choice) {
    CFStringRef wanted = makeString(choice);
    const NSInteger index = popUp->indexOfItemWithRepresentedObject(wanted);
    CFRelease(wanted);
    // An unknown choice leaves the present selection alone and is only logged.
    if (index >= 0)
      popUp->selectItemAtIndex(index);
    else
      NSLog(CFSTR("[PopUp] index is Not Found"));
  }
  // Enables everything, applies the imitated constraints, then shows what is stored.
  void refresh() {
    const bool collate = stored("FakeCollate") == "True";
    SInt32 duplex = 0;
    CFTypeRef duplexValue = nullptr;
    // The type is looked at only after a successful read. A missing or non-numeric value leaves
    // duplex at 0, which doesn't lock the tray.
    if (PMPrintSettingsGetValue(host_->printSettings(), CFSTR(kPMDuplexingKey), &duplexValue) ==
            kPMNoError &&
        CFGetTypeID(duplexValue) == CFNumberGetTypeID())
      CFNumberGetValue(static_cast<CFNumberRef>(duplexValue), kCFNumberSInt32Type, &duplex);
    const bool trayLocked = stored("MediaType") == "Transparency" || duplex == 2;
    tray_->itemAtIndex(2)->setEnabled(!collate);
    tray_->setEnabled(!trayLocked);
    trayLabel_->setTextColor(trayLocked ? NSColor::grayColor() : NSColor::blackColor());
    // A stored Tray2 can't stay once collating is on, so it becomes Auto, and this must happen
    // before select reads FakeTray below. Turning collating off again enables Tray2 but doesn't
    // bring the old choice back.
    if (collate && stored("FakeTray") == "Tray2") {
      CFStringRef key = makeString("FakeTray");
      if (CFMutableDictionaryRef model = modelDictionary())
        CFDictionarySetValue(model, key, CFSTR("Auto"));
      CFRelease(key);
    }
    collate_->setState(collate ? 1 : 0);
    if (!media_->isHidden()) select(media_, stored("MediaType"));
    select(tray_, stored("FakeTray"));
    CFStringRef count = makeString("willShow " + std::to_string(showCount_));
    shows_->setStringValue(count);
    CFRelease(count);
    view_->display();
  }

  PDEPlugInCallbackProtocol* host_;
  // Borrowed from the plug-in object and not retained.
  NSBundle* bundle_;
  NSView* view_;
  NSButton* collate_;
  NSTextField* mediaLabel_;
  NSPopUpButton* media_;
  NSTextField* trayLabel_;
  NSPopUpButton* tray_;
  NSPopUpButton* hidden_;
  NSTextField* shows_;
  int showCount_ = 0;
};

// Makes the panes for a host. initWithBundle has to run before PDEPanelsForType, because the
// pane's constructor already takes its texts from the bundle.
class FakePanePlugIn : public PDEPlugIn {
 public:
  bool initWithBundle(NSBundle* bundle) override {
    // The first bundle is kept; later calls change nothing.
    if (bundle_ == nullptr) bundle_ = bundle;
    return true;
  }
  CFArrayRef PDEPanelsForType(CFStringRef type, PDEPlugInCallbackProtocol* host) override {
    CFMutableArrayRef panes = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    // Another pane type is no failure and gets an empty array, whereas a missing host or PPD gives
    // null.
    if (!CFEqual(type, CFSTR(kPMPrinterModulePDEType))) return panes;
    if (host == nullptr || host->ppdFile() == nullptr) {
      CFRelease(panes);
      return nullptr;
    }
    auto* pane = new FakePane(host, bundle_);
    CFArrayAppendValue(panes, pane);
    // The array holds its own reference to the pane, so the pane lives on with the array after
    // this release.
    pane->release();
    return panes;
  }
  const char* className() const override { return "FakePanePlugIn"; }

 private:
  NSBundle* bundle_ = nullptr;
};

}  // namespace

WQ_REGISTER_CLASS(FakePanePlugIn)
