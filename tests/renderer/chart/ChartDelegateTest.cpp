// The chart delegate: each engine callback by gesture state, vetoes copied back into the
// engine's records, zoom state written into the model axes, handlers added late, handlers that
// throw, and the axis range and label callbacks.
#include "renderer/chart/ChartDelegate.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/axes/KRAxis.h"
#include "engine/behaviors/KREventRecords.h"
#include "engine/series/KRSeries.h"
#include "model/series/ChartBehavior.h"
#include "tests/renderer/chart/EventTestSupport.h"

namespace kr_events_test {
namespace {

using model::ChartPanEventArgs;
using model::ChartZoomDeltaEventArgs;
using model::ChartZoomStartEventArgs;

// Each test calls `f.delegate` directly with engine records it has built itself, so no real
// gesture runs. The results are then read back from three places: the record that was passed in,
// the model axes or series, and what the handlers stored in the captured locals or in `log`.
class ChartDelegateTest : public ::testing::Test {
 protected:
  // Unwraps the proxy axis: zoom and pan records hold the engine's own axis object, while the
  // label and range callbacks take the proxy `f.engineX` itself.
  std::shared_ptr<kr::KRAxis> EngineX() { return EventChart::EngineOf<kr::KRAxis>(*f.engineX); }

  // Builds a zoom record for the horizontal axis and returns its proxy, so that a test can deliver
  // it and then read `Cancel()` from the same object. The state is a plain int cast to the
  // engine's enum: the tests use 0 for the begin, 1 for a later step, and 2 and 3 for states in
  // which the "will" callbacks raise nothing.
  std::shared_ptr<proxy::KRChartZoomingInfo> Zooming(int state, float factor, float position) {
    auto r = std::make_shared<kr::KRChartZoomingInfo>();
    r->setState(static_cast<kr::KRChartEventState>(state));
    r->setAxis(EngineX());
    r->setCurrentZoomFactor(factor);
    r->setCurrentZoomPosition(position);
    // The previous factor is fixed at 1, which is why each "changing" entry in the log reads
    // 1.000000 whatever factor was passed.
    r->setPreviousZoomFactor(1);
    records.push_back(r);
    return proxy::detail::Wrap<proxy::KRChartZoomingInfo>(r);
  }

