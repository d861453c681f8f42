/*
 * Keeps an axis's settings, events and strip-line holds on the model side and connects them to the
 * engine axis. Hooking an event needs a native peer, so handlers added before there is one wait
 * until SetNativePeer hooks the events that have handlers. On iOS no hook is made from here. Strip
 * lines are counted per collection entry, driven by the templates in the header, so a line listed
 * twice is released only with its last entry.
 */
#include "model/chart/ChartAxis.h"

#include "model/chart/ChartStripLine.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace Kestrune::KrChart::XForms {

// Each KR_RECORDED line ends in the property's default, while the KR_CHILD lines name none: the
// constructor supplies those objects.
KR_RECORDED(ChartAxis, AxisElementPosition, TickPosition, AxisElementPosition::Outside)
KR_RECORDED(ChartAxis, int, MaximumLabels, 3)
KR_RECORDED(ChartAxis, bool, IsVisible, true)
KR_RECORDED(ChartAxis, double, LabelRotationAngle, 0.0)
KR_RECORDED(ChartAxis, double, LabelExtent, 0.0)
KR_RECORDED(ChartAxis, XForms::LabelsIntersectAction, LabelsIntersectAction,
            XForms::LabelsIntersectAction::Hide)
KR_RECORDED(ChartAxis, double, AxisLineOffset, 0.0)
KR_RECORDED(ChartAxis, double, PlotOffset, 0.0)
KR_CHILD(ChartAxis, ChartAxisLabelStylePtr, LabelStyle)
KR_CHILD(ChartAxis, ChartLineStylePtr, AxisLineStyle)
KR_RECORDED(ChartAxis, bool, OpposedPosition, false)
KR_CHILD(ChartAxis, ChartAxisTitlePtr, Title)
KR_RECORDED(ChartAxis, bool, IsInversed, false)
KR_RECORDED(ChartAxis, XForms::EdgeLabelsDrawingMode, EdgeLabelsDrawingMode,
            XForms::EdgeLabelsDrawingMode::Center)
KR_CHILD(ChartAxis, ChartLineStylePtr, MajorGridLineStyle)
KR_CHILD(ChartAxis, ChartAxisTickStylePtr, MajorTickStyle)
KR_RECORDED(ChartAxis, double, ZoomPosition, 0.0)
KR_RECORDED(ChartAxis, double, ZoomFactor, 1.0)
KR_RECORDED(ChartAxis, bool, ShowMajorGridLines, true)
KR_RECORDED(ChartAxis, bool, EnableAutoIntervalOnZooming, true)
KR_DEFINE_PROPERTY(ChartAxis, OptionalDouble, AutoScrollingDelta, std::nullopt,
                   &ChartAxis::OnAutoScrollingDeltaChanged)
KR_RECORDED(ChartAxis, std::string, Name, std::string())
KR_RECORDED(ChartAxis, bool, ShowTrackballLabel, false)
KR_CHILD(ChartAxis, ChartTrackballAxisLabelStylePtr, TrackballLabelStyle)
KR_RECORDED(ChartAxis, DataTemplatePtr, TrackballLabelTemplate, nullptr)

namespace {
// On these platforms AutoScrollingDelta needs AxisActualRangeChanged hooked even when
// ActualRangeChanged has no handlers.
bool IsWindows(int platform) {
  return platform == xf::Device::WinPhone || platform == xf::Device::Windows;
}
}  // namespace

// The lambdas capture the raw this, which holds because both events are members of the axis. The
// style objects are made anew per axis, so restyling one axis leaves the others alone.
ChartAxis::ChartAxis()
    : LabelCreated([this](bool added) { HookNative("AxisLabelCreated", added); }),
      ActualRangeChanged([this](bool added) { HookNative("AxisActualRangeChanged", added); }) {
  SetLabelStyle(std::make_shared<ChartAxisLabelStyle>());
  SetAxisLineStyle(std::make_shared<ChartLineStyle>());
  SetMajorGridLineStyle(std::make_shared<ChartLineStyle>());
  SetMajorTickStyle(std::make_shared<ChartAxisTickStyle>());
  SetTitle(std::make_shared<ChartAxisTitle>());
  SetTrackballLabelStyle(std::make_shared<ChartTrackballAxisLabelStyle>());
}

