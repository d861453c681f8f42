#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/forms/Object.h"

namespace xf {

// Identifies a handler the way a delegate is identified: by its target and its method. Handlers
// made from a plain function object get a fresh identity of their own.
class HandlerKey {
 public:
  HandlerKey() : method_(typeid(void)) {}
  template <class T, class M>
  static HandlerKey Of(const T* target, M method) {
    static_assert(sizeof(M) <= sizeof(Bytes));
    HandlerKey key;
    key.target_ = target;
    key.method_ = typeid(M);
    std::memcpy(key.bytes_.data(), &method, sizeof(M));
    return key;
  }
  static HandlerKey Unique() {
    static std::atomic<uintptr_t> next{1};
    HandlerKey key;
    key.target_ = reinterpret_cast<const void*>(next.fetch_add(1));
    return key;
  }
  friend bool operator==(const HandlerKey& a, const HandlerKey& b) {
    return a.target_ == b.target_ && a.method_ == b.method_ && a.bytes_ == b.bytes_;
  }
  const void* Target() const { return target_; }

 private:
  using Bytes = std::array<unsigned char, 2 * sizeof(void*)>;
  const void* target_ = nullptr;
  std::type_index method_;
  Bytes bytes_{};
};

// A multicast event. Handlers bound to a RefObject hold it weakly (through its lifetime token),
// so no event keeps its subscribers alive; a handler whose target is gone is skipped. The list
// is immutable once published and replaced with a compare-and-swap, so a handler may add or
// remove handlers, itself included, while the event runs: the running raise keeps its snapshot.
template <class... Args>
class Event {
 public:
  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Subscribes target->method. Duplicates are allowed, as with delegates.
  template <class T>
  void Add(T* target, void (T::*method)(Args...)) {
    Handler h;
    h.key = HandlerKey::Of(target, method);
    h.life = target->Lifetime();
    h.weak = true;
    h.call = [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); };
    Publish([&](List& list) { list.push_back(std::move(h)); });
  }
  // Removes the last handler with the same target and method; nothing when there is none.
  template <class T>
  void Remove(T* target, void (T::*method)(Args...)) {
    RemoveKey(HandlerKey::Of(target, method));
  }
  // A handler held strongly; remove it with the returned key.
  HandlerKey Add(std::function<void(Args...)> function) {
    Handler h;
    h.key = HandlerKey::Unique();
    h.call = std::move(function);
    HandlerKey key = h.key;
    Publish([&](List& list) { list.push_back(std::move(h)); });
    return key;
  }
  void Remove(const HandlerKey& key) { RemoveKey(key); }

  void Raise(Args... args) const {
    auto snapshot = list_.load();
    if (!snapshot) return;
    for (const Handler& h : *snapshot) {
      if (h.weak) {
        auto alive = h.life.lock();
        if (!alive) continue;
        h.call(args...);
      } else {
        h.call(args...);
      }
    }
  }
  bool HasHandlers() const {
    auto snapshot = list_.load();
    return snapshot && !snapshot->empty();
  }
  size_t Count() const {
    auto snapshot = list_.load();
    return snapshot ? snapshot->size() : 0;
  }
  template <class T>
  bool Contains(const T* target, void (T::*method)(Args...)) const {
    auto snapshot = list_.load();
    if (!snapshot) return false;
    HandlerKey key = HandlerKey::Of(target, method);
    for (const Handler& h : *snapshot)
      if (h.key == key) return true;
    return false;
  }
  void Clear() { list_.store(nullptr); }

 private:
  struct Handler {
    HandlerKey key;
    std::weak_ptr<void> life;
    bool weak = false;
    std::function<void(Args...)> call;
  };
  using List = std::vector<Handler>;

  template <class Edit>
  void Publish(Edit edit) {
    auto current = list_.load();
    for (;;) {
      auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
      edit(*next);
      std::shared_ptr<const List> published = next->empty() ? nullptr : std::move(next);
      if (list_.compare_exchange_weak(current, published)) return;
    }
  }
  void RemoveKey(const HandlerKey& key) {
    Publish([&](List& list) {
      for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->key == key) {
          list.erase(std::next(it).base());
          return;
        }
      }
    });
  }

  std::atomic<std::shared_ptr<const List>> list_;
};

}  // namespace xf
