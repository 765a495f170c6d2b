// Test bundle "beta": a plug-in with no panes that shares the counter library with "alpha".
#include "counter.h"
#include "platform/platform.h"

namespace {

// Accepts any bundle that is not null and answers each request for panels with a new, empty array.
// Its one action, counterProbe, advances the counter and writes the new value and the counter's
// address through setNumber, so a test can tell whether two bundles share one counter.
void setNumber(NSObject* report, const char* key, long value) {
  CFNumberRef number = CFNumberCreate(nullptr, kCFNumberLongType, &value);
  CFDictionarySetValue(static_cast<WQDictionary*>(report), WQMakeConstantString(key), number);
  CFRelease(number);
}

class WQTestBetaPlugIn : public wq::Dispatching<WQTestBetaPlugIn, PDEPlugIn> {
 public:
  bool initWithBundle(NSBundle* bundle) override { return bundle != nullptr; }
  CFArrayRef PDEPanelsForType(CFStringRef, PDEPlugInCallbackProtocol*) override {
    return CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  }
  void counterProbe(NSObject* dictionary) {
    // The increment comes before the value is returned, so the first probe of a fresh counter
    // reports 1.
    setNumber(dictionary, "count", wqTestCounterNext());
    setNumber(dictionary, "address", reinterpret_cast<long>(wqTestCounterAddress()));
  }
  const char* className() const override { return "WQTestBetaPlugIn"; }
  static constexpr wq::SelectorEntry<WQTestBetaPlugIn> kSelectors[] = {
      {"counterProbe:", &WQTestBetaPlugIn::counterProbe}};
};

}  // namespace

WQ_REGISTER_CLASS(WQTestBetaPlugIn)