// Defaulted here rather than in the header because the unique_ptr member can delete StripLineUses
// only where that type is complete.
ChartAxis::~ChartAxis() = default;

struct ChartAxis::StripLineUses {
  std::unordered_map<const ChartStripLine*, int> counts;
};

void ChartAxis::ForgetStripLines() {
  if (stripLineUses_) stripLineUses_->counts.clear();
}

// Counts entries, not distinct lines: a collection of A, B, A gives A 2 and B 1. The map is made
// with the first line, so an axis without strip lines carries only a null pointer.
void ChartAxis::CountStripLine(const ChartStripLine* stripLine) {
  if (!stripLine) return;
  if (!stripLineUses_) stripLineUses_ = std::make_unique<StripLineUses>();
  ++stripLineUses_->counts[stripLine];
}

void ChartAxis::HoldStripLine(ChartStripLine* stripLine) {
  if (!stripLine) return;
  stripLine->SetHolder(this);
  // A line that already has a context keeps it. RewireStripLines differs: it passes the axis's
  // context to every non-null line.
  if (stripLine->BindingContext().IsNull()) stripLine->SetPassedBindingContext(BindingContext());
}

void ChartAxis::FollowStripLineItems(const xf::NotifyCollectionChangedEventArgs& change) {
  // A move changes no line's membership.
  if (change.Action() == xf::NotifyCollectionChangedAction::Move) return;
  // Old entries first, so that a line replaced by itself stays held.
  std::vector<std::pair<const ChartStripLine*, const xf::Object*>> leaving;
  // Lowers the counts but releases nothing yet, since NewItems may name the same line again.
  if (change.OldItems()) {
    for (const auto& item : *change.OldItems()) {
      const auto* stripLine = dynamic_cast<const ChartStripLine*>(item.Get());
      if (!stripLine) continue;
      if (stripLineUses_) {
        auto found = stripLineUses_->counts.find(stripLine);
        // An entry is erased at zero, so that contains() below means "still in the collection".
        if (found != stripLineUses_->counts.end() && --found->second <= 0)
          stripLineUses_->counts.erase(found);
      }
      // Keeps the address of the item inside the change's own list, which stays valid because the
      // change outlives this call.
      leaving.emplace_back(stripLine, &item);
    }
  }
  // The cast may give null for an empty entry; both calls accept that.
  if (change.NewItems()) {
    for (const auto& item : *change.NewItems()) {
      auto* stripLine = dynamic_cast<ChartStripLine*>(item.Get());
      CountStripLine(stripLine);
      HoldStripLine(stripLine);
    }
  }
  // Replacing A by A takes its count from 1 to 0 and back to 1, so it stays held. Removing one of
  // two A entries leaves 1, and it stays held too; removing the second erases the count and lets
  // it go.
  for (const auto& [stripLine, item] : leaving) {
    if (!stripLineUses_ || !stripLineUses_->counts.contains(stripLine)) ReleaseChild(*this, *item);
  }
}

void ChartAxis::HookNative(std::string_view event, bool hook) {
  // Without a peer there is nothing to hook; SetNativePeer catches up later by asking HasHandlers.
  if (NativePeer().IsNull() || PlatformId() == xf::Device::iOS) return;
  if (hook) {
    EventHookService()->Hook(event, *this, NativePeer());
  } else {
    EventHookService()->Unhook(event, *this, NativePeer());
  }
}

void ChartAxis::OnAutoScrollingDeltaChanged(xf::BindableObject& bindable,
                                            const xf::BindableProperty& property, const xf::Object&,
                                            const xf::Object&) {
  auto& axis = static_cast<ChartAxis&>(bindable);
  // This property names its own change handler, so the change is recorded by hand here, whether or
  // not a hook follows.
  axis.RecordChange(property.PropertyName());
  if (IsWindows(PlatformId()) && !axis.NativePeer().IsNull())
    EventHookService()->Hook("AxisActualRangeChanged", axis, axis.NativePeer());
}

