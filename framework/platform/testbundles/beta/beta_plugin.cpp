// Test bundle "beta": a plug-in with no panes that shares the counter library with "alpha".
#include "counter.h"
#include "platform/platform.h"

namespace {

void setNumber(NSObject* report, const char* key, long value) {
  CFNumberRef number = CFNumberCreate(nullptr, kCFNumberLongType, &value);
  CFDictionarySetValue(static_cast<WQDictionary*>(report), WQMakeConstantString(key), number);
  CFRelease(number);
}

class WQTestBetaPlugIn : public PDEPlugIn {
 public:
  bool initWithBundle(NSBundle* bundle) override { return bundle != nullptr; }
  CFArrayRef PDEPanelsForType(CFStringRef, PDEPlugInCallbackProtocol*) override {
    return CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  }
  void counterProbe(NSObject* dictionary) {
    setNumber(dictionary, "count", wqTestCounterNext());
    setNumber(dictionary, "address", reinterpret_cast<long>(wqTestCounterAddress()));
  }
  bool respondsToSelector(std::string_view s) const override {
    return wq::respondsFromTable<WQTestBetaPlugIn>(kSelectors, s) ||
           PDEPlugIn::respondsToSelector(s);
  }
  bool performSelector(std::string_view s, NSObject* a) override {
    return wq::performFromTable<WQTestBetaPlugIn>(kSelectors, *this, s, a) ||
           PDEPlugIn::performSelector(s, a);
  }
  const char* className() const override { return "WQTestBetaPlugIn"; }

 private:
  static constexpr wq::SelectorEntry<WQTestBetaPlugIn> kSelectors[] = {
      {"counterProbe:", &WQTestBetaPlugIn::counterProbe}};
};

}  // namespace

WQ_REGISTER_CLASS(WQTestBetaPlugIn)
