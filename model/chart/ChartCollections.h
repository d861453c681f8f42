#pragma once

#include <memory>

#include "platform/forms/BindableObject.h"
#include "platform/forms/Collections.h"

namespace Kestrune::KrChart::XForms {

class ChartSeries;
class TechnicalIndicator;
class ChartBehavior;
class ChartNumericalStripLine;
class ChartDateTimeStripLine;

// An observable collection of model objects that knows its owner (the model object whose
// property holds it, referred to weakly) and carries a slot for the renderer.
template <class T>
class ModelCollection : public xf::ObservableCollection<std::shared_ptr<T>>, public xf::IHeld {
 public:
  xf::RefObject* Owner() const { return ownerLife_.expired() ? nullptr : owner_; }
  const xf::RefObject* Holder() const override { return Owner(); }
  void SetOwner(xf::RefObject* owner) {
    owner_ = owner;
    ownerLife_ = owner ? owner->Lifetime() : std::weak_ptr<void>();
  }
  const xf::Object& NativePeer() const { return nativePeer_; }
  void SetNativePeer(xf::Object peer) { nativePeer_ = std::move(peer); }

 private:
  xf::RefObject* owner_ = nullptr;
  std::weak_ptr<void> ownerLife_;
  xf::Object nativePeer_;
};

// A strip-line collection keeps what every clear removed, for the renderer to take down.
template <class T>
class StripLineCollection : public ModelCollection<T> {
 public:
  using ItemList = xf::ObservableCollection<std::shared_ptr<T>>;
  const std::shared_ptr<ItemList>& ItemsBeforeClear() const { return itemsBeforeClear_; }
  void SetItemsBeforeClear(std::shared_ptr<ItemList> items) {
    itemsBeforeClear_ = std::move(items);
  }

 protected:
  void ClearItems() override {
    this->CheckReentrancy();
    if (itemsBeforeClear_)
      for (const auto& item : this->Items())
        itemsBeforeClear_->Add(item);
    ModelCollection<T>::ClearItems();
  }

 private:
  std::shared_ptr<ItemList> itemsBeforeClear_ = std::make_shared<ItemList>();
};

class ChartSeriesCollection : public ModelCollection<ChartSeries> {};
class TechnicalIndicatorCollection : public ModelCollection<TechnicalIndicator> {};
class ChartBehaviorCollection : public ModelCollection<ChartBehavior> {};
class NumericalStripLineCollection : public StripLineCollection<ChartNumericalStripLine> {};
class DateTimeStripLineCollection : public StripLineCollection<ChartDateTimeStripLine> {};

}  // namespace Kestrune::KrChart::XForms

namespace Kestrune::KrChart::XForms {

// Keeps a mirror in step with one reported change of the collection it mirrors, following the
// reported indexes: an add inserts the first new item at the new index (appends when that is
// out of range), a remove takes out the entry at the old index, a replace does both, a move
// moves; an index outside the mirror changes nothing. A reset leaves the mirror as it is, so
// the renderer can still find what the collection held.
template <class T>
void FollowChange(xf::ObservableCollection<std::shared_ptr<T>>& mirror,
                  const xf::NotifyCollectionChangedEventArgs& change) {
  using Action = xf::NotifyCollectionChangedAction;
  auto first = [](const xf::NotifyCollectionChangedEventArgs::Items& items) {
    return items && !items->empty() ? items->front().template As<std::shared_ptr<T>>() : nullptr;
  };
  auto insert = [&](std::shared_ptr<T> item, int index) {
    if (index >= 0 && index <= mirror.Count()) {
      mirror.Insert(index, std::move(item));
    } else {
      mirror.Add(std::move(item));
    }
  };
  auto removeAt = [&](int index) {
    if (index < 0 || index >= mirror.Count()) return false;
    mirror.RemoveAt(index);
    return true;
  };
  const bool hasNew = change.NewItems() && !change.NewItems()->empty();
  const bool hasOld = change.OldItems() && !change.OldItems()->empty();
  switch (change.Action()) {
    case Action::Add:
      if (hasNew) insert(first(change.NewItems()), change.NewStartingIndex());
      break;
    case Action::Remove:
      if (hasOld) removeAt(change.OldStartingIndex());
      break;
    case Action::Replace:
      if (hasOld && removeAt(change.OldStartingIndex()) && hasNew)
        insert(first(change.NewItems()), change.NewStartingIndex());
      break;
    case Action::Move: {
      const int from = change.OldStartingIndex(), to = change.NewStartingIndex();
      if (from >= 0 && from < mirror.Count() && to >= 0 && to < mirror.Count() && from != to)
        mirror.Move(from, to);
      break;
    }
    case Action::Reset:
      break;
  }
}

}  // namespace Kestrune::KrChart::XForms
