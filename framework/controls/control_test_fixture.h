// Test support for the control, job-ticket and constraint-engine tests: a pane-like set of real
// toolkit controls over a PPD and a host, with its control table and session record, and
// readable snapshots of what the controls show, what is stored and what the PPD marks.
#pragma once

#include <cups/ppd.h>

#include <string>
#include <utility>
#include <vector>

#include "controls/control_data.h"
#include "ppd/session_context.h"
#include "testing/ppd_fixture.h"

namespace wq::testing {

class PaneFixture {
 public:
  // `ppdBody` follows the fixture header: options, UIConstraints.
  explicit PaneFixture(const std::string& ppdBody, const char* queue = "Office")
      : host_(ppdHeader() + ppdBody, queue) {}
  ~PaneFixture() {
    CTblRelease(&table_);
    CFRelease(context_.printQueueName);
    ClearPPDUIOption(&context_.ppdPapers);
    for (NSObject* control : controls_) control->release();
    for (CFStringRef key : keys_) CFRelease(key);
  }
  PaneFixture(const PaneFixture&) = delete;
  PaneFixture& operator=(const PaneFixture&) = delete;

  // A pop-up filled as a pane fills it: item titles are the choice texts, represented objects
  // the choice keywords.
  NSPopUpButton* addPopup(SInt16 id, const char* key) {
    auto* popup = new NSPopUpButton();
    if (ppd_option_t* option = ppdFindOption(ppd(), key)) {
      for (int i = 0; i < option->num_choices; ++i) {
        CFStringRef title = WQStringCreateWithUTF8(option->choices[i].text);
        popup->addItemWithTitle(title);
        CFRelease(title);
        CFStringRef keyword = WQStringCreateWithUTF8(option->choices[i].choice);
        popup->itemAtIndex(i)->setRepresentedObject(const_cast<WQString*>(keyword));
        CFRelease(keyword);
      }
    }
    add(id, popup, kPDEControlPopupButton, key);
    return popup;
  }
  NSButton* addCheckBox(SInt16 id, const char* key) {
    auto* box = new NSButton();
    add(id, box, kPDEControlCheckBox, key);
    return box;
  }
  NSTextField* addLabel(SInt16 id, const char* key) {
    auto* label = new NSTextField();
    add(id, label, kPDEControlStaticText, key);
    return label;
  }
  NSMatrix* addRadioGroup(SInt16 id, const char* key, NSInteger rows, NSInteger columns) {
    auto* matrix = new NSMatrix(NSRect{}, rows, columns);
    add(id, matrix, kPDEControlRadioGroup, key);
    return matrix;
  }
  // Any other object as a control of any kind (the fixture takes the reference).
  void add(SInt16 id, NSObject* control, PDEControlKind kind, const char* key) {
    controls_.push_back(control);
    CFStringRef keyString = key != nullptr ? WQStringCreateWithUTF8(key) : nullptr;
    if (keyString != nullptr) keys_.push_back(keyString);
    entries_.push_back(PDEControlTableEntry{id, control, kind, keyString});
  }

  // Builds the control table and initialises the session record, as a pane does.
  void build() {
    CTblCreate(&table_, entries_.data(), static_cast<SInt16>(entries_.size()), ppd());
    session_.object = host_.host();
    session_.Context = &context_;
    PDECoreOnInitialize(&session_);
  }

  ppd_file_t* ppd() const { return host_.ppd(); }
  WQHostCallback* host() const { return host_.host(); }
  PDESessionRecord* session() { return &session_; }
  PDEControlTableRef table() const { return table_; }
  PDEControlData* record(SInt32 id) const { return PDEControlDataGetByID(table_, id); }