void ChartAxis::SetNativePeer(const xf::Object& peer) {
  // The base takes the peer first, null included; a null peer then ends the call before any
  // hooking.
  ModelObject::SetNativePeer(peer);
  if (peer.IsNull() || PlatformId() == xf::Device::iOS) return;
  if (IsWindows(PlatformId()) && AutoScrollingDelta())
    EventHookService()->Hook("AxisActualRangeChanged", *this, peer);
  if (LabelCreated.HasHandlers()) EventHookService()->Hook("AxisLabelCreated", *this, peer);
  if (ActualRangeChanged.HasHandlers())
    EventHookService()->Hook("AxisActualRangeChanged", *this, peer);
}

void ChartAxis::RaiseLabelCreated(const std::shared_ptr<ChartAxisLabel>& label) {
  if (label) LabelCreated.Raise(*this, *label);
}

void ChartAxis::RaiseActualRangeChanged(const std::shared_ptr<ChartAxisRangeEventArgs>& args) {
  if (args) ActualRangeChanged.Raise(*this, *args);
}

// The four conversions do no arithmetic of their own: they hand the service the current peer,
// which is null until one is set.
double ChartAxis::ValueToPoint(double value) {
  return PlatformService()->AxisValueToPoint(NativePeer(), value);
}
double ChartAxis::PointToValue(double x, double y) {
  return PlatformService()->AxisPointToValue(NativePeer(), x, y);
}
double ChartAxis::ValueToCoefficient(double value) {
  return PlatformService()->AxisValueToCoefficient(NativePeer(), value);
}
double ChartAxis::CoefficientToValue(double coefficient) {
  return PlatformService()->AxisCoefficientToValue(NativePeer(), coefficient);
}

// Child objects go before the axis's own peer. Each is tested because its property can be set to
// null.
void ChartAxis::Dispose() {
  if (auto child = Title()) child->Dispose();
  if (auto child = LabelStyle()) child->Dispose();
  if (auto child = MajorTickStyle()) child->Dispose();
  if (auto child = MajorGridLineStyle()) child->Dispose();
  if (auto child = AxisLineStyle()) child->Dispose();
  if (auto child = TrackballLabelStyle()) child->Dispose();
  ReleaseNativePeer();
}

void ChartAxis::OnBindingContextChanged() {
  PushBindingContext(*this, AxisLineStyle().get());
  PushBindingContext(*this, MajorGridLineStyle().get());
  PushBindingContext(*this, MajorTickStyle().get());
  PushBindingContext(*this, LabelStyle().get());
  PushBindingContext(*this, Title().get());
  PushBindingContext(*this, TrackballLabelStyle().get());
  // Strip lines are not visited here. The flag makes FollowStripLines go through the whole
  // collection at its next change, while RewireStripLines clears it after passing the context
  // itself.
  stripLineContextPending_ = true;
  ModelObject::OnBindingContextChanged();
}

namespace {
// The constant exists so that the lambda runs during static initialisation, which registers the
// types without an explicit call.
const bool ChartAxisRegistered = [] {
  RegisterModelType<ChartAxis, xf::BindableObject>("ChartAxis");
  xf::TypeRegistry::Extend<ChartAxis>()
      .Method("RaiseLabelCreated", &ChartAxis::RaiseLabelCreated, false)
      .Method("RaiseActualRangeChanged", &ChartAxis::RaiseActualRangeChanged, false)
      .Method("SetNativePeer", &ChartAxis::SetNativePeer, false);
  // The renderer fills and reads the payloads by name.
  xf::TypeRegistry::Class<ChartAxisLabel>("ChartAxisLabel")
      .Property("Content", &ChartAxisLabel::Content, &ChartAxisLabel::SetContent)
      .Property("Position", &ChartAxisLabel::Position, &ChartAxisLabel::SetPosition);
  // The four limits are public data members, hence Field instead of getter and setter pairs.
  xf::TypeRegistry::Class<ChartAxisRangeEventArgs>("ChartAxisRangeEventArgs")
      .Field("ActualMinimum", &ChartAxisRangeEventArgs::ActualMinimum)
      .Field("ActualMaximum", &ChartAxisRangeEventArgs::ActualMaximum)
      .Field("VisibleMinimum", &ChartAxisRangeEventArgs::VisibleMinimum)
      .Field("VisibleMaximum", &ChartAxisRangeEventArgs::VisibleMaximum);
  return true;
}();
}  // namespace

}  // namespace Kestrune::KrChart::XForms
