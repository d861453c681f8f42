/*
 * Checks how the renderer reaches into the model: members looked up by name, native peers kept per
 * model object, event handlers booked per source, and the context that ties handlers to its own
 * lifetime. By-name calls go through an enumerator that selects an entry of one ordered list; that
 * list is checked entry by entry, then used to run overrides and to read and write properties. The
 * peer and handler tests attach something to a model object, release the object or its keeper, and
 * look at what remains. Which shared_ptr is reset, and when, is therefore part of what those tests
 * check.
 */
#include <gtest/gtest.h>

#include "model/chart/ChartCollections.h"
#include "model/chart/RangeAxisBase.h"
#include "model/control/KrChart.h"
#include "model/series/ChartBehavior.h"
#include "model/series/ChartZoomPanBehavior.h"
#include "platform/forms/TypeRegistry.h"
#include "renderer/core/ChartContext.h"
#include "renderer/core/ModelAccess.h"
#include "tests/support/RecordingPlatformService.h"

namespace Kestrune::KrChart::XForms::iOS {
namespace {

// Every name the renderer looks up must be there, with the shape the renderer calls it with.
TEST(ModelAccess, EveryByNameLookupResolves) {
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(ByNameMembers().empty());
  for (size_t i = 0; i < ByNameMembers().size(); ++i) {
    const ByNameMember& entry = ByNameMembers()[i];
    SCOPED_TRACE(std::string(entry.type) + "." + std::string(entry.member));
    // An entry's enumerator value is also its position, so an entry added to one and not the
    // other, or in a different place, fails here from that index on.
    EXPECT_EQ(static_cast<size_t>(entry.id), i) << "the list is in enumerator order";
    if (entry.isMethod) {
      EXPECT_NE(FindNonPublicMethod(entry.id), nullptr);
    } else {
      const xf::PropertyInfo* property = FindNamedProperty(entry.id);
      // Stops the test on null, because the next two lines dereference the result.
      ASSERT_NE(property, nullptr);
      EXPECT_TRUE(property->CanRead());
      EXPECT_TRUE(property->CanWrite());
    }
  }
}

// Records the protected handlers that get run, in order, as short strings. With fail set,
// OnTouchBegan throws after it has recorded the call, so a failure can be told apart from a call
// that was not made.
class BehaviorProbe : public ChartZoomPanBehavior {
 public:
  std::vector<std::string> calls;
  bool fail = false;

 protected:
  void OnTouchBegan(float x, float y) override {
    // The cast to int drops the decimals to_string would print, so 3.0f and 4.0f are recorded as
    // "began 3,4".
    calls.push_back("began " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    if (fail) throw std::runtime_error("handler failed");
  }
  void OnPinchStarted(float, float, float scale) override {
    calls.push_back("pinch " + std::to_string(int(scale)));
  }
};

TEST(ModelAccess, InvokesOverridesAndStopsTheirFailures) {
  auto probe = std::make_shared<BehaviorProbe>();
  // True means the override ran. The arguments are boxed as floats, the type the handler takes.
  EXPECT_TRUE(InvokeNonPublicMethod(*probe, ByName::OnTouchBegan,
                                    {xf::Object::From(3.0f), xf::Object::From(4.0f)}));
  EXPECT_TRUE(InvokeNonPublicMethod(
      *probe, ByName::OnPinchStarted,
      {xf::Object::From(1.0f), xf::Object::From(2.0f), xf::Object::From(5.0f)}));
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"began 3,4", "pinch 5"}));

  // From here the handler throws; the exception must come back as false and not leave
  // InvokeNonPublicMethod.
  probe->fail = true;
  EXPECT_FALSE(InvokeNonPublicMethod(*probe, ByName::OnTouchBegan,
                                     {xf::Object::From(0.0f), xf::Object::From(0.0f)}));
  // Wrong argument count, or a target of another class: not run, nothing raised.
  EXPECT_FALSE(InvokeNonPublicMethod(*probe, ByName::OnTouchBegan, {}));
  auto plain = std::make_shared<ChartSelectionBehavior>();
  EXPECT_FALSE(InvokeNonPublicMethod(
      *plain, ByName::OnPinchStarted,
      {xf::Object::From(1.0f), xf::Object::From(2.0f), xf::Object::From(5.0f)}));
  auto axis = std::make_shared<NumericalAxis>();
  EXPECT_FALSE(InvokeNonPublicMethod(*axis, ByName::OnTouchBegan,
                                     {xf::Object::From(0.0f), xf::Object::From(0.0f)}));
}

