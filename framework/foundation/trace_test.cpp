// Tests that the trace hooks stay inert: no scope object, no output.
#include "foundation/trace.h"

#include <gtest/gtest.h>

#include "platform/log.h"

namespace {

// A scope subclass the test may create and destroy (the class itself makes none).
class TestScope : public QVDebugScope {};

}  // namespace

TEST(Trace, HooksMakeNoScopeAndWriteNothing) {
  wq::LogCapture capture;
  QVDebugScope* scope = QVDebugScope::Start(nullptr, CFSTR("UIConstraintsPPDFinalize()"));
  EXPECT_EQ(scope, nullptr);
  _DebugLog(scope, CFSTR("iNumOfUIConstraints = %d"), 3);
  _ErrorLog(scope, CFSTR("Invalid Parameter"));
  _DebugLog(scope, CFSTR("%s %@"), "text", CFSTR("object"));
  _LogEnd(scope);
  EXPECT_TRUE(capture.messages().empty());
}

TEST(Trace, ScopeKeepsItsTitleByReference) {
  CFStringRef title =
      CFStringCreateWithCString(nullptr, "PDECoreOnInitialize", kCFStringEncodingUTF8);
  TestScope* scope = new TestScope();
  int marker = 0;
  scope->setTitle(&marker, title);
  EXPECT_EQ(scope->getTitle(), title);
  EXPECT_EQ(scope->getID(), &marker);
  EXPECT_EQ(CFGetRetainCount(title), 2);
  scope->release();
  EXPECT_EQ(CFGetRetainCount(title), 1);
  CFRelease(title);
}
