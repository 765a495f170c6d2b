// Explicit selector and outlet tables, standing in for a runtime's reflection. A class lists the
// selectors it answers and the outlets a nib may connect, and overrides respondsToSelector,
// performSelector and setOutlet with the helpers below:
//
//   static constexpr wq::SelectorEntry<MyPane> kSelectors[] = {
//       {"SetupAction:", &MyPane::SetupAction}};
//   static constexpr wq::OutletEntry<MyPane> kOutlets[] = {WQ_OUTLET(MyPane, pdeView)};
//   bool performSelector(std::string_view s, NSObject* a) override {
//     return wq::performFromTable(kSelectors, *this, s, a) || Base::performSelector(s, a);
//   }
#pragma once

#include <span>
#include <string_view>
#include <type_traits>

#include "platform/object.h"

namespace wq {

template <class Owner>
struct SelectorEntry {
  std::string_view selector;
  void (Owner::*method)(NSObject* argument);
};

template <class Owner>
struct OutletEntry {
  std::string_view name;
  // Connects the value; false when its class does not fit the outlet. Null only tests.
  bool (*connect)(Owner& owner, NSObject* value);
};

template <class Owner, class T, T* Owner::*Field>
bool connectOutlet(Owner& owner, NSObject* value) {
  if (value == nullptr) return true;
  T* typed = dynamic_cast<T*>(value);
  if (typed == nullptr) return false;
  owner.*Field = typed;
  return true;
}

template <class Owner>
bool respondsFromTable(std::span<const SelectorEntry<Owner>> table, std::string_view selector) {
  for (const auto& entry : table)
    if (entry.selector == selector) return true;
  return false;
}

template <class Owner>
bool performFromTable(std::span<const SelectorEntry<Owner>> table, Owner& owner,
                      std::string_view selector, NSObject* argument) {
  for (const auto& entry : table) {
    if (entry.selector == selector) {
      (owner.*entry.method)(argument);
      return true;
    }
  }
  return false;
}

// 1: connected (or exists, for a null value); 0: class does not fit; -1: no such outlet.
template <class Owner>
int connectFromTable(std::span<const OutletEntry<Owner>> table, Owner& owner,
                     std::string_view name, NSObject* value) {
  for (const auto& entry : table)
    if (entry.name == name) return entry.connect(owner, value) ? 1 : 0;
  return -1;
}

}  // namespace wq

#define WQ_OUTLET(Owner, field)                                                               \
  wq::OutletEntry<Owner> {                                                                    \
#field, &wq::connectOutlet < Owner, std::remove_pointer_t<decltype(Owner::field)>, &Owner::field > \
  }
