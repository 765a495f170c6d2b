// The plug-in class template: a bundle's principal class, which keeps its bundle and hands the
// print dialog one new pane of class `Pane` for the printer-module pane type.
//
// `Pane` is a WQPane on the pane's declaration, named `Pane::kParameters`. A bundle gives it
// its principal class's exact name:
//   using SetupPanePlugIn_<suffix> = WQPanePlugIn<SetupPane_<suffix>>;
#pragma once

#include "pane/pane_template.h"
#include "platform/plugin.h"

template <class Pane>
class WQPanePlugIn : public PDEPlugIn {
 public:
  // Keeps the first bundle it is given; a later call never replaces it. Always true.
  bool initWithBundle(NSBundle* bundle) override {
    if (Bundle == nullptr && bundle != nullptr) {
      bundle->retain();
      Bundle = bundle;
    }
    return true;
  }

  // An array holding one new pane (its only owner once this reference is dropped) for the
  // printer-module type; an empty array for any other type; null when no pane can be made.
  CFArrayRef PDEPanelsForType(CFStringRef type, PDEPlugInCallbackProtocol* hostInfo) override {
    CFMutableArrayRef panes = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
    if (panes == nullptr || !CFEqual(type, CFSTR(kPMPrinterModulePDEType))) return panes;
    auto* pane = new Pane();
    if (!pane->initWithCallback(hostInfo, Bundle)) {
      pane->release();
      CFRelease(panes);
      return nullptr;
    }
    CFArrayAppendValue(panes, pane);
    pane->release();
    return panes;
  }

  const char* className() const override { return className_.c_str(); }

 protected:
  ~WQPanePlugIn() override {
    if (Bundle != nullptr) Bundle->release();
  }

  NSBundle* Bundle = nullptr;  // the plug-in's own bundle, held

 private:
  const std::string className_ = WQPaneNamesOf(Pane::kParameters).plugInClass;
};
