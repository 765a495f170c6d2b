// The operating-system version as the system reports it.
#include "foundation/utilities.h"
#include "platform/system.h"

// Gestalt's "sysv" answer (0x1040 for 10.4), or 0 when the query fails.
SInt32 GetSystemVersion() {
  SInt32 version = 0;
  if (Gestalt(gestaltSystemVersion, &version) != noErr) return 0;
  return version;
}
