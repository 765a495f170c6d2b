// Dates: points in time compared by value.
#include <cmath>
#include <cstring>
#include <ctime>

#include "core_objects.h"

namespace {

// Seconds from 1970-01-01 to 2001-01-01.
constexpr double kEpochFrom1970 = 978307200;

}  // namespace

bool WQDate::isEqual(const NSObject* other) const {
  if (other == this) return true;
  if (other == nullptr || other->typeID() != kWQTypeIDDate) return false;
  return static_cast<const WQDate*>(other)->at_ == at_;
}

CFHashCode WQDate::hash() const {
  UInt64 bits;
  std::memcpy(&bits, &at_, sizeof bits);
  return static_cast<CFHashCode>(bits);
}

std::string WQDate::description() const {
  // Far beyond any calendar year gmtime can name.
  constexpr double kFarthest = 1e15;
  // Rounds down, not towards zero: -0.5 becomes 978307199, which prints as 2000-12-31T23:59:59Z.
  const double seconds = std::floor(at_ + kEpochFrom1970);
  tm utc{};
  // The negated test also catches NaN, for which every comparison is false. It must precede the
  // cast, since converting a value time_t cannot hold is undefined.
  if (!(std::fabs(seconds) < kFarthest)) return "(invalid date)";
  const time_t when = static_cast<time_t>(seconds);
  if (!gmtime_r(&when, &utc)) return "(invalid date)";
  char text[64];
  const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return std::string(text, length);
}

CFTypeID CFDateGetTypeID() {
  return kWQTypeIDDate;
}

CFDateRef CFDateCreate(CFAllocatorRef, CFAbsoluteTime at) {
  return new WQDate(at);
}

CFAbsoluteTime CFDateGetAbsoluteTime(CFDateRef date) {
  // The 0 for a null date is also the value of 2001-01-01 00:00:00 UTC, so callers who care must
  // check for null first.
  return date ? date->absoluteTime() : 0;
}