TEST(ModelAccess, SetsSelectionPayloadByName) {
  auto args = std::make_shared<ChartSelectionChangingEventArgs>();
  auto series = std::make_shared<NumericalAxis>();  // any object will do as the series slot
  SetPropertyByName(*args, ByName::SelectedDataPointIndex, xf::Object::From(7));
  SetPropertyByName(*args, ByName::PreviousSelectedIndex, xf::Object::From(2));
  SetPropertyByName(*args, ByName::SelectedSeries, xf::Object(series));
  EXPECT_EQ(args->SelectedDataPointIndex(), 7);
  EXPECT_EQ(args->PreviousSelectedIndex(), 2);
  EXPECT_EQ(args->SelectedSeries().Get(), series.get());
  EXPECT_EQ(GetPropertyByName(*args, ByName::SelectedDataPointIndex).As<int>(), 7);
  // A target of another class changes nothing; a setter's own failure reaches the caller.
  auto axis = std::make_shared<NumericalAxis>();
  EXPECT_NO_THROW(SetPropertyByName(*axis, ByName::SelectedDataPointIndex, xf::Object::From(1)));
  // A boxed 1.5 does not convert to the int property. Unlike a failing handler in
  // InvokeNonPublicMethod, this failure is not swallowed.
  EXPECT_THROW(SetPropertyByName(*args, ByName::SelectedDataPointIndex, xf::Object::From(1.5)),
               xf::InvalidCastException);
}

TEST(ModelAccess, PendingChangesAreASnapshotWithoutTheSeed) {
  auto axis = std::make_shared<NumericalAxis>();
  axis->SetIsInversed(true);
  axis->SetMaximumLabels(5);
  auto names = GetPendingChanges(axis.get());
  // Must be an ASSERT: with fewer than two names, size() - 2 would wrap round as an unsigned
  // value. The list is read from its end, so names recorded earlier than the two setters do no
  // harm.
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[names.size() - 2], "IsInversed");
  EXPECT_EQ(names.back(), "MaximumLabels");
  for (const auto& name : names)
    EXPECT_NE(name, PendingChangesMarker);
  // Null, and an object with no pending changes to report, both give an empty list.
  EXPECT_TRUE(GetPendingChanges(nullptr).empty());
  auto args = std::make_shared<ChartSelectionEventArgs>();
  EXPECT_TRUE(GetPendingChanges(args.get()).empty());
}

TEST(PeerStore, DefaultStoreIsTheModelsSlotAndPrivateStoreLeavesItAlone) {
  auto axis = std::make_shared<NumericalAxis>();
  auto collection = std::make_shared<NumericalStripLineCollection>();
  auto peer = std::make_shared<NumericalAxis>();  // any RefObject serves as a peer here
  PeerStore& store = PeerStore::Default();
  // The default store keeps no copy apart from the model: what is set here is read back through
  // the object's own NativePeer below.
  store.Set(axis.get(), xf::Object(peer));
  store.Set(collection.get(), xf::Object(peer));
  EXPECT_EQ(axis->NativePeer().Get(), peer.get());
  EXPECT_EQ(collection->NativePeer().Get(), peer.get());
  EXPECT_EQ(store.GetAs<NumericalAxis>(axis.get()), peer);
  EXPECT_EQ(store.GetAs<KrChart>(axis.get()), nullptr) << "a peer of another class is none";

  PrivatePeerStore mine;
  auto other = std::make_shared<NumericalAxis>();
  mine.Set(axis.get(), xf::Object(other));
  EXPECT_EQ(mine.Get(axis.get()).Get(), other.get());
  EXPECT_EQ(axis->NativePeer().Get(), peer.get()) << "the model's own peer is untouched";

  // An entry of an object that has gone reads as null.
  auto gone = std::make_shared<NumericalAxis>();
  // The address is kept as a lookup key only. Once gone is reset it points to a destroyed object,
  // so it must not be dereferenced, by the test or by the store.
  const xf::RefObject* address = gone.get();
  mine.Set(gone.get(), xf::Object(other));
  gone.reset();
  EXPECT_TRUE(mine.Get(address).IsNull());
}

