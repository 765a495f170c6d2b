// The plug-in class template: a bundle's principal class, which keeps its bundle and hands the
// print dialog one new pane of class `Pane` for the printer-module pane type.
//
// `Pane` derives from WQPaneTemplate, is default-constructible and names its parameter record
// as `Pane::kParameters`. A bundle instantiates it under its principal class's exact name:
//   class SetupPanePlugIn_... final : public WQPanePlugIn<SetupPane_...> {};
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

  const char* className() const override { return Pane::kParameters.plugInClassName; }

 protected:
  ~WQPanePlugIn() override {
    if (Bundle != nullptr) Bundle->release();
  }

  NSBundle* Bundle = nullptr;  // the plug-in's own bundle, held
};
