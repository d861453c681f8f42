/*
 * Checks what chart axes record on creation, how they follow their strip lines, and how they deal
 * with events, native peers and disposal. A change to the strip line collection travels to the
 * axis's mirror list and also decides each line's holder and binding context, so most fixture
 * tests edit the collection and then look at the mirror or the lines. Native calls end in
 * recording services, which log them by name. The expected logs and child lists are compared
 * whole, so the order of entries matters as much as their presence.
 */
#include "model/chart/ChartAxis.h"

#include <gtest/gtest.h>

#include "model/chart/RangeAxisBase.h"
#include "tests/support/RecordingPlatformService.h"

namespace {

using namespace Kestrune::KrChart::XForms;
using kr_test::Recorded;
using Names = std::vector<std::string>;

// Every axis kind tested below starts with these entries in this order; the kinds differ only in
// what follows them.
const Names kAxisChildren = {"<marker>",           "LabelStyle",     "AxisLineStyle",
                             "MajorGridLineStyle", "MajorTickStyle", "Title",
                             "TrackballLabelStyle"};

// Takes the list by value, so the shared constant stays unchanged while the copy grows.
Names Plus(Names names, std::initializer_list<const char*> more) {
  names.insert(names.end(), more.begin(), more.end());
  return names;
}

TEST(ChartAxisTest, NewAxesRecordTheirChildrenAndStripLines) {
  EXPECT_EQ(Recorded(std::make_shared<ChartAxis>()->PendingChanges()), kAxisChildren);
  EXPECT_EQ(Recorded(std::make_shared<NumericalAxis>()->PendingChanges()),
            Plus(kAxisChildren, {"MinorTickStyle", "MinorGridLineStyle", "StripLines"}));
  EXPECT_EQ(Recorded(std::make_shared<LogarithmicAxis>()->PendingChanges()),
            Plus(kAxisChildren, {"MinorTickStyle", "MinorGridLineStyle", "StripLines"}));
  EXPECT_EQ(Recorded(std::make_shared<DateTimeAxis>()->PendingChanges()),
            Plus(kAxisChildren, {"MinorTickStyle", "MinorGridLineStyle", "StripLines"}));
  // A category axis has strip lines but no minor tick or grid line styles.
  EXPECT_EQ(Recorded(std::make_shared<CategoryAxis>()->PendingChanges()),
            Plus(kAxisChildren, {"StripLines"}));

  auto axis = std::make_shared<NumericalAxis>();
  EXPECT_EQ(axis->ZoomFactor(), 1);
  EXPECT_EQ(axis->ZoomPosition(), 0);
  EXPECT_EQ(axis->MaximumLabels(), 3);
  EXPECT_EQ(axis->LabelsIntersectAction(), LabelsIntersectAction::Hide);
  EXPECT_FALSE(axis->Minimum().has_value());
  EXPECT_EQ(axis->StripLinesMirror()->Count(), 0);
  EXPECT_EQ(axis->StripLines()->Owner(), axis.get());
  EXPECT_EQ(std::make_shared<LogarithmicAxis>()->LogarithmicBase(), 10.0);
  EXPECT_TRUE(axis->NativePeer().IsNull());
}

// The fixture owns the four lines for the whole test, so raw pointers to them stay valid after
// they leave the collection.
class StripLineMirrorTest : public ::testing::Test {
 protected:
  std::shared_ptr<NumericalAxis> axis = std::make_shared<NumericalAxis>();
  std::shared_ptr<ChartNumericalStripLine> a = std::make_shared<ChartNumericalStripLine>(),
                                           b = std::make_shared<ChartNumericalStripLine>(),
                                           c = std::make_shared<ChartNumericalStripLine>(),
                                           d = std::make_shared<ChartNumericalStripLine>();
  // Returns addresses so that comparisons go by identity; the lines are otherwise alike, and one
  // line may appear twice.
  std::vector<ChartStripLine*> Mirror() const {
    std::vector<ChartStripLine*> items;
    for (const auto& s : axis->StripLinesMirror()->Items())
      items.push_back(s.get());
    return items;
  }
  void Fill() {
    for (const auto& s : {a, b, c})
      axis->StripLines()->Add(s);
  }
};

TEST_F(StripLineMirrorTest, FollowsAddsRemovesReplacesAndMoves) {
  Fill();
  EXPECT_EQ(Mirror(), (std::vector<ChartStripLine*>{a.get(), b.get(), c.get()}));
  axis->StripLines()->Insert(1, d);
  EXPECT_EQ(Mirror(), (std::vector<ChartStripLine*>{a.get(), d.get(), b.get(), c.get()}));
  // Puts a second entry for the same line in the list, so the later steps show that moves and
  // removals go by position.
  axis->StripLines()->Set(2, a);
  EXPECT_EQ(Mirror(), (std::vector<ChartStripLine*>{a.get(), d.get(), a.get(), c.get()}));
  // The target index counts after the entry is taken out: {a, d, a, c} becomes {d, a, c}, and then
  // a goes in at 3, the end.
  axis->StripLines()->Move(0, 3);
  EXPECT_EQ(Mirror(), (std::vector<ChartStripLine*>{d.get(), a.get(), c.get(), a.get()}));
  // Removes the a at index 1 and must leave the other a at the end.
  axis->StripLines()->RemoveAt(1);
  EXPECT_EQ(Mirror(), (std::vector<ChartStripLine*>{d.get(), c.get(), a.get()}));
}

TEST_F(StripLineMirrorTest, AClearIsKeptAndLaterChangesHitTheRightEntries) {
  Fill();
  axis->StripLines()->Clear();
  EXPECT_EQ(Mirror().size(), 3u);  // a reset is not mirrored
  EXPECT_EQ(axis->StripLines()->ItemsBeforeClear()->Count(), 3);
  // From here the collection and the mirror have different lengths, so index 0 of the collection
  // no longer means the mirror's a. The removal still has to take out d and keep the three older
  // entries in order.
  axis->StripLines()->Add(d);
  axis->StripLines()->RemoveAt(0);  // removes d, not a
  EXPECT_EQ(Mirror(), (std::vector<ChartStripLine*>{a.get(), b.get(), c.get()}));

  // A change whose index lies outside the mirror changes nothing.
  FollowChange(*axis->StripLinesMirror(),
               xf::NotifyCollectionChangedEventArgs::Removed({xf::Object(a)}, 7));
  FollowChange(*axis->StripLinesMirror(),
               xf::NotifyCollectionChangedEventArgs::Replaced(xf::Object(d), xf::Object(a), 9));
  FollowChange(*axis->StripLinesMirror(),
               xf::NotifyCollectionChangedEventArgs::Added({xf::Object(d)}, 12));  // appended
  EXPECT_EQ(Mirror(), (std::vector<ChartStripLine*>{a.get(), b.get(), c.get(), d.get()}));
}

// The first clear finds nothing but still raises a reset. The second adds a, b and c to the kept
// items and the third adds d and a, which gives five entries with a duplicate and d at index 3.
TEST_F(StripLineMirrorTest, ClearingAccumulatesEveryClearWithOneReset) {
  auto lines = axis->StripLines();
  int resets = 0;
  lines->CollectionChanged().Add(
      [&](xf::RefObject&, const xf::NotifyCollectionChangedEventArgs& e) {
        resets += e.Action() == xf::NotifyCollectionChangedAction::Reset;
      });
  lines->Clear();
  EXPECT_EQ(lines->ItemsBeforeClear()->Count(), 0);
  Fill();
  lines->Clear();
  lines->Add(d);
  lines->Add(a);
  lines->Clear();
  EXPECT_EQ(resets, 3);
  ASSERT_EQ(lines->ItemsBeforeClear()->Count(), 5);
  EXPECT_EQ(lines->ItemsBeforeClear()->At(0), a);
  EXPECT_EQ(lines->ItemsBeforeClear()->At(3), d);
}

TEST_F(StripLineMirrorTest, ANewCollectionReplacesTheMirrorAndTheOldOneIsLetGo) {
  Fill();
  auto old = axis->StripLines();
  auto replacement = std::make_shared<NumericalStripLineCollection>();
  replacement->Add(d);
  axis->SetStripLines(replacement);
  EXPECT_EQ(Mirror(), (std::vector<ChartStripLine*>{d.get()}));
  // The mirror must have stopped listening to the old collection, or this line would show up as a
  // second entry.
  old->Add(std::make_shared<ChartNumericalStripLine>());
  EXPECT_EQ(Mirror().size(), 1u);
  // The replaced collection still names the axis as its owner, although its changes no longer
  // reach the mirror.
  EXPECT_EQ(old->Owner(), axis.get());
  // Setting no collection leaves the mirror as it was, still holding d.
  axis->SetStripLines(nullptr);
  EXPECT_EQ(Mirror().size(), 1u);
  axis->Dispose();  // tolerates the missing collection
}

TEST_F(StripLineMirrorTest, BindingContextsReachStripLinesAsEachAxisKindPassesThem) {
  const auto ctx = xf::Object::From(std::string("axis"));
  auto own = xf::Object::From(std::string("own"));
  b->SetBindingContext(own);
  axis->SetBindingContext(ctx);
  // A line without a context takes the axis's when it is added, while b keeps the one it was given
  // earlier. That protection holds only for adding: a later context set on the axis overwrites b's
  // own.
  axis->StripLines()->Add(a);
  axis->StripLines()->Add(b);
  EXPECT_EQ(a->BindingContext().ToString(), "axis");
  EXPECT_EQ(b->BindingContext().ToString(), "own");
  axis->SetBindingContext(xf::Object::From(std::string("next")));
  EXPECT_EQ(b->BindingContext().ToString(), "next");  // a numerical axis passes it at once
  // A range axis passes it to its minor styles too.
  EXPECT_EQ(axis->MinorTickStyle()->BindingContext().ToString(), "next");
  EXPECT_EQ(axis->MinorGridLineStyle()->BindingContext().ToString(), "next");

  auto category = std::make_shared<CategoryAxis>();
  category->StripLines()->Add(c);
  category->SetBindingContext(ctx);
  EXPECT_TRUE(c->BindingContext().IsNull());  // not at once
  // Adding any line makes a category axis hand its context to the lines already there, so c gets
  // it through the arrival of d.
  category->StripLines()->Add(d);
  EXPECT_EQ(c->BindingContext().ToString(), "axis");
}

// The collection goes from {a, b, c} to {a, a, c}, then {a, c, a} after the move, {c, a} after the
// first removal and {c} after the second. The holder of a may be cleared only at that last step,
// when no entry for it is left.
TEST_F(StripLineMirrorTest, ALineIsLetGoOnlyWhenItsLastEntryLeaves) {
  Fill();
  axis->StripLines()->Set(1, a);  // b leaves, a is in twice
  EXPECT_EQ(b->Holder(), nullptr);
  EXPECT_EQ(a->Holder(), axis.get());
  axis->StripLines()->Move(0, 2);
  axis->StripLines()->Set(0, a);  // replaced by itself
  EXPECT_EQ(a->Holder(), axis.get());
  axis->StripLines()->RemoveAt(0);
  EXPECT_EQ(a->Holder(), axis.get());  // still at the end
  EXPECT_EQ(c->Holder(), axis.get());
  axis->StripLines()->RemoveAt(1);
  EXPECT_EQ(a->Holder(), nullptr);
  // Starts again with the same line added twice in a row; removing one entry must leave the other
  // held.
  axis->StripLines()->Clear();
  axis->StripLines()->Add(a);
  axis->StripLines()->Add(a);
  axis->StripLines()->RemoveAt(0);
  EXPECT_EQ(a->Holder(), axis.get());
}

// Counts how often anything asks the line for its holder, which every visit of the axis to a
// line of its collection does.
class CountedStripLine : public ChartNumericalStripLine {
 public:
  // The counter is kept by reference and must outlive the line.
  explicit CountedStripLine(long& asked) : asked_(asked) {}
  const xf::RefObject* Holder() const override {
    ++asked_;
    return ChartNumericalStripLine::Holder();
  }