TEST(HandlerBook, OneHandlerPerSourceEventAndMethodAndAllComeOff) {
  auto axis = std::make_shared<NumericalAxis>();
  auto legend = std::make_shared<ChartLegend>();
  int calls = 0;
  {
    // The inner block ends the book's life before the axis's, so the check after it sees what the
    // book's destructor left behind. The counter is declared outside because the handlers hold a
    // reference to it.
    HandlerBook book;
    auto count = [&](xf::RefObject&, const xf::PropertyChangedEventArgs&) { ++calls; };
    EXPECT_TRUE(book.Add(*axis, axis->PropertyChanged(), "A", count));
    // Refused because source, event and method name match an entry already booked. The same name
    // on another source, or another name on this source, is a new entry: three in all, two of them
    // on the axis.
    EXPECT_FALSE(book.Add(*axis, axis->PropertyChanged(), "A", count));
    EXPECT_TRUE(book.Add(*axis, axis->PropertyChanged(), "B", count));
    EXPECT_TRUE(book.Add(*legend, legend->PropertyChanged(), "A", count));
    EXPECT_EQ(book.Count(), 3u);
    EXPECT_EQ(book.CountOn(*axis), 2u);
    // One change reaches both axis handlers, so calls goes from 0 to 2; with "B" removed, the next
    // change adds one and makes it 3.
    axis->SetIsInversed(true);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(book.Remove(*axis, axis->PropertyChanged(), "B"));
    EXPECT_FALSE(book.Remove(*axis, axis->PropertyChanged(), "B"));
    axis->SetIsInversed(false);
    EXPECT_EQ(calls, 3);
    // A source that goes is dropped without being touched.
    legend.reset();
    EXPECT_EQ(book.Count(), 1u);
  }
  EXPECT_FALSE(axis->PropertyChanged().HasHandlers()) << "the book took its handler off";
  axis->SetIsInversed(true);
  EXPECT_EQ(calls, 3);
}

// A chart books a few handlers for each series: adding, finding and removing one costs the same
// however many the book holds, with sources going on the way.
TEST(HandlerBook, EachHandlerCostsTheSameHoweverManyTheBookHolds) {
  constexpr size_t kSources = 4000;
  // The axes are made before any is released, so no later source can take the address of one that
  // has gone and be mistaken for it.
  std::vector<std::shared_ptr<NumericalAxis>> axes;
  for (size_t i = 0; i < kSources; ++i)
    axes.push_back(std::make_shared<NumericalAxis>());
  auto none = [](xf::RefObject&, const xf::PropertyChangedEventArgs&) {};
  HandlerBook book;
  std::vector<std::shared_ptr<NumericalAxis>> kept;
  for (size_t i = 0; i < kSources; ++i) {
    // Moving the pointer out leaves this local as the sole owner, so an axis with an odd index is
    // destroyed at the end of its turn with its handler still booked.
    auto axis = std::move(axes[i]);
    EXPECT_TRUE(book.Add(*axis, axis->PropertyChanged(), "A", none));
    EXPECT_FALSE(book.Add(*axis, axis->PropertyChanged(), "A", none));
    EXPECT_TRUE(book.Contains(*axis, axis->PropertyChanged(), "A"));
    // Every other source goes once it has its handler.
    if (i % 2 == 0) kept.push_back(std::move(axis));
  }
  // Removes the 2000 handlers of the kept axes; the other 2000 entries belong to sources that have
  // gone and must drop out of the count unaided.
  for (const auto& axis : kept)
    EXPECT_TRUE(book.Remove(*axis, axis->PropertyChanged(), "A"));
  EXPECT_EQ(book.Count(), 0u);
  for (const auto& axis : kept)
    EXPECT_FALSE(axis->PropertyChanged().HasHandlers());
  // Four calls on each source and the sweeps of the gone ones: a few entries each, not the
  // book's size (which would be millions here).
  EXPECT_LE(book.EntriesVisited(), 12 * kSources);
}

TEST(ChartContext, BoundHandlersStopWithTheContext) {
  auto chart = std::make_shared<KrChart>();
  auto axis = std::make_shared<NumericalAxis>();
  int calls = 0;
  auto ctx = std::make_shared<ChartContext>(chart);
  // The callback is given the context as an argument, so the lambda has no need to capture ctx.
  // Capturing the pointer by value would keep the context alive and the reset below would not end
  // it.
  ctx->Handlers().Add(
      *axis, axis->PropertyChanged(), "OnAxis",
      ctx->Bind([&](ChartContext& c, xf::RefObject&, const xf::PropertyChangedEventArgs&) {
        EXPECT_EQ(c.Chart(), chart);
        ++calls;
      }));
  axis->SetIsInversed(true);
  EXPECT_EQ(calls, 1);
  ctx.reset();
  axis->SetIsInversed(false);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(axis->PropertyChanged().HasHandlers());
}

}  // namespace
}  // namespace Kestrune::KrChart::XForms::iOS
