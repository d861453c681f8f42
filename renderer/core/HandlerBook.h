#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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
//
// A chart subscribes a few handlers per series, indicator and style, so the book is looked up
// by its key and swept of gone sources only as it grows: adding, finding and removing one
// handler costs the same however many the book holds.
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
    if (entries_.size() >= sweepAt_) Sweep();
    if (Find(source, &event, method) != entries_.end()) return false;
    auto key = event.Add(std::forward<F>(handler));
    // Subscribing may run code that books the same handler first: that one stays.
    if (Find(source, &event, method) != entries_.end()) {
      event.Remove(key);
      return false;
    }
    Insert(source, &event, method, [e = &event, key] { e->Remove(key); });
    return true;
  }

  // Takes one handler off; false when the book holds none.
  template <class E>
  bool Remove(const xf::RefObject& source, E& event, std::string_view method) {
    auto it = Find(source, &event, method);
    if (it == entries_.end()) return false;
    Entry entry = Take(it);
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

  // How many entries the book has looked at since it was made, in lookups and sweeps (not in
  // Count, CountOn or RemoveAll): the work that adding, finding and removing cost.
  size_t EntriesVisited() const { return visited_; }

 private:
  struct Key {
    const void* source = nullptr;
    const void* event = nullptr;
    std::string_view method;  // the entry's own string
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Entry {
    const void* source = nullptr;
    std::weak_ptr<void> life;
    const void* event = nullptr;
    std::string method;
    std::function<void()> remove;
  };
  using Entries = std::list<Entry>;

  static bool Same(const Entry& e, const xf::RefObject& source);
  static void Run(Entry& entry);
  Entries::iterator Find(const xf::RefObject& source, const void* event, std::string_view method);
  void Insert(const xf::RefObject& source, const void* event, std::string_view method,
              std::function<void()> remove);
  // Takes the entry out of the book and hands it back.
  Entry Take(Entries::iterator it);
  // Drops the entries of sources that are gone, and sets when to do it next: once the book has
  // doubled, so that each entry is swept a bounded number of times on average.
  void Sweep();

  Entries entries_;  // in the order they were added
  std::unordered_map<Key, Entries::iterator, KeyHash> index_;
  size_t sweepAt_ = kFirstSweep;
  size_t visited_ = 0;
  static constexpr size_t kFirstSweep = 64;
};

}  // namespace Kestrune::KrChart::XForms::iOS
