// The print-time copy taken back: when the user prints, every pane copies its queue's choices to
// the top level of the print settings for the job, and those copies must not be remembered, or
// a later job on another queue would carry them.
#pragma once

#include "platform/owned_ref.h"
#include "platform/printing.h"

namespace wqdialog {

// The top-level entries of the print settings at one moment, put back by restore().
class TopLevelSnapshot {
 public:
  explicit TopLevelSnapshot(PMPrintSettings settings);
  TopLevelSnapshot(const TopLevelSnapshot&) = delete;
  TopLevelSnapshot& operator=(const TopLevelSnapshot&) = delete;
  // Removes the entries added since, and puts back the values of those replaced. Entries below
  // the top level (the panes' store) are left as they are now.
  void restore();

 private:
  wq::OwnedRef<PMPrintSettings> settings_;
  wq::OwnedRef<CFMutableDictionaryRef> entries_;  // a shallow copy: the same values, retained
};

}  // namespace wqdialog
