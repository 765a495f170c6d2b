// The two immortal booleans.
#include "core_objects.h"

namespace {
// Never destroyed: immortal objects outlive every static that may still hold them.
const WQBoolean* const gTrue = new WQBoolean(true);
const WQBoolean* const gFalse = new WQBoolean(false);
}  // namespace

const CFBooleanRef kCFBooleanTrue = gTrue;
const CFBooleanRef kCFBooleanFalse = gFalse;

CFTypeID CFBooleanGetTypeID() {
  return kWQTypeIDBoolean;
}

Boolean CFBooleanGetValue(CFBooleanRef boolean) {
  return boolean != nullptr && boolean->value();
}
