#pragma once
// A call handed to a run over entries: the caller's callable, referred to
// and called through one plain function pointer. A std::function there
// cost a manager call to set and to drop at every run, and an indirect
// call through its invoker at every hand-out.
#include <memory>
#include <type_traits>
#include <utility>

template <class Signature>
class EntryCallback;

template <class R, class... Args>
class EntryCallback<R(Args...)> {
 public:
  EntryCallback() = default;
  // Refers to the callable, which must be a named object that outlives
  // every call (a temporary is refused at compile time).
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, EntryCallback>>>
  EntryCallback(F&& f)  // NOLINT(google-explicit-constructor): stands where a callable is written
      : object_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
        call_([](void* o, Args... a) -> R {
          return (*static_cast<std::remove_reference_t<F>*>(o))(std::forward<Args>(a)...);
        }) {
    static_assert(std::is_lvalue_reference_v<F>, "name the callable: it must outlive the run");
  }
  R operator()(Args... a) const { return call_(object_, std::forward<Args>(a)...); }

 private:
  void* object_ = nullptr;
  R (*call_)(void*, Args...) = nullptr;
};
