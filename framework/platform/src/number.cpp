// Numbers: integers and floating-point values, compared by value.
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "core_objects.h"

namespace {

// Whether `value` is integral and inside the range of T.
template <typename T>
bool realFits(double value) {
  // The upper bound is the negated minimum, exclusive, because the minimum is a power of two and
  // exact as a double, while the maximum of a 64-bit type would round up. For int8_t the test is
  // -128 <= value < 128, so 127.0 fits and 128.0 does not.
  return std::isfinite(value) && std::trunc(value) == value &&
         value >= static_cast<double>(std::numeric_limits<T>::min()) &&
         value < -static_cast<double>(std::numeric_limits<T>::min());
}

// Writes a value even when the answer is false. A real out of range is clamped to the nearest
// limit, while an integer out of range keeps its low bits: 300 read as int8_t gives 44.
template <typename T>
bool storeInteger(const WQNumber& number, void* valuePtr) {
  T result;
  bool exact;
  if (number.isFloat()) {
    const double value = number.realValue();
    exact = realFits<T>(value);
    if (exact) {
      result = static_cast<T>(value);
    } else if (std::isnan(value)) {
      // NaN compares false with everything and would otherwise reach the last cast, which is
      // undefined for it.
      result = 0;
    } else if (value <= static_cast<double>(std::numeric_limits<T>::min())) {
      result = std::numeric_limits<T>::min();
    } else if (value >= static_cast<double>(std::numeric_limits<T>::max())) {
      // The 64-bit maximum becomes 2^63 as a double, so a real of exactly 2^63 is caught here and
      // does not reach the cast below.
      result = std::numeric_limits<T>::max();
    } else {
      // What is left lies between the limits and has a fraction, which the cast drops: 2.5 gives 2
      // and -2.5 gives -2.
      result = static_cast<T>(value);
    }
  } else {
    const SInt64 value = number.integerValue();
    exact = value >= std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max();
    result = static_cast<T>(value);  // truncated as far as it goes
  }
  // Copied bytewise, so valuePtr need not be aligned for T.
  std::memcpy(valuePtr, &result, sizeof result);
  return exact;
}

template <typename T>
bool storeReal(const WQNumber& number, void* valuePtr) {
  T result;
  bool exact;
  if (number.isFloat()) {
    result = static_cast<T>(number.realValue());
    // Exact means that the value survives the way back to double: 2.5 does so through float, 0.1
    // does not. NaN differs even from itself and needs its own test.
    exact = static_cast<double>(result) == number.realValue() || std::isnan(number.realValue());
  } else {
    result = static_cast<T>(number.integerValue());
    // In double both sides would round alike, and 2^63-1, stored as 2^63, would pass for exact.
    exact = static_cast<long double>(result) == static_cast<long double>(number.integerValue());
  }
  std::memcpy(valuePtr, &result, sizeof result);
  return exact;
}

template <typename T>
T load(const void* valuePtr) {
  T value;
  std::memcpy(&value, valuePtr, sizeof value);
  return value;
}

}  // namespace

bool WQNumber::isEqual(const NSObject* other) const {
  // Also makes a NaN number equal to itself, which the comparison of reals below would deny.
  if (other == this) return true;
  if (other == nullptr || other->typeID() != kWQTypeIDNumber) return false;
  const auto* number = static_cast<const WQNumber*>(other);
  // Compared as integers, since as doubles 2^53 and 2^53+1 would become the same.
  if (!isFloat_ && !number->isFloat_) return integer_ == number->integer_;
  if (isFloat_ && number->isFloat_) return real_ == number->real_;
  // Mixed: equal only when the real value is exactly that integer.
  const WQNumber& real = isFloat_ ? *this : *number;
  const WQNumber& integer = isFloat_ ? *number : *this;
  // The range check comes first because casting a real outside SInt64 is undefined.
  return realFits<SInt64>(real.real_) && static_cast<SInt64>(real.real_) == integer.integer_;
}

CFHashCode WQNumber::hash() const {
  // Equal values hash alike, whichever kind holds them.
  if (!isFloat_) return static_cast<CFHashCode>(integer_);
  // A real 1.0 must hash as the integer 1 does, since isEqual calls them equal. This also gives
  // 0.0 and -0.0 one hash although their bits differ.
  if (realFits<SInt64>(real_)) return static_cast<CFHashCode>(static_cast<SInt64>(real_));
  UInt64 bits;
  std::memcpy(&bits, &real_, sizeof bits);
  return static_cast<CFHashCode>(bits);
}

std::string WQNumber::description() const {
  char text[64];
  const auto result = isFloat_ ? std::to_chars(text, text + sizeof text, real_)
                               : std::to_chars(text, text + sizeof text, integer_);
  // to_chars writes no terminating zero, so the end comes from result.ptr.
  return std::string(text, result.ptr);
}

CFTypeID CFNumberGetTypeID() {
  return kWQTypeIDNumber;
}

// Every integer type is widened to SInt64 and every floating type to double, so a number does not
// remember its creation type and may be read back as another. The caller owns the result.
CFNumberRef CFNumberCreate(CFAllocatorRef, CFNumberType type, const void* valuePtr) {
  if (valuePtr == nullptr) return nullptr;
  switch (type) {
    case kCFNumberSInt8Type:
      return new WQNumber(static_cast<SInt64>(load<int8_t>(valuePtr)));
    case kCFNumberSInt16Type:
      return new WQNumber(static_cast<SInt64>(load<int16_t>(valuePtr)));
    case kCFNumberSInt32Type:
      return new WQNumber(static_cast<SInt64>(load<int32_t>(valuePtr)));
    case kCFNumberSInt64Type:
      return new WQNumber(static_cast<SInt64>(load<int64_t>(valuePtr)));
    case kCFNumberIntType:
      return new WQNumber(static_cast<SInt64>(load<int>(valuePtr)));
    case kCFNumberLongType:
      return new WQNumber(static_cast<SInt64>(load<long>(valuePtr)));
    case kCFNumberFloat32Type:
      return new WQNumber(static_cast<double>(load<float>(valuePtr)));
    case kCFNumberFloat64Type:
    case kCFNumberDoubleType:
      return new WQNumber(load<double>(valuePtr));
  }
  return nullptr;
}

// False has two meanings: with a null argument or an unlisted type nothing is written, otherwise
// valuePtr holds an inexact value.
Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* valuePtr) {
  if (number == nullptr || valuePtr == nullptr) return false;
  switch (type) {
    case kCFNumberSInt8Type:
      return storeInteger<int8_t>(*number, valuePtr);
    case kCFNumberSInt16Type:
      return storeInteger<int16_t>(*number, valuePtr);
    case kCFNumberSInt32Type:
      return storeInteger<int32_t>(*number, valuePtr);
    case kCFNumberSInt64Type:
      return storeInteger<int64_t>(*number, valuePtr);
    case kCFNumberIntType:
      return storeInteger<int>(*number, valuePtr);
    case kCFNumberLongType:
      return storeInteger<long>(*number, valuePtr);
    case kCFNumberFloat32Type:
      return storeReal<float>(*number, valuePtr);
    case kCFNumberFloat64Type:
    case kCFNumberDoubleType:
      return storeReal<double>(*number, valuePtr);
  }
  return false;
}

Boolean CFNumberIsFloatType(CFNumberRef number) {
  return number != nullptr && number->isFloat();
}
