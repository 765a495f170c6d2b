// Private interface between bundle loading, the class registry and the nib loader.
#pragma once

#include <map>
#include <string>

#include "platform/bundle.h"

namespace wq {

using ClassTable = std::map<std::string, NSClassFactory, std::less<>>;

// While an instance lives, classes registered (by a bundle's static initialisers) are also
// recorded in `table`, the loading bundle's own namespace: a name another bundle registered
// first is then no clash.
class ClassRegistrationScope {
 public:
  explicit ClassRegistrationScope(ClassTable* table);
  ~ClassRegistrationScope();
  ClassRegistrationScope(const ClassRegistrationScope&) = delete;
  ClassRegistrationScope& operator=(const ClassRegistrationScope&) = delete;

 private:
  ClassTable* outer_;
};

// Forgets every global registration whose factory is one of `table`'s (before the code that
// holds those factories is unloaded).
void unregisterClasses(const ClassTable& table);

// Loads the nib file at `path` with `owner` (see NSBundle::loadNibNamed); `name` is the nib's
// name for messages.
bool loadNibFile(const std::string& path, const std::string& name, NSObject* owner);

}  // namespace wq
