#include "renderer/core/HandlerBook.h"

#include <algorithm>

namespace Kestrune::KrChart::XForms::iOS {

bool HandlerBook::Same(const Entry& e, const xf::RefObject& source) {
  if (e.source != &source) return false;
  // The same address may belong to a newer object once the old one is gone.
  auto life = source.Lifetime();
  return !e.life.owner_before(life) && !life.owner_before(e.life);
}

void HandlerBook::Run(Entry& entry) {
  if (entry.life.expired() || !entry.remove) return;
  entry.remove();
}

std::vector<HandlerBook::Entry>::iterator HandlerBook::Find(const xf::RefObject& source,
                                                            const void* event,
                                                            std::string_view method) {
  return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.event == event && e.method == method && Same(e, source);
  });
}

void HandlerBook::Prune() {
  std::erase_if(entries_, [](const Entry& e) { return e.life.expired(); });
}

void HandlerBook::RemoveAllFrom(const xf::RefObject& source) {
  std::vector<Entry> taken;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (Same(*it, source)) {
      taken.push_back(std::move(*it));
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& entry : taken)
    Run(entry);
}

void HandlerBook::RemoveAll() {
  // A removal may run code that edits the book again; work on what was there.
  auto taken = std::move(entries_);
  entries_.clear();
  for (auto& entry : taken)
    Run(entry);
}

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
