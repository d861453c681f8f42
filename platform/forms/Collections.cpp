/*
 * Implements the by-index walk a list offers by default and the factories for collection change
 * records. The enumerator asks the list for its count and items as it goes, so it sees changes
 * made during the walk. The factories use null and -1 for the lists and indexes that do not apply
 * to an action.
 */
#include "platform/forms/Collections.h"

namespace xf {

namespace {
class ListEnumerator final : public IEnumerator {
 public:
  explicit ListEnumerator(const IList& list) : list_(list) {}
  bool MoveNext() override { return ++index_ < list_.Count(); }
  Object Current() const override { return list_.ItemAt(index_); }

 private:
  // Not owned: the list must outlive the enumerator.
  const IList& list_;
  // Starts before the first item, so MoveNext has to return true before Current is read.
  int index_ = -1;
};

// Makes the list const and shared, so copies of a record point at one vector.
NotifyCollectionChangedEventArgs::Items Share(std::vector<Object> items) {
  return std::make_shared<const std::vector<Object>>(std::move(items));
}
}  // namespace

std::unique_ptr<IEnumerator> IList::GetEnumerator() const {
  return std::make_unique<ListEnumerator>(*this);
}

NotifyCollectionChangedEventArgs NotifyCollectionChangedEventArgs::Added(std::vector<Object> items,
                                                                         int index) {
  return {NotifyCollectionChangedAction::Add, Share(std::move(items)), nullptr, index, -1};
}
NotifyCollectionChangedEventArgs NotifyCollectionChangedEventArgs::Removed(
    std::vector<Object> items, int index) {
  return {NotifyCollectionChangedAction::Remove, nullptr, Share(std::move(items)), -1, index};
}
NotifyCollectionChangedEventArgs NotifyCollectionChangedEventArgs::Replaced(Object newItem,
                                                                            Object oldItem,
                                                                            int index) {
  return {NotifyCollectionChangedAction::Replace, Share({std::move(newItem)}),
          Share({std::move(oldItem)}), index, index};
}
NotifyCollectionChangedEventArgs NotifyCollectionChangedEventArgs::Moved(Object item, int newIndex,
                                                                         int oldIndex) {
  // Only one item moves, so both sides share the same one-element list.
  auto items = Share({std::move(item)});
  return {NotifyCollectionChangedAction::Move, items, items, newIndex, oldIndex};
}
NotifyCollectionChangedEventArgs NotifyCollectionChangedEventArgs::Reset() {
  return {NotifyCollectionChangedAction::Reset, nullptr, nullptr, -1, -1};
}

}  // namespace xf
