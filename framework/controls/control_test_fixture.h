// Test support for the control and constraint-engine tests: a pane-like set of real toolkit
// controls over a session fixture, with its control table, and readable snapshots of what the
// controls show.
#pragma once

#include <cups/ppd.h>

#include <string>
#include <utility>
#include <vector>

#include "controls/control_data.h"
#include "ppd/session_test_fixture.h"

namespace wq::testing {

class PaneFixture : public SessionFixture {
 public:
  using SessionFixture::SessionFixture;
  ~PaneFixture() {
    CTblRelease(&table_);
    for (NSObject* control : controls_) control->release();
    for (CFStringRef key : keys_) CFRelease(key);
  }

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

  // Builds the control table, as a pane does.
  void build() {
    CTblCreate(&table_, entries_.data(), static_cast<SInt16>(entries_.size()), ppd());
  }

  PDEControlTableRef table() const { return table_; }
  PDEControlData* record(SInt32 id) const { return PDEControlDataGetByID(table_, id); }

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

 private:
  std::vector<NSObject*> controls_;
  std::vector<CFStringRef> keys_;
  std::vector<PDEControlTableEntry> entries_;
  PDEControlTableRef table_ = nullptr;
};

}  // namespace wq::testing
