/*
 * Checks which change records an observable collection sends, which interfaces it shows to a
 * caller holding only the base type, and what happens when a handler changes it. The fixture
 * subscribes a recorder before each test, so a handler that a test adds is the second one.
 */
#include "platform/forms/Collections.h"

#include <gtest/gtest.h>

namespace {

using Action = xf::NotifyCollectionChangedAction;

class Item : public xf::RefObject {};

struct Record {
  Action action;
  int newIndex, oldIndex;
  size_t newCount, oldCount;  // SIZE_MAX: no list
  friend bool operator==(const Record&, const Record&) = default;
};

class CollectionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    collection->CollectionChanged().Add(
        [this](xf::RefObject&, const xf::NotifyCollectionChangedEventArgs& e) {
          // A null list becomes SIZE_MAX, which keeps a missing list apart from an empty one,
          // whose count is 0.
          auto count = [](const auto& items) { return items ? items->size() : SIZE_MAX; };
          records.push_back({e.Action(), e.NewStartingIndex(), e.OldStartingIndex(),
                             count(e.NewItems()), count(e.OldItems())});
        });
  }
  std::shared_ptr<xf::ObservableCollection<std::shared_ptr<Item>>> collection =
      std::make_shared<xf::ObservableCollection<std::shared_ptr<Item>>>();
  std::vector<Record> records;
};

TEST_F(CollectionsTest, ChangeRecordsHaveTheHostsIndexesAndLists) {
  auto a = std::make_shared<Item>(), b = std::make_shared<Item>(), c = std::make_shared<Item>();
  collection->Add(a);
  collection->Add(b);
  collection->Insert(0, c);  // c a b
  collection->RemoveAt(1);   // c b
  collection->Set(1, a);     // c a
  collection->Move(0, 1);    // a c
  collection->Clear();
  // An index that does not apply is -1. RemoveAt(1) on c a b took a, so its record has old index 1
  // and an old list of one item; Move(0, 1) gives new index 1 and old index 0.
  EXPECT_EQ(records, (std::vector<Record>{{Action::Add, 0, -1, 1, SIZE_MAX},
                                          {Action::Add, 1, -1, 1, SIZE_MAX},
                                          {Action::Add, 0, -1, 1, SIZE_MAX},
                                          {Action::Remove, -1, 1, SIZE_MAX, 1},
                                          {Action::Replace, 1, 1, 1, 1},
                                          {Action::Move, 1, 0, 1, 1},
                                          {Action::Reset, -1, -1, SIZE_MAX, SIZE_MAX}}));
}

TEST_F(CollectionsTest, ListCapabilitiesAndIdentityInIndexOf) {
  auto a = std::make_shared<Item>();
  collection->Add(a);
  xf::RefObject* asObject = collection.get();
  auto* list = dynamic_cast<xf::IList*>(asObject);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->IndexOf(xf::Object(a)), 0);
  EXPECT_EQ(list->IndexOf(xf::Object(std::make_shared<Item>())), -1);
  EXPECT_NE(dynamic_cast<xf::INotifyCollectionChanged*>(asObject), nullptr);
  EXPECT_NE((dynamic_cast<xf::IListOf<std::shared_ptr<Item>>*>(asObject)), nullptr);
  // The typed interface matches the element type, so a caller can probe by cast for the items it
  // expects.
  EXPECT_EQ((dynamic_cast<xf::IListOf<int>*>(asObject)), nullptr);
  EXPECT_THROW(collection->RemoveAt(5), std::out_of_range);
}

TEST_F(CollectionsTest, ChangingFromInsideAHandler) {
  // With one listener the change goes through, as with the host's collection.
  collection->CollectionChanged().Add(
      [this](xf::RefObject&, const xf::NotifyCollectionChangedEventArgs& e) {
        if (e.Action() == Action::Add && collection->Count() == 1)
          collection->Add(std::make_shared<Item>());
      });
  // Two listeners now: the nested change is refused with a clear error.
  EXPECT_THROW(collection->Add(std::make_shared<Item>()), xf::InvalidOperationException);
  // The outer item was stored before the handlers ran, and the exception does not undo it; the
  // refused item is not counted.
  EXPECT_EQ(collection->Count(), 1);
}

}  // namespace
