#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/forms/Object.h"

namespace Kestrune::KrChart::XForms::iOS {

// What one chart's renderer subscribed to model objects, so that it can take every handler off
// again. A handler is known by its source object, the event and the name of the method it
// stands for ("OnAxisPropertyChanged"); the book holds at most one handler per (source, event,
// method), so asking twice subscribes once. Works with every event of the forms toolkit and
// of the model (anything with Add(function) -> key and Remove(key)).
//
// Destroying the book removes what it still holds. Entries of sources that are gone are
// dropped without touching them.
class HandlerBook {
 public:
  HandlerBook() = default;
  HandlerBook(const HandlerBook&) = delete;
  HandlerBook& operator=(const HandlerBook&) = delete;
  ~HandlerBook() { RemoveAll(); }

  // Subscribes the handler to source's event under the method name. False, and nothing added,
  // when the book already holds that method on that event of that source.
  template <class E, class F>
  bool Add(const xf::RefObject& source, E& event, std::string_view method, F&& handler) {
    Prune();
    if (Find(source, &event, method) != entries_.end()) return false;
    auto key = event.Add(std::forward<F>(handler));
    Entry entry;
    entry.source = &source;
    entry.life = source.Lifetime();
    entry.event = &event;
    entry.method = std::string(method);
    entry.remove = [e = &event, key] { e->Remove(key); };
    entries_.push_back(std::move(entry));
    return true;
  }

  // Takes one handler off; false when the book holds none.
  template <class E>
  bool Remove(const xf::RefObject& source, E& event, std::string_view method) {
    auto it = Find(source, &event, method);
    if (it == entries_.end()) return false;
    Entry entry = std::move(*it);
    entries_.erase(it);
    Run(entry);
    return true;
  }

  template <class E>
  bool Contains(const xf::RefObject& source, E& event, std::string_view method) const {
    return const_cast<HandlerBook*>(this)->Find(source, &event, method) != entries_.end();
  }

  // Every handler on one source, or on all of them.
  void RemoveAllFrom(const xf::RefObject& source);
  void RemoveAll();

  // Handlers held on live sources (on one source).
  size_t Count() const;
  size_t CountOn(const xf::RefObject& source) const;

 private:
  struct Entry {
    const void* source = nullptr;
    std::weak_ptr<void> life;
    const void* event = nullptr;
    std::string method;
    std::function<void()> remove;
  };
  static bool Same(const Entry& e, const xf::RefObject& source);
  static void Run(Entry& entry);
  std::vector<Entry>::iterator Find(const xf::RefObject& source, const void* event,
                                    std::string_view method);
  void Prune();

  std::vector<Entry> entries_;
};

}  // namespace Kestrune::KrChart::XForms::iOS
