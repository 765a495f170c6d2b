// The class registry: class names to factories, for principal classes and NSClassFromString.
#include <mutex>

#include "bundle_private.h"
#include "platform/log.h"

namespace {

// Keeps one process-wide map from class names to factories behind a mutex. A registration normally
// goes straight into `global`, where a taken name is refused. While a ClassRegistrationScope
// lives, `loading` points at its table, and that table alone decides what counts as a duplicate.
// NSClassFromString reads only `global`.
struct Registry {
  std::mutex mutex;
  wq::ClassTable global;
  wq::ClassTable* loading = nullptr;
};

Registry& registry() {
  static Registry* const shared = new Registry();  // lives as long as loaded code may call it
  return *shared;
}

}  // namespace

bool WQRegisterClass(const char* name, NSClassFactory factory) {
  if (name == nullptr || name[0] == '\0' || factory == nullptr) {
    NSLog(CFSTR("Cannot register a class without a name or a factory"));
    return false;
  }
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  if (r.loading != nullptr) {
    if (!r.loading->try_emplace(name, factory).second) {
      NSLog(CFSTR("Class %s is already registered by this bundle"), name);
      return false;
    }
    // A name taken earlier keeps its first factory here. The registration still succeeds, because
    // the bundle's own table now holds this one.
    r.global.try_emplace(name, factory);
    return true;
  }
  if (!r.global.try_emplace(name, factory).second) {
    NSLog(CFSTR("Class %s is already registered"), name);
    return false;
  }
  return true;
}

NSClassFactory NSClassFromString(CFStringRef name) {
  if (name == nullptr) return nullptr;
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  auto found = r.global.find(WQStringToUTF8(name));
  return found != r.global.end() ? found->second : nullptr;
}

namespace wq {

ClassRegistrationScope::ClassRegistrationScope(ClassTable* table) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  // Scopes nest by remembering the table they displace, so they must end in the reverse order of
  // their start.
  outer_ = r.loading;
  r.loading = table;
}

ClassRegistrationScope::~ClassRegistrationScope() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.loading = outer_;
}

void unregisterClasses(const ClassTable& table) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  for (const auto& [name, factory] : table) {
    auto found = r.global.find(name);
    // The name may belong to whoever registered it first, so only an entry with this table's own
    // factory goes.
    if (found != r.global.end() && found->second == factory) r.global.erase(found);
  }
}

}  // namespace wq
