/*
 * Carries the engine chart's pan, zoom, selection, axis range, label and data marker callbacks
 * over to the model chart. A callback finds the model object behind the engine's one, raises the
 * model event if it has handlers, and writes the answer back into the engine's info record or
 * returns it. Zoom, pan and selection results are also stored in the model, whether or not a
 * handler listens. Zooming keeps state between calls: the start step's cancel holds for the later
 * steps, and the axes zoomed in a gesture are collected until an end step or ZoomGestureEnded
 * finishes them.
 */
#include "renderer/chart/ChartDelegate.h"

#include "binding/generated/AxesProxies.h"
#include "binding/generated/BehaviorsProxies.h"
#include "binding/generated/SeriesProxies.h"
#include "model/chart/ChartAxis.h"
#include "model/chart/ChartDataMarker.h"
#include "model/control/KrChart.h"
#include "model/series/ChartBehavior.h"
#include "model/series/ChartSeries.h"
#include "platform/forms/DateTime.h"
#include "platform/ui/View.h"
#include "renderer/chart/ChartEventSupport.h"
#include "renderer/core/ChartContext.h"
#include "renderer/core/Conversions.h"
#include "renderer/core/ModelAccess.h"

namespace Kestrune::KrChart::XForms::iOS {

namespace {

// The engine's gesture states in its records.
constexpr std::int32_t kStateBegan = 0;
// The "will" callbacks act on began and changing, the steps that can still be cancelled.
constexpr std::int32_t kStateChanging = 1;
// The "did" callbacks act on changed and ended; of these two only ended leads to a model event.
constexpr std::int32_t kStateChanged = 2;
constexpr std::int32_t kStateEnded = 3;

// Gives the edges in the order left, right, top, bottom, not position and size: origin (10, 20)
// with size 100 by 50 becomes 10, 110, 20, 70.
ChartDoubleQuad EdgesOf(const plat::cg::Rect& r) {
  return {r.origin.x, r.origin.x + r.size.width, r.origin.y, r.origin.y + r.size.height};
}

// Days since 1899-12-30 as the model's dates count them for axis labels; days before that
// date keep a positive fraction of the day.
double ToOleDate(const xf::DateTime& date) {
  constexpr std::int64_t kMillisPerDay = 86'400'000;
  const std::int64_t epoch = xf::DateTime(1899, 12, 30).Ticks();
  // The division drops whatever is finer than a millisecond.
  std::int64_t millis = (date.Ticks() - epoch) / xf::DateTime::TicksPerMillisecond;
  if (millis < 0) {
    // The remainder of a negative count is negative or zero in C++, so adding it to a full day
    // below gives the time left up to the next midnight.
    const std::int64_t fraction = millis % kMillisPerDay;
    // Example: 1899-12-29 06:00 lies 18 hours before the epoch, -0.75 days. The fraction is -0.75,
    // so (1 - 0.75) * 2 = 0.5 is taken off and the result is -1.25: day -1, with 0.25 of a day
    // counted forward. Whole days have no fraction and stay as they are.
    if (fraction != 0) millis -= (kMillisPerDay + fraction) * 2;
  }
  return static_cast<double>(millis) / kMillisPerDay;
}

// A null axis becomes an empty object, so handlers see a null Axis rather than an object wrapping
// a null pointer.
xf::Object AxisObject(const std::shared_ptr<ChartAxis>& axis) {
  return axis ? xf::Object(axis) : xf::Object();
}

}  // namespace

// A null context is accepted here and hands on a null chart.
ChartDelegate::ChartDelegate(const std::shared_ptr<ChartContext>& context)
    : ChartDelegate(context ? context->Chart() : nullptr, context) {}

ChartDelegate::ChartDelegate(const std::shared_ptr<KrChart>& chart,
                             const std::shared_ptr<ChartContext>& context)
    : formsChart_(chart), context_(context) {}

std::shared_ptr<ChartAxis> ChartDelegate::ModelAxis(
    const std::shared_ptr<proxy::KRAxis>& axis) const {
  auto chart = FormsChart();
  auto context = context_.lock();
  return FindModelAxis(context.get(), chart.get(), axis.get());
}

// Keeps the last engine axis with its model axis, so repeated callbacks for one axis skip the
// lookup. A null axis is not taken as a hit, although an expired engine pointer compares equal to
// it; it falls through and replaces the entry.
void ChartDelegate::Resolve(AxisCache& cache, const std::shared_ptr<proxy::KRAxis>& axis) {
  auto model = cache.model.lock();
  if (cache.engine.lock() == axis && axis) {
    // The same engine axis: the model axis stays unless it no longer stands behind it.
    auto context = context_.lock();
    // A hit needs the model axis alive and still paired with this very engine axis. A failed
    // lookup is not remembered as an answer: with no model, the next call searches again.
    if (model && PeersOf(context.get()).Get(model.get()).Get() == axis.get()) return;
  }
  cache.engine = axis;
  cache.model = ModelAxis(axis);
}

// Answers for the axis currently held by the range cache, so that axis has to be set before
// asking.
bool ChartDelegate::HasRangeHandlers() const {
  auto axis = RangeModelAxis();
  return axis && axis->ActualRangeChanged.HasHandlers();
}

bool ChartDelegate::HasLabelHandlers() const {
  auto axis = LabelModelAxis();
  return axis && axis->LabelCreated.HasHandlers();
}

void ChartDelegate::ChartWillPan(const std::shared_ptr<proxy::KRChart>&,
                                 const std::shared_ptr<proxy::KRChartPanningInfo>& info) {
  if (!info) return;
  const std::int32_t state = info->State();
  // Other states leave the record untouched, its cancel flag included.
  if (state != kStateBegan && state != kStateChanging) return;
  auto chart = FormsChart();
  if (!chart) return;
  auto axis = ModelAxis(info->Axis());
  bool cancel = false;
  if (chart->PanStarting.HasHandlers()) {
    auto args = std::make_shared<ChartPanEventArgs>();
    args->Axis = AxisObject(axis);
    args->ZoomPosition = info->CurrentZoomPosition();
    // Cancel is read only when RunModelCode reports success; otherwise the pan goes on.
    if (RunModelCode([&] { chart->RaisePanStarting(args); })) cancel = args->Cancel;
  }
  info->SetCancel(cancel);
  // The model follows the pan at each accepted step, but not on a cancelled one, where the
  // engine's position is not to be taken over.
  if (!cancel && axis) axis->SetZoomPosition(info->CurrentZoomPosition());
}

bool ChartDelegate::RaiseZoomChanging(KrChart& chart, const proxy::KRChartZoomingInfo& info) {
  if (!chart.ZoomChanging.HasHandlers()) return false;
  auto args = std::make_shared<ChartZoomDeltaEventArgs>();
  args->Axis = AxisObject(ModelAxis(info.Axis()));
  args->CurrentZoomFactor = info.CurrentZoomFactor();
  args->CurrentZoomPosition = info.CurrentZoomPosition();
  args->PreviousZoomFactor = info.PreviousZoomFactor();
  args->PreviousZoomPosition = info.PreviousZoomPosition();
  // The order matters: the event is raised first, and Cancel is read only if that succeeded.
  return RunModelCode([&] { chart.RaiseZoomChanging(args); }) && args->Cancel;
}

void ChartDelegate::ChartWillZoom(const std::shared_ptr<proxy::KRChart>&,
                                  const std::shared_ptr<proxy::KRChartZoomingInfo>& info) {
  if (!info) return;
  const std::int32_t state = info->State();
  if (state != kStateBegan && state != kStateChanging) return;
  auto chart = FormsChart();
  if (!chart) return;
  // The began step raises ZoomStarting and then, unless that was cancelled, falls through to
  // ZoomChanging as well.
  if (state == kStateBegan) {
    bool cancel = false;
    if (chart->ZoomStarting.HasHandlers()) {
      auto args = std::make_shared<ChartZoomStartEventArgs>();
      args->Axis = AxisObject(ModelAxis(info->Axis()));
      args->CurrentZoomFactor = info->CurrentZoomFactor();
      args->CurrentZoomPosition = info->CurrentZoomPosition();
      if (RunModelCode([&] { chart->RaiseZoomStarting(args); })) cancel = args->Cancel;
    }
    info->SetCancel(cancel);
    // Kept until the next began step, so one refusal covers the whole gesture. It is stored even
    // when false, which clears the refusal of an earlier gesture.
    zoomStartCancelled_ = cancel;
  }
  // After a cancelled start the short circuit skips ZoomChanging, and the step is cancelled
  // without asking handlers. Otherwise each step is decided anew: cancelling one changing step
  // does not cancel the next.
  info->SetCancel(zoomStartCancelled_ || RaiseZoomChanging(*chart, *info));
}

void ChartDelegate::ChartDidZoom(const std::shared_ptr<proxy::KRChart>&,
                                 const std::shared_ptr<proxy::KRChartZoomInfo>& info) {
  if (!info) return;
  const std::int32_t state = info->State();
  auto engineAxis = info->Axis();
  if (state == kStateChanged) {
    if (!engineAxis) return;
    // Each axis is listed once, however many changed steps it reports, so the gesture's end
    // finishes it once.
    for (const auto& zoomed : zoomedInGesture_)
      if (zoomed.lock() == engineAxis) return;
    zoomedInGesture_.push_back(engineAxis);
    return;
  }
  if (state != kStateEnded) return;
  // The engine's own end step speaks for this axis: the gesture's end adds nothing for it.
  std::erase_if(zoomedInGesture_, [&](const std::weak_ptr<proxy::KRAxis>& zoomed) {
    auto axis = zoomed.lock();
    // Entries whose engine axis is gone are dropped in the same pass. The list is updated before
    // Zoomed is raised, so a handler that starts another gesture finds it already settled.
    return !axis || axis == engineAxis;
  });
  auto chart = FormsChart();
  if (!chart) return;
  FinishZoom(*chart, engineAxis, info->CurrentZoomFactor(), info->CurrentZoomPosition());
}

// Shared end of a zoom for an engine end step and for the gesture's end. The model axis is updated
// before the event, so a Zoomed handler reading it sees the final factor and position. Without a
// model axis the event is still raised, with a null Axis.
void ChartDelegate::FinishZoom(KrChart& chart, const std::shared_ptr<proxy::KRAxis>& engineAxis,
                               float factor, float position) {
  auto axis = ModelAxis(engineAxis);
  if (axis) {
    axis->SetZoomFactor(factor);
    axis->SetZoomPosition(position);
  }
  if (!chart.Zoomed.HasHandlers()) return;
  auto args = std::make_shared<ChartZoomEventArgs>();
  args->Axis = AxisObject(axis);
  args->CurrentZoomFactor = factor;
  args->CurrentZoomPosition = position;
  RunModelCode([&] { chart.RaiseZoomed(args); });
}

void ChartDelegate::ZoomGestureBegan() {
  zoomedInGesture_.clear();
}

void ChartDelegate::ZoomGestureEnded() {
  // Taken first: a Zoomed handler may start another gesture or let go of the chart.
  auto zoomed = std::move(zoomedInGesture_);
  // A moved-from vector is only guaranteed to be valid, not empty, so it is cleared explicitly.
  zoomedInGesture_.clear();
  auto chart = FormsChart();
  if (!chart) return;
  for (const auto& weak : zoomed) {
    // An axis released meanwhile answers zeros: it has no zoom state to give.
    auto engineAxis = weak.lock();
    if (engineAxis && engineAxis->HasHandle())
      FinishZoom(*chart, engineAxis, engineAxis->ZoomFactor(), engineAxis->ZoomPosition());
  }
}

bool ChartDelegate::RaiseSelectionZoomChanging(KrChart& chart,
                                               const proxy::KRChartSelectionZoomingInfo& info) {
  if (!chart.SelectionZoomChanging.HasHandlers()) return false;
  auto args = std::make_shared<ChartSelectionZoomDeltaEventArgs>();
  args->ZoomRect = EdgesOf(info.ZoomRect());
  return RunModelCode([&] { chart.RaiseSelectionZoomChanging(args); }) && args->Cancel;
}

void ChartDelegate::ChartWillSelectionZoom(
    const std::shared_ptr<proxy::KRChart>&,
    const std::shared_ptr<proxy::KRChartSelectionZoomingInfo>& info) {
  if (!info) return;
  const std::int32_t state = info->State();
  if (state != kStateBegan && state != kStateChanging) return;
  auto chart = FormsChart();
  if (!chart) return;
  if (state == kStateBegan && chart->SelectionZoomStarting.HasHandlers()) {
    auto args = std::make_shared<ChartSelectionZoomEventArgs>();
    args->ZoomRect = EdgesOf(info->ZoomRect());
    // The result is ignored because this event has no say in cancelling; SelectionZoomChanging,
    // raised next for the same step, decides.
    RunModelCode([&] { chart->RaiseSelectionZoomStarting(args); });
  }
  info->SetCancel(RaiseSelectionZoomChanging(*chart, *info));
}

void ChartDelegate::ChartDidSelectionZoom(
    const std::shared_ptr<proxy::KRChart>& native,
    const std::shared_ptr<proxy::KRChartSelectionZoomInfo>& info) {
  if (!info || info->State() != kStateEnded) return;
  auto chart = FormsChart();
  if (!chart) return;
  auto context = context_.lock();
  // Copied before the handler check, so the model's axes follow the engine even when nobody
  // listens, and handlers see the new zoom.
  CopyAxisZoomToModel(context.get(), native.get(), chart.get());
  if (!chart->SelectionZoomed.HasHandlers()) return;
  auto args = std::make_shared<ChartSelectionZoomEventArgs>();
  args->ZoomRect = EdgesOf(info->ZoomRect());
  RunModelCode([&] { chart->RaiseSelectionZoomed(args); });
}

void ChartDelegate::ChartDidResetZoom(const std::shared_ptr<proxy::KRChart>&,
                                      const std::shared_ptr<proxy::KRChartResetZoomInfo>& info) {
  if (!info) return;
  auto chart = FormsChart();
  if (!chart) return;
  auto engineAxis = info->Axis();
  auto axis = ModelAxis(engineAxis);
  if (axis && engineAxis) {
    // The record supplies the previous values for the event; the values after the reset are read
    // from the engine axis itself.
    axis->SetZoomFactor(engineAxis->ZoomFactor());
    axis->SetZoomPosition(engineAxis->ZoomPosition());
  }
  if (!chart->ZoomReset.HasHandlers()) return;
  auto args = std::make_shared<ChartResetZoomEventArgs>();
  args->Axis = AxisObject(axis);
  args->PreviousZoomFactor = info->PreviousZoomFactor();
  args->PreviousZoomPosition = info->PreviousZoomPosition();
  RunModelCode([&] { chart->RaiseZoomReset(args); });
}

void ChartDelegate::ChartWillDataPointSelect(
    const std::shared_ptr<proxy::KRChart>& native,
    const std::shared_ptr<proxy::KRChartSelectionChangingInfo>& info) {
  if (!info) return;
  auto chart = SelectionChart(native.get(), FormsChart());
  bool cancel = false;
  if (chart && chart->SelectionChanging.HasHandlers()) {
    auto args = std::make_shared<ChartSelectionChangingEventArgs>();
    FillSelectionArgs(chart.get(), native.get(), *info, *args);
    if (RunModelCode([&] { chart->RaiseSelectionChanging(args); })) cancel = args->Cancel;
  }
  // Written on every path with a record, so without a chart or handlers the selection is
  // explicitly allowed.
  info->SetCancel(cancel);
}

void ChartDelegate::ChartDidDataPointSelect(
    const std::shared_ptr<proxy::KRChart>& native,
    const std::shared_ptr<proxy::KRChartSelectionInfo>& info) {
  if (!info) return;
  auto chart = SelectionChart(native.get(), FormsChart());
  if (!chart) return;
  // Built even without handlers, because filling the arguments also finds the model series whose
  // selected index must be updated.
  auto args = std::make_shared<ChartSelectionEventArgs>();
  auto series = FillSelectionArgs(chart.get(), native.get(), *info, *args);
  if (series) series->SetSelectedDataPointIndex(info->SelectedDataPointIndex());
  if (!chart->SelectionChanged.HasHandlers()) return;
  RunModelCode([&] { chart->RaiseSelectionChanged(args); });
}

void ChartDelegate::ChartDidActualRangeChangeInAxisRangeInfo(
    const std::shared_ptr<proxy::KRChart>&, const std::shared_ptr<proxy::KRAxis>& axis,
    const std::shared_ptr<proxy::KRAxisRangeInfo>& rangeInfo) {
  // Must come first: RangeModelAxis and HasRangeHandlers take no axis and answer for the one set
  // here.
  SetRangeAxis(axis);
  auto model = RangeModelAxis();
  if (!model || !rangeInfo || !HasRangeHandlers()) return;
  auto args = std::make_shared<ChartAxisRangeEventArgs>();
  const auto managed = [](const plat::ns::Value& v) { return ToManagedValue(v, typeid(double)); };
  args->ActualMinimum = managed(rangeInfo->ActualMinimum());
  args->ActualMaximum = managed(rangeInfo->ActualMaximum());
  // A nil visible bound stays null in the arguments, so handlers can tell it from a real value.
  if (!rangeInfo->VisibleMinimum().isNil())
    args->VisibleMinimum = managed(rangeInfo->VisibleMinimum());
  if (!rangeInfo->VisibleMaximum().isNil())
    args->VisibleMaximum = managed(rangeInfo->VisibleMaximum());
  // Snapshot taken before handlers run, in the same order as the copy-back calls below use it.
  const xf::Object before[] = {args->ActualMinimum, args->ActualMaximum, args->VisibleMinimum,
                               args->VisibleMaximum};
  if (!RunModelCode([&] { model->RaiseActualRangeChanged(args); })) return;

  // Only what a handler changed goes back, so the engine's own values stay exactly as they were.
  const auto copyBack = [](const xf::Object& now, const xf::Object& was, auto setter) {
    // Setting a bound to null therefore leaves the engine's value alone, while filling in a
    // visible bound that was null counts as a change and is sent.
    if (now.IsNull() || xf::Equals(now, was)) return;
    if (auto* date = now.TryValue<xf::DateTime>()) {
      setter(plat::ns::Value::date(ToNSDate(*date).secondsSince1970));
    } else {
      setter(ToNativeXValue(now));
    }
  };
  copyBack(args->ActualMinimum, before[0],
           [&](const plat::ns::Value& v) { rangeInfo->SetActualMinimum(v); });
  copyBack(args->ActualMaximum, before[1],
           [&](const plat::ns::Value& v) { rangeInfo->SetActualMaximum(v); });
  copyBack(args->VisibleMinimum, before[2],
           [&](const plat::ns::Value& v) { rangeInfo->SetVisibleMinimum(v); });
  copyBack(args->VisibleMaximum, before[3],
           [&](const plat::ns::Value& v) { rangeInfo->SetVisibleMaximum(v); });
}

// Returns the text the engine is to show. The engine's own label comes back unchanged when there
// is no model axis or handler, the value is neither date nor number, the handler run fails, or the
// content ends up null.
std::string ChartDelegate::ChartFormattedAxisLabelForLabelForValueAxis(
    const std::shared_ptr<proxy::KRChart>&, const std::string& label, const plat::ns::Value& value,
    const std::shared_ptr<proxy::KRAxis>& axis) {
  SetLabelAxis(axis);
  auto model = LabelModelAxis();
  if (!model || !HasLabelHandlers()) return label;
  const xf::Object managed = ToManagedValue(value, typeid(double));
  double position;
  if (auto* date = managed.TryValue<xf::DateTime>()) {
    // Handlers get a position as a plain number even on a date axis, in days; noon on 1900-01-01
    // gives 2.5.
    position = ToOleDate(*date);
  } else if (auto* number = managed.TryValue<double>()) {
    position = *number;
  } else {
    return label;
  }
  auto args = std::make_shared<ChartAxisLabel>(xf::Object::From(label), position);
  if (!RunModelCode([&] { model->RaiseLabelCreated(args); })) return label;
  if (args->Content().IsNull()) return label;
  return args->Content().ToString();
}

// Builds the label view from the marker's template and the model item at the point's index. Null
// is returned as soon as the series, marker, template or item is missing.
std::shared_ptr<plat::ui::View> ChartDelegate::ChartViewForDataMarkerLabelAtDataPointIndexInSeries(
    const std::shared_ptr<proxy::KRChart>& native, const std::string&, std::int64_t index,
    const std::shared_ptr<proxy::KRSeries>& series) {
  auto chart = FormsChart();
  auto model = ModelSeriesAt(chart.get(), native.get(), series);
  if (!model) return nullptr;
  auto marker = model->DataMarker();
  if (!marker || !marker->LabelTemplate()) return nullptr;
  auto item = ItemAt(model->ItemsSource(), index);
  if (item.IsNull()) return nullptr;
  return TemplateView(marker->LabelTemplate(), item, chart);
}

}  // namespace Kestrune::KrChart::XForms::iOS
