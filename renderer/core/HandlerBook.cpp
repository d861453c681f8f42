/*
 * Keeps the subscriptions in a list, in the order they were added, with a hash index from (source,
 * event, method) to the list position. Removal takes entries out of both before running their
 * callbacks, so a callback may edit the book. Each index key views the method string inside its
 * list entry, so the two must be changed together and in the right order.
 */
#include "renderer/core/HandlerBook.h"

#include <algorithm>

namespace Kestrune::KrChart::XForms::iOS {

size_t HandlerBook::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<const void*>()(k.source);
  h ^= std::hash<const void*>()(k.event) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  h ^= std::hash<std::string_view>()(k.method) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}

bool HandlerBook::Same(const Entry& e, const xf::RefObject& source) {
  if (e.source != &source) return false;
  // The same address may belong to a newer object once the old one is gone.
  auto life = source.Lifetime();
  // Neither side ordering before the other means both share one control block, hence the same
  // object.
  return !e.life.owner_before(life) && !life.owner_before(e.life);
}

void HandlerBook::Run(Entry& entry) {
  // The callback holds a raw pointer to the event, so it must not run once the source is gone.
  if (entry.life.expired() || !entry.remove) return;
  entry.remove();
}

HandlerBook::Entries::iterator HandlerBook::Find(const xf::RefObject& source, const void* event,
                                                 std::string_view method) {
  ++visited_;
  auto found = index_.find(Key{&source, event, method});
  // An entry left by a gone object at the same address counts as not found; Insert then replaces
  // it.
  if (found == index_.end() || !Same(*found->second, source)) return entries_.end();
  return found->second;
}

void HandlerBook::Insert(const xf::RefObject& source, const void* event, std::string_view method,
                         std::function<void()> remove) {
  // An entry under the same key belongs to an object that is gone and whose address the source
  // now has: it is dropped without being touched.
  if (auto stale = index_.find(Key{&source, event, method}); stale != index_.end()) {
    ++visited_;
    Take(stale->second);
  }
  Entry& entry = entries_.emplace_back();
  entry.source = &source;
  entry.life = source.Lifetime();
  entry.event = event;
  entry.method = std::string(method);
  entry.remove = std::move(remove);
  // The key must view the entry's own string, not the caller's. List nodes never move, so the view
  // stays valid until the entry is erased.
  index_.emplace(Key{entry.source, entry.event, entry.method}, std::prev(entries_.end()));
}

HandlerBook::Entry HandlerBook::Take(Entries::iterator it) {
  // The index goes first: moving the entry out would empty the string that the key views.
  index_.erase(Key{it->source, it->event, it->method});
  Entry entry = std::move(*it);
  entries_.erase(it);
  return entry;
}

void HandlerBook::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    ++visited_;
    if (it->life.expired()) {
      index_.erase(Key{it->source, it->event, it->method});
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  // If 64 entries are reached and 10 are gone, 54 remain and the next sweep comes at 108. The
  // floor of 64 keeps a small book from sweeping often.
  sweepAt_ = std::max(kFirstSweep, 2 * entries_.size());
}

void HandlerBook::RemoveAllFrom(const xf::RefObject& source) {
  std::vector<Entry> taken;
  for (auto it = entries_.begin(); it != entries_.end();) {
    ++visited_;
    // Taken before Take erases the current node; the other list iterators stay valid.
    auto next = std::next(it);
    if (Same(*it, source)) taken.push_back(Take(it));
    it = next;
  }
  // Callbacks run only after the walk, because one that edits the book could invalidate the
  // iterator.
  for (auto& entry : taken)
    Run(entry);
}

void HandlerBook::RemoveAll() {
  // A removal may run code that edits the book again; work on what was there.
  auto taken = std::move(entries_);
  // The book is empty before the first callback runs, so a handler added by a callback is kept and
  // not removed here.
  entries_.clear();
  index_.clear();
  for (auto& entry : taken)
    Run(entry);
}

// Walks the whole list, since entries of gone sources may linger until the next sweep.
size_t HandlerBook::Count() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                           [](const Entry& e) { return !e.life.expired(); }));
}

size_t HandlerBook::CountOn(const xf::RefObject& source) const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return !e.life.expired() && Same(e, source);
  }));
}

}  // namespace Kestrune::KrChart::XForms::iOS