  EventChart f;
  // Keeps a reference to the records pushed here until the fixture goes away. Members are
  // destroyed in reverse order, so these records are released before `f` and its chart.
  std::vector<std::shared_ptr<plat::ns::Object>> records;
  std::vector<std::string> log;
};

TEST_F(ChartDelegateTest, WillZoomRaisesByStateAndAStartVetoHoldsForTheGesture) {
  // The handlers capture both flags by reference, so flipping one between two calls changes the
  // next answer without adding a handler again.
  bool vetoStart = false, vetoChange = false;
  f.chart->ZoomStarting.Add([&](xf::RefObject& sender, ChartZoomStartEventArgs& a) {
    EXPECT_EQ(&sender, f.chart.get());
    EXPECT_EQ(a.Axis.Get(), f.xAxis.get());
    log.push_back("starting " + std::to_string(a.CurrentZoomFactor));
    a.Cancel = vetoStart;
  });
  f.chart->ZoomChanging.Add([&](xf::RefObject&, ChartZoomDeltaEventArgs& a) {
    log.push_back("changing " + std::to_string(a.PreviousZoomFactor));
    a.Cancel = vetoChange;
  });

  // States 2 and 3 must neither raise an event nor set the veto; the empty log below proves the
  // first part.
  for (int state : {2, 3}) {
    auto r = Zooming(state, 0.5f, 0);
    f.delegate->ChartWillZoom(f.native, r);
    EXPECT_FALSE(r->Cancel());
  }
  EXPECT_TRUE(log.empty());

  auto begin = Zooming(0, 0.5f, 0);
  f.delegate->ChartWillZoom(f.native, begin);
  auto step = Zooming(1, 0.4f, 0);
  // Set only after the begin has been delivered, so the veto falls on `step` alone and `begin`
  // stays uncancelled.
  vetoChange = true;
  f.delegate->ChartWillZoom(f.native, step);
  // Two calls give three entries: the begin raises ZoomStarting and then ZoomChanging, the step
  // only ZoomChanging. `std::to_string` prints six decimals, so 0.5f becomes "0.500000".
  EXPECT_EQ(log, (std::vector<std::string>{"starting 0.500000", "changing 1.000000",
                                           "changing 1.000000"}));
  EXPECT_FALSE(begin->Cancel());
  EXPECT_TRUE(step->Cancel());

  // A start veto: no ZoomChanging for the rest of the gesture, every step cancelled.
  log.clear();
  vetoStart = true;
  vetoChange = false;
  auto vetoed = Zooming(0, 0.5f, 0);
  f.delegate->ChartWillZoom(f.native, vetoed);
  // `vetoChange` is false by now, so a cancelled `later` can only come from the start veto that
  // the delegate remembered.
  auto later = Zooming(1, 0.4f, 0);
  f.delegate->ChartWillZoom(f.native, later);
  EXPECT_TRUE(vetoed->Cancel());
  EXPECT_TRUE(later->Cancel());
  EXPECT_TRUE(f.delegate->ZoomStartCancelled());
  EXPECT_EQ(log, std::vector<std::string>{"starting 0.500000"});

  // The next gesture starts afresh.
  vetoStart = false;
  // A new record in state 0 has to clear the remembered veto; if the flag survived, this zoom
  // would be cancelled although the handler now allows it.
  auto next = Zooming(0, 0.5f, 0);
  f.delegate->ChartWillZoom(f.native, next);
  EXPECT_FALSE(next->Cancel());
  EXPECT_FALSE(f.delegate->ZoomStartCancelled());
}

TEST_F(ChartDelegateTest, WillPanRaisesForBeganAndChangingAndMovesTheModelAxisUnlessVetoed) {
  bool veto = false;
  int raised = 0;
  // The checks inside the handler run for both pans that raise it, the allowed one and the vetoed
  // one.
  f.chart->PanStarting.Add([&](xf::RefObject&, ChartPanEventArgs& a) {
    ++raised;
    EXPECT_EQ(a.Axis.Get(), f.xAxis.get());
    EXPECT_FLOAT_EQ(a.ZoomPosition, 0.25f);
    a.Cancel = veto;
  });
  // Delivers one pan in the given state and hands back the proxy, so the caller can check the veto
  // in the same expression. The record always asks for position 0.25, a value that float and
  // double both hold exactly.
  auto pan = [&](int state) {
    auto r = std::make_shared<kr::KRChartPanningInfo>();
    r->setState(static_cast<kr::KRChartEventState>(state));
    r->setAxis(EngineX());
    r->setCurrentZoomPosition(0.25f);
    records.push_back(r);
    auto p = proxy::detail::Wrap<proxy::KRChartPanningInfo>(r);
    f.delegate->ChartWillPan(f.native, p);
    return p;
  };
  // These states must leave the counter and the model axis at 0, although the records carry
  // position 0.25.
  pan(2);
  pan(3);
  EXPECT_EQ(raised, 0);
  EXPECT_DOUBLE_EQ(f.xAxis->ZoomPosition(), 0);
  EXPECT_FALSE(pan(0)->Cancel());
  EXPECT_DOUBLE_EQ(f.xAxis->ZoomPosition(), 0.25);
  // Puts the axis back to 0 after the allowed pan moved it to 0.25; otherwise the vetoed pan below
  // could write 0.25 again without being noticed.
  f.xAxis->SetZoomPosition(0);
  veto = true;
  EXPECT_TRUE(pan(1)->Cancel());
  EXPECT_DOUBLE_EQ(f.xAxis->ZoomPosition(), 0);
  EXPECT_EQ(raised, 2);
}

TEST_F(ChartDelegateTest, DidZoomAndSelectionZoomRaiseOnlyAtTheEnd) {
  int zoomed = 0, rectStarts = 0, rectSteps = 0, rectDone = 0;
  // Written by both the changing and the finished handler, so each check sees the rectangle of the
  // latest event.
  model::ChartDoubleQuad seen;
  f.chart->Zoomed.Add([&](xf::RefObject&, model::ChartZoomEventArgs& a) {
    ++zoomed;
    EXPECT_FLOAT_EQ(a.CurrentZoomFactor, 0.5f);
  });
  f.chart->SelectionZoomStarting.Add(
      [&](xf::RefObject&, model::ChartSelectionZoomEventArgs&) { ++rectStarts; });
  f.chart->SelectionZoomChanging.Add(
      [&](xf::RefObject&, model::ChartSelectionZoomDeltaEventArgs& a) {
        ++rectSteps;
        seen = a.ZoomRect;
        // Vetoes the second step only. States 0 and 1 each raise one step, so the veto lands on
        // state 1 and the answers read false, true, false, false.
        a.Cancel = rectSteps == 2;
      });
  f.chart->SelectionZoomed.Add([&](xf::RefObject&, model::ChartSelectionZoomEventArgs& a) {
    ++rectDone;
    seen = a.ZoomRect;
  });

  // All four records carry the same factor and position, so the count of one is what shows that a
  // single state raises Zoomed.
  for (int state : {0, 1, 2, 3}) {
    auto r = std::make_shared<kr::KRChartZoomInfo>();
    r->setState(static_cast<kr::KRChartEventState>(state));
    r->setAxis(EngineX());
    r->setCurrentZoomFactor(0.5f);
    r->setCurrentZoomPosition(0.125f);
    records.push_back(r);
    f.delegate->ChartDidZoom(f.native, proxy::detail::Wrap<proxy::KRChartZoomInfo>(r));
  }
  EXPECT_EQ(zoomed, 1);
  EXPECT_DOUBLE_EQ(f.xAxis->ZoomFactor(), 0.5);
  EXPECT_DOUBLE_EQ(f.xAxis->ZoomPosition(), 0.125);

  std::vector<bool> cancels;
  for (int state : {0, 1, 2, 3}) {
    auto r = std::make_shared<kr::KRChartSelectionZoomingInfo>();
    r->setState(static_cast<kr::KRChartEventState>(state));
    r->setZoomRect({10, 20, 100, 50});
    records.push_back(r);
    auto p = proxy::detail::Wrap<proxy::KRChartSelectionZoomingInfo>(r);
    f.delegate->ChartWillSelectionZoom(f.native, p);
    cancels.push_back(p->Cancel());
  }
  EXPECT_EQ(rectStarts, 1);
  EXPECT_EQ(rectSteps, 2);
  EXPECT_EQ(cancels, (std::vector<bool>{false, true, false, false}));
  // The engine gives origin and size, the model wants edges in the order left, right, top, bottom:
  // {10, 20, 100, 50} becomes 10, 10 + 100 = 110, 20, 20 + 50 = 70.
  EXPECT_EQ(seen, (model::ChartDoubleQuad{10, 110, 20, 70}));

  // The end copies every engine axis' zoom into its model axis.
  f.engineY->SetZoomFactor(0.25f);
  // The selection record names no axis, so the values checked on `yAxis` must come from the engine
  // axis. 0.25 and 0.5 are exact in float, which lets the comparison in double hold.
  f.engineY->SetZoomPosition(0.5f);
  for (int state : {2, 3}) {
    auto r = std::make_shared<kr::KRChartSelectionZoomInfo>();
    r->setState(static_cast<kr::KRChartEventState>(state));
    r->setZoomRect({1, 2, 3, 4});
    records.push_back(r);
    f.delegate->ChartDidSelectionZoom(f.native,
                                      proxy::detail::Wrap<proxy::KRChartSelectionZoomInfo>(r));
  }
  EXPECT_EQ(rectDone, 1);
  // By the same conversion {1, 2, 3, 4} gives 1, 1 + 3 = 4, 2, 2 + 4 = 6. Only one of the two end
  // states raised the event.
  EXPECT_EQ(seen, (model::ChartDoubleQuad{1, 4, 2, 6}));
  EXPECT_DOUBLE_EQ(f.yAxis->ZoomFactor(), 0.25);
  EXPECT_DOUBLE_EQ(f.yAxis->ZoomPosition(), 0.5);
}

// The record's previous values go to the handler, while the model axis takes what the engine axis
// holds now. The two sources differ here, 0.3 and 0.6 against 1 and 0, so mixing them up would
// show.
TEST_F(ChartDelegateTest, ResetTakesTheEngineAxisStateNotTheRecords) {
  float previous = 0;
  f.chart->ZoomReset.Add([&](xf::RefObject&, model::ChartResetZoomEventArgs& a) {
    previous = a.PreviousZoomFactor;
    EXPECT_EQ(a.Axis.Get(), f.xAxis.get());
  });
  f.engineX->SetZoomFactor(1);
  f.engineX->SetZoomPosition(0);
  // Moves the model axis away from 1 first, so that the factor of 1 expected at the end proves a
  // write.
  f.xAxis->SetZoomFactor(0.3);
  auto r = std::make_shared<kr::KRChartResetZoomInfo>();
  r->setAxis(EngineX());
  r->setPreviousZoomFactor(0.3f);
  r->setPreviousZoomPosition(0.6f);
  f.delegate->ChartDidResetZoom(f.native, proxy::detail::Wrap<proxy::KRChartResetZoomInfo>(r));
  EXPECT_FLOAT_EQ(previous, 0.3f);
  EXPECT_DOUBLE_EQ(f.xAxis->ZoomFactor(), 1);
  EXPECT_DOUBLE_EQ(f.xAxis->ZoomPosition(), 0);
}

TEST_F(ChartDelegateTest, AThrowingHandlerCountsAsNotRunAndLateHandlersAreSeen) {
  f.chart->ZoomStarting.Add([&](xf::RefObject&, ChartZoomStartEventArgs& a) {
    // The veto is set before the throw, so the test shows that an answer already given is dropped
    // along with the failed handler, and that the exception does not leave the callback.
    a.Cancel = true;
    throw std::runtime_error("handler failed");
  });
  auto r = Zooming(0, 0.5f, 0);
  EXPECT_NO_THROW(f.delegate->ChartWillZoom(f.native, r));
  EXPECT_FALSE(r->Cancel());
  EXPECT_FALSE(f.delegate->ZoomStartCancelled());

  // A label handler added after the axis was first seen takes effect at once.
  EXPECT_EQ(f.delegate->ChartFormattedAxisLabelForLabelForValueAxis(
                f.native, "2", plat::ns::Value::number(2), f.engineX),
            "2");
  // Asked after the axis has already been through one label callback, so the handler added next
  // cannot rely on a lookup made at first sight.
  EXPECT_FALSE(f.delegate->HasLabelHandlers());
  f.xAxis->LabelCreated.Add([](xf::RefObject&, model::ChartAxisLabel& label) {
    label.SetContent(xf::Object::From("#" + label.Content().ToString() + "@" +
                                      std::to_string(static_cast<int>(label.Position()))));
  });
  // Content "2" at position 2 becomes "#" + "2" + "@" + "2".
  EXPECT_EQ(f.delegate->ChartFormattedAxisLabelForLabelForValueAxis(
                f.native, "2", plat::ns::Value::number(2), f.engineX),
            "#2@2");
  EXPECT_EQ(f.delegate->LabelModelAxis(), f.xAxis);
}

TEST_F(ChartDelegateTest, LabelsOfDatesCarryOleDaysAndNullContentKeepsTheEngineLabel) {
  double position = 0;
  xf::Object replacement;
  // `replacement` is never assigned, so the handler sets null content each time; `position`
  // records what it was given.
  f.xAxis->LabelCreated.Add([&](xf::RefObject&, model::ChartAxisLabel& label) {
    position = label.Position();
    label.SetContent(replacement);
  });
  // 2000-01-01 00:00 UTC is 36526 days after 1899-12-30 (the test runs in UTC).
  const double seconds2000 = 946684800;
  EXPECT_EQ(f.delegate->ChartFormattedAxisLabelForLabelForValueAxis(
                f.native, "Jan", plat::ns::Value::date(seconds2000), f.engineX),
            "Jan");
  // 946684800 / 86400 = 10957 days from 1970 to 2000, plus the 25569 days from 1899-12-30 to
  // 1970-01-01, makes 36526.
  EXPECT_DOUBLE_EQ(position, 36526);
  // A value that is neither a number nor a date leaves the label alone without raising.
  position = -1;
  EXPECT_EQ(f.delegate->ChartFormattedAxisLabelForLabelForValueAxis(
                f.native, "t", plat::ns::Value::string("t"), f.engineX),
            "t");
  // Still the -1 put there before the call, so the handler did not run for the string value.
  EXPECT_DOUBLE_EQ(position, -1);
  // An axis the model does not know gets its own label.
  auto stranger = std::make_shared<proxy::KRNumericalAxis>();
  EXPECT_EQ(f.delegate->ChartFormattedAxisLabelForLabelForValueAxis(
                f.native, "s", plat::ns::Value::number(1), stranger),
            "s");
  // The earlier calls were for a known axis; an unknown one must not leave that axis behind as the
  // current one.
  EXPECT_EQ(f.delegate->LabelModelAxis(), nullptr);
}

TEST_F(ChartDelegateTest, RangeHandlersChangeOnlyWhatTheyTouch) {
  // Only the actual bounds are filled in. The visible ones stay nil and must reach the handler as
  // null.
  auto info = std::make_shared<proxy::KRAxisRangeInfo>(f.engineX);
  info->SetActualMinimum(plat::ns::Value::number(1));
  info->SetActualMaximum(plat::ns::Value::number(9));
  // Without handlers nothing is raised.
  f.delegate->ChartDidActualRangeChangeInAxisRangeInfo(f.native, f.engineX, info);
  EXPECT_FALSE(f.delegate->HasRangeHandlers());

  bool fail = false;
  f.xAxis->ActualRangeChanged.Add([&](xf::RefObject&, model::ChartAxisRangeEventArgs& a) {
    EXPECT_DOUBLE_EQ(a.ActualMinimum.As<double>(), 1);
    EXPECT_TRUE(a.VisibleMinimum.IsNull());
    // Two of the four bounds are changed, one number and one that was null. The other two must
    // come back as they were: a minimum of 1 and a nil visible maximum.
    a.ActualMaximum = xf::Object::From(12.0);
    a.VisibleMinimum =
        xf::Object::From(xf::DateTime(2001, 1, 1, 0, 0, 0, 0, xf::DateTimeKind::Utc));
    // Thrown after the assignments, so a failing handler has already changed its arguments by
    // then.
    if (fail) throw std::runtime_error("handler failed");
  });
  f.delegate->ChartDidActualRangeChangeInAxisRangeInfo(f.native, f.engineX, info);
  EXPECT_EQ(info->ActualMinimum().doubleValue(), 1);
  EXPECT_EQ(info->ActualMaximum().doubleValue(), 12);
  ASSERT_TRUE(info->VisibleMinimum().isDate());
  // A date is held as seconds since 1970: 11323 days * 86400 = 978307200 for 2001-01-01 UTC.
  EXPECT_DOUBLE_EQ(info->VisibleMinimum().doubleValue(), 978307200);
  EXPECT_TRUE(info->VisibleMaximum().isNil());

  // A handler that fails changes nothing.
  auto again = std::make_shared<proxy::KRAxisRangeInfo>(f.engineX);
  again->SetActualMinimum(plat::ns::Value::number(1));
  again->SetActualMaximum(plat::ns::Value::number(9));
  fail = true;
  f.delegate->ChartDidActualRangeChangeInAxisRangeInfo(f.native, f.engineX, again);
  // The handler had set 12 before it threw; the record keeps 9 because nothing is copied back.
  EXPECT_EQ(again->ActualMaximum().doubleValue(), 9);
  EXPECT_TRUE(again->VisibleMinimum().isNil());
}

TEST_F(ChartDelegateTest, SelectionRaisesWithIndicesAndTheModelSeriesAndCopiesTheVeto) {
  std::vector<std::string> seen;
  bool veto = true;
  f.chart->SelectionChanging.Add([&](xf::RefObject&, model::ChartSelectionChangingEventArgs& a) {
    seen.push_back("changing " + std::to_string(a.SelectedDataPointIndex()) + " " +
                   std::to_string(a.PreviousSelectedIndex()) + " " +
                   (a.SelectedSeries().Get() == f.series.get() ? "series" : "none") +
                   (a.Cancel ? " cancelled" : ""));
    a.Cancel = veto;
  });
  f.chart->SelectionChanged.Add([&](xf::RefObject&, model::ChartSelectionEventArgs& a) {
    seen.push_back("changed " + std::to_string(a.SelectedDataPointIndex()));
  });
  auto engineSeries = EventChart::EngineOf<kr::KRSeries>(*f.source->series);
  auto will = std::make_shared<kr::KRChartSelectionChangingInfo>();
  will->setSelectedSeries(engineSeries);
  will->setSelectedDataPointIndex(3);
  will->setPreviousSelectedIndex(-1);
  auto willProxy = proxy::detail::Wrap<proxy::KRChartSelectionChangingInfo>(will);
  // The handler's answer goes into the record, whatever the record held before; the handler
  // starts from no veto, not from the record's flag.
  for (bool recordBefore : {false, true}) {
    veto = !recordBefore;
    // Each pass starts the record with the opposite of the handler's answer: false must become
    // true, then true must become false. Copying only a positive veto would fail the second pass.
    will->setCancel(recordBefore);
    f.delegate->ChartWillDataPointSelect(f.native, willProxy);
    EXPECT_EQ(will->isCancel(), veto) << recordBefore;
  }
  // The loop raised the event twice; dropping the last entry leaves one "changing" line for the
  // comparison below.
  seen.pop_back();

  auto did = std::make_shared<kr::KRChartSelectionInfo>();
  did->setSelectedSeries(engineSeries);
  did->setSelectedDataPointIndex(3);
  f.delegate->ChartDidDataPointSelect(f.native,
                                      proxy::detail::Wrap<proxy::KRChartSelectionInfo>(did));
  EXPECT_EQ(seen, (std::vector<std::string>{"changing 3 -1 series", "changed 3"}));
  // The selected index is also written into the model series, not just passed to the handler.
  EXPECT_EQ(f.series->SelectedDataPointIndex(), 3);

  // A series the engine chart does not hold has no model series: nothing is written.
  f.series->SetSelectedDataPointIndex(-1);
  auto strangerSeries = std::make_shared<proxy::KRLineSeries>();
  // `did` still carries index 3, so the -1 expected below shows that the write was skipped and not
  // that it wrote the same value.
  did->setSelectedSeries(EventChart::EngineOf<kr::KRSeries>(*strangerSeries));
  f.delegate->ChartDidDataPointSelect(f.native,
                                      proxy::detail::Wrap<proxy::KRChartSelectionInfo>(did));
  EXPECT_EQ(f.series->SelectedDataPointIndex(), -1);
}

}  // namespace
}  // namespace kr_events_test
