// Trace hooks. Framework functions call them on entry, on exit and when they reject their
// arguments; they are deliberately inert, so that tracing never costs anything nor writes to any
// log. A build that wants traces can give them a body without touching their callers.
#include "foundation/trace.h"

// No scope object is made: every caller copes with a null scope.
//   pointer  what the scope traces (callers pass null)
//   title    the scope's title, usually the function's name
QVDebugScope* QVDebugScope::Start(void* /*pointer*/, CFStringRef /*title*/) {
  return nullptr;
}

// Keeps the identifier and a reference to the title (not a copy).
void QVDebugScope::setTitle(void* identifier, CFStringRef title) {
  mID_ = identifier;
  if (title != nullptr) CFRetain(title);
  if (title_ != nullptr) CFRelease(title_);
  title_ = title;
}

QVDebugScope::~QVDebug_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53() {
  if (title_ != nullptr) CFRelease(title_);
}

// Progress report into a scope; formats nothing.
void _DebugLog(QVDebugScope* /*scope*/, CFStringRef /*format*/, ...) {}

// Report of a rejected argument; formats nothing.
void _ErrorLog(QVDebugScope* /*scope*/, CFStringRef /*format*/, ...) {}

// Closes a scope; a null scope is the usual case.
void _LogEnd(QVDebugScope* /*scope*/) {}
