// Explicit selector and outlet tables, standing in for a runtime's reflection. A class lists the
// selectors it answers and the outlets a nib may connect, and derives from wq::Dispatching,
// which answers respondsToSelector, performSelector and setOutlet from those tables before
// asking its base. Adding a selector is one entry:
//
//   class MyPane : public wq::Dispatching<MyPane, PDEPanel> {
//    public:
//     static constexpr wq::SelectorEntry<MyPane> kSelectors[] = {
//         {"SetupAction:", &MyPane::SetupAction}};
//     static constexpr wq::OutletEntry<MyPane> kOutlets[] = {WQ_OUTLET(MyPane, pdeView)};
//     ...
//   };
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
int connectFromTable(std::span<const OutletEntry<Owner>> table, Owner& owner, std::string_view name,
                     NSObject* value) {
  for (const auto& entry : table)
    if (entry.name == name) return entry.connect(owner, value) ? 1 : 0;
  return -1;
}

// The three overrides, from `Self::kSelectors` and, when the class has one, `Self::kOutlets`
// (both accessible to this base); whatever they do not name goes to `Base`.
template <class Self, class Base>
class Dispatching : public Base {
 public:
  using Base::Base;

  bool respondsToSelector(std::string_view selector) const override {
    return respondsFromTable<Self>(Self::kSelectors, selector) ||
           Base::respondsToSelector(selector);
  }
  bool performSelector(std::string_view selector, NSObject* argument) override {
    return performFromTable<Self>(Self::kSelectors, static_cast<Self&>(*this), selector,
                                  argument) ||
           Base::performSelector(selector, argument);
  }
  bool setOutlet(std::string_view name, NSObject* value) override {
    if constexpr (requires { Self::kOutlets; }) {
      const int connected =
          connectFromTable<Self>(Self::kOutlets, static_cast<Self&>(*this), name, value);
      if (connected >= 0) return connected == 1;
    }
    return Base::setOutlet(name, value);
  }
};

}  // namespace wq

#define WQ_OUTLET(Owner, field)                                                          \
  wq::OutletEntry<Owner> {                                                               \
#field, &wq::connectOutlet < Owner, std::remove_pointer_t < decltype(Owner::field)>, \
        &Owner::field>                                                                   \
  }