 private:
  long& asked_;
};

// Each change touches the lines it names, not every line of the collection, so adding lines one
// by one stays linear (visiting them all made 10,000 lines take a fifth of a second).
TEST(StripLineScalingTest, AddingLinesOneByOneTouchesEachLineABoundedNumberOfTimes) {
  auto asked = [](int count) {
    // Declared before the axis and the lines so that it is destroyed after them, since they may
    // still count into it.
    long total = 0;
    auto axis = std::make_shared<NumericalAxis>();
    axis->SetBindingContext(xf::Object::From(std::string("axis")));
    std::vector<std::shared_ptr<CountedStripLine>> lines;
    for (int i = 0; i < count; ++i)
      lines.push_back(std::make_shared<CountedStripLine>(total));
    // Drops whatever was counted while the lines were built, so only the adds are measured.
    total = 0;
    for (const auto& line : lines)
      axis->StripLines()->Add(line);
    // Shows that the adds really passed the context on, so a low count cannot come from work left
    // undone.
    EXPECT_EQ(lines.back()->BindingContext().ToString(), "axis");
    return total;
  };
  // A few questions per line, however many lines came before it.
  EXPECT_LE(asked(500), 4 * 500);
  // Asking every line present at each add would take about 2000 * 2001 / 2 = 2,001,000 questions,
  // far over the limit of 8000.
  EXPECT_LE(asked(2000), 4 * 2000);
}

TEST(ChartAxisEventsTest, HandlersSeeTheAxisAndMayChangeThePayload) {
  auto axis = std::make_shared<NumericalAxis>();
  // Raising without a handler attached must simply pass.
  axis->RaiseLabelCreated(std::make_shared<ChartAxisLabel>(xf::Object::From("1"), 1));
  axis->LabelCreated.Add([&](xf::RefObject& sender, ChartAxisLabel& label) {
    // The handler gets the raiser's own label object, so the content it sets is what the raiser
    // reads afterwards.
    EXPECT_EQ(&sender, axis.get());
    label.SetContent(xf::Object::From(2.5));
  });
  auto label = std::make_shared<ChartAxisLabel>(xf::Object::From("1"), 1);
  axis->RaiseLabelCreated(label);
  EXPECT_EQ(label->Content().ToString(), "2.5");
  axis->RaiseLabelCreated(nullptr);  // nothing to hand over: nothing happens

  // The renderer reaches the raise method by name.
  const xf::Type* type = xf::TypeRegistry::TypeOf(*axis);
  // The second argument widens the lookup to non-public methods; without it the same name finds
  // nothing.
  const xf::MethodInfo* raise = type->GetMethod("RaiseLabelCreated", true);
  ASSERT_NE(raise, nullptr);
  EXPECT_EQ(type->GetMethod("RaiseLabelCreated"), nullptr);  // not public
  auto byName = std::make_shared<ChartAxisLabel>(xf::Object::From("1"), 1);
  // The handler added above is still attached, so a call by name ends in the same 2.5 as a direct
  // one.
  raise->Invoker(axis.get(), {xf::Object(byName)});
  EXPECT_EQ(byName->Content().ToString(), "2.5");
}

TEST(ChartAxisEventsTest, NativeHooksOnlyOffIos) {
  kr_test::RecordingServices services;
  auto axis = std::make_shared<DateTimeAxis>();
  axis->ActualRangeChanged.Add([](xf::RefObject&, ChartAxisRangeEventArgs&) {});
  axis->SetNativePeer(xf::Object::From(std::string("peer")));
  axis->LabelCreated.Add([](xf::RefObject&, ChartAxisLabel&) {});
  EXPECT_TRUE(services.hooks->calls.empty());  // iOS

  SetPlatformId(xf::Device::Windows);
  auto windows = std::make_shared<NumericalAxis>();
  // The scrolling delta and the range handler each ask for the hook on their own, so setting the
  // peer later yields two identical calls.
  windows->SetAutoScrollingDelta(5.0);
  auto key = windows->ActualRangeChanged.Add([](xf::RefObject&, ChartAxisRangeEventArgs&) {});
  EXPECT_TRUE(services.hooks->calls.empty());  // no peer yet
  windows->SetNativePeer(xf::Object::From(std::string("peer")));
  EXPECT_EQ(services.hooks->calls,
            (Names{"HookAxisActualRangeChanged", "HookAxisActualRangeChanged"}));
  // Each reason is withdrawn separately and adds its own unhook call, which makes two hooks plus
  // two unhooks, four in all.
  windows->SetAutoScrollingDelta(std::nullopt);
  windows->ActualRangeChanged.Remove(key);
  EXPECT_EQ(services.hooks->calls.size(), 4u);
  EXPECT_EQ(services.hooks->calls[3], "UnhookAxisActualRangeChanged");
  // Both hooks are already gone, so dropping the peer records nothing more.
  windows->SetNativePeer(xf::Object());
  EXPECT_EQ(services.hooks->calls.size(), 4u);
}

TEST(ChartAxisEventsTest, ConversionsGoThroughThePlatformServiceWithThePeer) {
  kr_test::RecordingServices services;
  auto axis = std::make_shared<DateTimeAxis>();
  // Without a peer this answers Auto without asking the service: the log below has three interval
  // calls, all made with the native peer. ValueToPoint differs, as it goes through even with a
  // null peer.
  EXPECT_EQ(axis->GetActualIntervalType(), DateTimeIntervalType::Auto);
  EXPECT_EQ(axis->ValueToPoint(1.5), 42);  // detached: the missing peer is passed on
  axis->SetNativePeer(xf::Object::From(std::string("native")));
  EXPECT_EQ(axis->PointToValue(3, 4), 42);
  EXPECT_EQ(axis->ValueToCoefficient(0.25), 42);
  EXPECT_EQ(axis->CoefficientToValue(0.5), 42);
  services.platform->intAnswer = 7;
  EXPECT_EQ(axis->GetActualIntervalType(), DateTimeIntervalType::Milliseconds);
  services.platform->intAnswer = 6;
  EXPECT_EQ(axis->GetActualIntervalType(), DateTimeIntervalType::Years);
  // A number that matches no interval type falls back to Auto.
  services.platform->intAnswer = 99;
  EXPECT_EQ(axis->GetActualIntervalType(), DateTimeIntervalType::Auto);
  EXPECT_EQ(services.platform->calls,
            (Names{"AxisValueToPoint(null,1.5)", "AxisPointToValue(native,3,4)",
                   "AxisValueToCoefficient(native,0.25)", "AxisCoefficientToValue(native,0.5)",
                   "GetActualIntervalType(native)", "GetActualIntervalType(native)",
                   "GetActualIntervalType(native)"}));
}

TEST(ChartAxisEventsTest, WithoutARegisteredServiceTheCallFailsClearly) {
  auto axis = std::make_shared<NumericalAxis>();
  // Passes only while no platform service is registered, so services set up by other tests must
  // not linger.
  EXPECT_THROW(axis->ValueToPoint(1), xf::InvalidOperationException);
}

TEST(ChartAxisDisposeTest, ReleasesStripLinesStylesAndPeerSkippingMissingChildren) {
  std::vector<std::string> log;
  auto axis = std::make_shared<NumericalAxis>();
  auto strip = std::make_shared<ChartNumericalStripLine>();
  strip->SetNativePeer(std::make_shared<kr_test::DisposablePeer>("strip", &log));
  axis->StripLines()->Add(strip);
  // Leaves a gap among the children that Dispose has to step over.
  axis->SetTitle(nullptr);
  axis->LabelStyle()->SetNativePeer(std::make_shared<kr_test::DisposablePeer>("label", &log));
  axis->MinorTickStyle()->SetNativePeer(std::make_shared<kr_test::DisposablePeer>("minor", &log));
  axis->SetNativePeer(std::make_shared<kr_test::DisposablePeer>("axis", &log));
  axis->Dispose();
  // A second call must release nothing again; the log holds each peer once.
  axis->Dispose();
  // Strip lines go first, then the minor style, then the label style, and the axis's own peer
  // last.
  EXPECT_EQ(log, (Names{"strip", "minor", "label", "axis"}));
  EXPECT_TRUE(axis->NativePeer().IsNull());
}

TEST(ChartAxisLabelStyleTest, IsNumericAxisIsANonPublicSlotReachableByName) {
  auto axis = std::make_shared<NumericalAxis>();
  auto style = axis->LabelStyle();
  const xf::Type* type = xf::TypeRegistry::TypeOf(*style);
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->GetProperty("IsNumericAxis"), nullptr);
  const xf::PropertyInfo* slot = type->GetProperty("IsNumericAxis", true);
  ASSERT_NE(slot, nullptr);
  // Writing through the slot changes the value but queues no change, so the pending list checked
  // below still holds only its two initial entries.
  slot->Setter(style.get(), xf::Object::From(true));
  EXPECT_TRUE(style->IsNumericAxis());
  EXPECT_EQ(Recorded(style->PendingChanges()), (Names{"<marker>", "Margin"}));
  // The renderer finds PendingChanges the same way, on every model class.
  const xf::PropertyInfo* pending =
      xf::TypeRegistry::TypeOf(*axis)->GetProperty("PendingChanges", true);
  ASSERT_NE(pending, nullptr);
  // Compares addresses: the getter must hand out the axis's own list, not a copy.
  EXPECT_EQ(pending->Getter(axis.get()).Get(), axis->PendingChanges().get());
}

}  // namespace