  // The model dictionary of the queue (made on demand).
  CFMutableDictionaryRef model() { return PDECoreGetModelDictionary(&session_); }
  void store(const char* key, const char* value) {
    CFStringRef k = WQStringCreateWithUTF8(key);
    CFStringRef v = WQStringCreateWithUTF8(value);
    CFDictionarySetValue(model(), k, v);
    CFRelease(k);
    CFRelease(v);
  }
  // The stored choice, or "-" when there is none.
  std::string stored(const char* key) {
    CFStringRef k = WQStringCreateWithUTF8(key);
    CFTypeRef value = CFDictionaryGetValue(model(), k);
    CFRelease(k);
    if (value == nullptr) return "-";
    if (CFGetTypeID(value) != CFStringGetTypeID()) return "(not a string)";
    return WQStringToUTF8(static_cast<CFStringRef>(value));
  }
  // The choice the PPD marks, or "-".
  std::string marked(const char* key) const {
    ppd_choice_t* choice = ppdFindMarkedChoice(ppd(), key);
    return choice != nullptr ? choice->choice : "-";
  }
  void setDuplexMode(SInt32 mode) {
    CFNumberRef number = CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &mode);
    PMPrintSettingsSetValue(host()->printSettings(), CFSTR(kPMDuplexingKey), number, false);
    CFRelease(number);
  }

  // What every control shows, in table order: a pop-up as "id:on[+-+]@1" (enabled state, item
  // states, selected 0-based index or "-"), a check box as "id:off=1" (state), a label as
  // "id:grey" or "id:black".
  std::string snapshot() const {
    std::string text;
    for (SInt16 i = 0; i < PDEControlDataTblGetCount(table_); ++i) {
      const PDEControlData* record = PDEControlDataGetByIndex(table_, i);
      if (!text.empty()) text += ' ';
      text += std::to_string(record->id) + ':';
      if (auto* label = dynamic_cast<NSTextField*>(record->control)) {
        text += label->textColor() == NSColor::grayColor() ? "grey" : "black";
        continue;
      }
      auto* control = dynamic_cast<NSControl*>(record->control);
      text += control->isEnabled() ? "on" : "off";
      if (auto* popup = dynamic_cast<NSPopUpButton*>(record->control)) {
        text += '[';
        for (NSInteger item = 0; item < popup->numberOfItems(); ++item)
          text += popup->itemAtIndex(item)->isEnabled() ? '+' : '-';
        text += "]@";
        text += popup->indexOfSelectedItem() < 0 ? std::string("-")
                                                 : std::to_string(popup->indexOfSelectedItem());
      } else if (auto* box = dynamic_cast<NSButton*>(record->control)) {
        text += '=' + std::to_string(box->state());
      }
    }
    return text;
  }
  // "key=value" for each key, space-separated: stored values, or PPD marks.
  std::string storedOf(const std::vector<const char*>& keys) {
    std::string text;
    for (const char* key : keys)
      text += std::string(text.empty() ? "" : " ") + key + '=' + stored(key);
    return text;
  }
  std::string markedOf(const std::vector<const char*>& keys) const {
    std::string text;
    for (const char* key : keys)
      text += std::string(text.empty() ? "" : " ") + key + '=' + marked(key);
    return text;
  }

 private:
  HostFixture host_;
  std::vector<NSObject*> controls_;
  std::vector<CFStringRef> keys_;
  std::vector<PDEControlTableEntry> entries_;
  PDECoreContext context_{};
  PDESessionRecord session_{};
  PDEControlTableRef table_ = nullptr;
};

// A pop-up option (Staple: None, TopLeft, Dual) and a Boolean one (Booklet), the options the
// control and job-ticket tests work on.
inline const char* const kStapleAndBookletOptions = "*OpenUI *Staple/Staple: PickOne\n"
                                                    "*DefaultStaple: None\n"
                                                    "*Staple None/Off: \"\"\n"
                                                    "*Staple TopLeft/Top Left: \"\"\n"
                                                    "*Staple Dual/Dual: \"\"\n"
                                                    "*CloseUI: *Staple\n"
                                                    "*OpenUI *Booklet/Booklet: Boolean\n"
                                                    "*DefaultBooklet: False\n"
                                                    "*Booklet False/Off: \"\"\n"
                                                    "*Booklet True/On: \"\"\n"
                                                    "*CloseUI: *Booklet\n";

}  // namespace wq::testing
