// The printing-core classes behind the PM handles (session, printer, settings, page format,
// paper), so that every handle converts to CFTypeRef. Their state is reached through the PM
// functions; the classes are the platform library's own.
#pragma once

#include <string>

#include "platform/printing.h"

namespace wq {

// Holds one reference to an object and gives it up when replaced or destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  explicit Ref(T* adopted) : object_(adopted) {}
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() { reset(); }
  T* get() const { return object_; }
  // Takes an extra reference to `object`.
  void retainAndSet(T* object) {
    if (object != nullptr) CFRetain(object);
    reset();
    object_ = object;
  }
  // Takes over a reference the caller owned.
  void adopt(T* object) {
    reset();
    object_ = object;
  }
  void reset() {
    if (object_ != nullptr) CFRelease(object_);
    object_ = nullptr;
  }

 private:
  T* object_ = nullptr;
};

}  // namespace wq

class WQ_EXPORT WQPrintingObject : public NSObject {
 public:
  CFTypeID typeID() const override { return kWQTypeIDPrinting; }
};

class WQ_EXPORT WQPrinter : public WQPrintingObject {
 public:
  explicit WQPrinter(CFStringRef identifier) {
    identifier_.adopt(CFStringCreateCopy(nullptr, identifier));
  }
  CFStringRef identifier() const { return identifier_.get(); }
  const char* className() const override { return "PMPrinter"; }

 private:
  wq::Ref<const WQString> identifier_;
};

class WQ_EXPORT WQPrintSession : public WQPrintingObject {
 public:
  WQPrintSession() {
    data_.adopt(CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                          &kCFTypeDictionaryValueCallBacks));
  }
  wq::Ref<WQPrinter>& printer() { return printer_; }
  CFMutableDictionaryRef data() const { return data_.get(); }
  const char* className() const override { return "PMPrintSession"; }

 private:
  wq::Ref<WQPrinter> printer_;
  wq::Ref<WQDictionary> data_;
};

class WQ_EXPORT WQPrintSettings : public WQPrintingObject {
 public:
  WQPrintSettings() {
    values_.adopt(CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                            &kCFTypeDictionaryValueCallBacks));
  }
  CFMutableDictionaryRef values() const { return values_.get(); }
  const char* className() const override { return "PMPrintSettings"; }

 private:
  wq::Ref<WQDictionary> values_;
};

class WQ_EXPORT WQPaper : public WQPrintingObject {
 public:
  WQPaper(CFStringRef name, double width, double height) : width_(width), height_(height) {
    name_.adopt(CFStringCreateCopy(nullptr, name));
  }
  CFStringRef name() const { return name_.get(); }
  double width() const { return width_; }
  double height() const { return height_; }
  const char* className() const override { return "PMPaper"; }

 private:
  wq::Ref<const WQString> name_;
  double width_;
  double height_;
};

class WQ_EXPORT WQPageFormat : public WQPrintingObject {
 public:
  PMOrientation orientation() const { return orientation_; }
  void setOrientation(PMOrientation orientation) { orientation_ = orientation; }
  wq::Ref<WQPaper>& paper() { return paper_; }
  const char* className() const override { return "PMPageFormat"; }

 private:
  PMOrientation orientation_ = kPMPortrait;
  wq::Ref<WQPaper> paper_;
};
