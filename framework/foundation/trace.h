// Trace hooks. Framework functions open a debug scope on entry, report progress and rejected
// arguments, and close the scope on every way out. The hooks are inert: no scope object is made
// and nothing is formatted or written.
#pragma once

#include "platform/collections.h"

class QVDebug_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53 : public NSObject {
 public:
  // Always null: no scope object is made.
  static QVDebug_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53* Start(void* pointer, CFStringRef title);
  // Keeps `identifier` in mID and `title` (retained, not copied) in title.
  void setTitle(void* identifier, CFStringRef title);
  CFStringRef getTitle() const { return title_; }
  void* getID() const { return mID_; }
  const char* className() const override { return "QVDebug_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53"; }

 protected:
  ~QVDebug_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53() override;

 private:
  CFStringRef title_ = nullptr;
  void* mID_ = nullptr;
};
using QVDebugScope = QVDebug_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53;

void _DebugLog(QVDebugScope* scope, CFStringRef format, ...);
void _ErrorLog(QVDebugScope* scope, CFStringRef format, ...);
void _LogEnd(QVDebugScope* scope);
