#pragma once

#include <memory>
#include <optional>
#include <string>

#include "model/chart/ChartCollections.h"
#include "model/chart/ChartLabelStyle.h"
#include "model/chart/ChartLineStyle.h"
#include "model/chart/ChartPlatformService.h"
#include "model/chart/ChartTitle.h"
#include "platform/forms/Services.h"

namespace Kestrune::KrChart::XForms {

class ChartStripLine;

enum class LabelsIntersectAction { None = 0, MultipleRows = 1, Hide = 2 };
enum class EdgeLabelsDrawingMode { Center = 0, Shift = 1, Fit = 2, Hide = 3 };

// The payload of LabelCreated: handlers may replace the content, whose text form the engine
// shows.
class ChartAxisLabel : public xf::RefObject {
 public:
  ChartAxisLabel(xf::Object content, double position)
      : content_(std::move(content)), position_(position) {}
  const xf::Object& Content() const { return content_; }
  void SetContent(xf::Object value) { content_ = std::move(value); }
  double Position() const { return position_; }
  void SetPosition(double value) { position_ = value; }

 private:
  xf::Object content_;
  double position_;
};

// The payload of ActualRangeChanged: numbers, or dates on a date-time axis; null when unset.
class ChartAxisRangeEventArgs : public xf::RefObject {
 public:
  xf::Object ActualMinimum, ActualMaximum, VisibleMinimum, VisibleMaximum;
};

using ChartAxisLabelStylePtr = std::shared_ptr<ChartAxisLabelStyle>;
using ChartAxisTitlePtr = std::shared_ptr<ChartAxisTitle>;
using ChartAxisTickStylePtr = std::shared_ptr<ChartAxisTickStyle>;
using ChartTrackballAxisLabelStylePtr = std::shared_ptr<ChartTrackballAxisLabelStyle>;
using OptionalDouble = std::optional<double>;
using StripLineMirror = xf::ObservableCollection<std::shared_ptr<ChartStripLine>>;

// The settings every axis kind shares, its six styles, its two events and the value
// conversions the engine axis answers.
class ChartAxis : public ModelObject {
 public:
  ChartAxis();
  ~ChartAxis() override;

  KR_PROPERTY(AxisElementPosition, TickPosition);
  KR_PROPERTY(int, MaximumLabels);
  KR_PROPERTY(bool, IsVisible);
  KR_PROPERTY(double, LabelRotationAngle);
  KR_PROPERTY(double, LabelExtent);
  KR_PROPERTY(XForms::LabelsIntersectAction, LabelsIntersectAction);
  KR_PROPERTY(double, AxisLineOffset);
  KR_PROPERTY(double, PlotOffset);
  KR_PROPERTY(ChartAxisLabelStylePtr, LabelStyle);
  KR_PROPERTY(ChartLineStylePtr, AxisLineStyle);
  KR_PROPERTY(bool, OpposedPosition);
  KR_PROPERTY(ChartAxisTitlePtr, Title);
  KR_PROPERTY(bool, IsInversed);
  KR_PROPERTY(XForms::EdgeLabelsDrawingMode, EdgeLabelsDrawingMode);
  KR_PROPERTY(ChartLineStylePtr, MajorGridLineStyle);
  KR_PROPERTY(ChartAxisTickStylePtr, MajorTickStyle);
  KR_PROPERTY(double, ZoomPosition);
  KR_PROPERTY(double, ZoomFactor);
  KR_PROPERTY(bool, ShowMajorGridLines);
  KR_PROPERTY(bool, EnableAutoIntervalOnZooming);
  KR_PROPERTY(OptionalDouble, AutoScrollingDelta);
  KR_PROPERTY(std::string, Name);
  KR_PROPERTY(bool, ShowTrackballLabel);
  KR_PROPERTY(ChartTrackballAxisLabelStylePtr, TrackballLabelStyle);
  KR_PROPERTY(DataTemplatePtr, TrackballLabelTemplate);

  ModelEvent<ChartAxisLabel> LabelCreated;
  ModelEvent<ChartAxisRangeEventArgs> ActualRangeChanged;
  // The renderer's: run the handlers with this axis as sender.
  void RaiseLabelCreated(const std::shared_ptr<ChartAxisLabel>& label);
  void RaiseActualRangeChanged(const std::shared_ptr<ChartAxisRangeEventArgs>& args);

  // Answered by the engine axis through the platform service.
  double ValueToPoint(double value);
  double PointToValue(double x, double y);
  double ValueToCoefficient(double value);
  double CoefficientToValue(double coefficient);

  void SetNativePeer(const xf::Object& peer) override;
  void Dispose() override;

  // Every strip line of the axis, whatever its kind, in collection order; null until a kind
  // with strip lines assigns its collection.
  const std::shared_ptr<StripLineMirror>& StripLinesMirror() const { return stripLinesMirror_; }
  void SetStripLinesMirror(std::shared_ptr<StripLineMirror> mirror) {
    stripLinesMirror_ = std::move(mirror);
  }

  // Slots for the renderer; the model never reads them.
  const xf::Object& Tag() const { return tag_; }
  void SetTag(xf::Object value) { tag_ = std::move(value); }
  bool UsesNativeLabelCallback() const { return usesNativeLabelCallback_; }
  void SetUsesNativeLabelCallback(bool value) { usesNativeLabelCallback_ = value; }
  bool UsesNativeRangeCallback() const { return usesNativeRangeCallback_; }
  void SetUsesNativeRangeCallback(bool value) { usesNativeRangeCallback_ = value; }

 public:
  // Re-wires the strip-line mirror to a new collection (old may be null, new may be null).
  template <class Collection>
  void RewireStripLines(const std::shared_ptr<Collection>& oldValue,
                        const std::shared_ptr<Collection>& newValue);
  template <class Collection>
  void FollowStripLines(const Collection& collection,
                        const xf::NotifyCollectionChangedEventArgs& change);

 protected:
  void OnBindingContextChanged() override;

 private:
  static void OnAutoScrollingDeltaChanged(xf::BindableObject& bindable,
                                          const xf::BindableProperty& property,
                                          const xf::Object& oldValue, const xf::Object& newValue);
  void HookNative(std::string_view event, bool hook);
  // How often each strip line appears in the current collection: a removed line is let go only
  // when no other entry of the collection still names it.
  struct StripLineUses;
  void ForgetStripLines();
  void CountStripLine(const ChartStripLine* stripLine);
  // Holds a line of the collection and passes it the binding context it lacks.
  void HoldStripLine(ChartStripLine* stripLine);
  void FollowStripLineItems(const xf::NotifyCollectionChangedEventArgs& change);

  bool usesNativeLabelCallback_ = true;
  bool usesNativeRangeCallback_ = true;
  xf::Object tag_;
  std::shared_ptr<StripLineMirror> stripLinesMirror_;
  std::unique_ptr<StripLineUses> stripLineUses_;
  // Set when the axis's binding context changes: lines without a context of their own get it
  // with the next change of the collection.
  bool stripLineContextPending_ = false;
};

template <class Collection>
void ChartAxis::RewireStripLines(const std::shared_ptr<Collection>& oldValue,
                                 const std::shared_ptr<Collection>& newValue) {
  if (!newValue) return;
  newValue->SetOwner(this);
  auto mirror = std::make_shared<StripLineMirror>();
  ForgetStripLines();
  for (const auto& stripLine : newValue->Items()) {
    if (stripLine) {
      CountStripLine(stripLine.get());
      stripLine->SetHolder(this);
      stripLine->SetPassedBindingContext(BindingContext());
    }
    mirror->Add(stripLine);
  }
  stripLinesMirror_ = std::move(mirror);
  stripLineContextPending_ = false;
  (void)oldValue;
}

// Touches the strip lines the change names; every line is visited only after a reset or once the
// axis has a binding context its lines have not been offered yet, so that filling a collection
// one line at a time stays linear.
template <class Collection>
void ChartAxis::FollowStripLines(const Collection& collection,
                                 const xf::NotifyCollectionChangedEventArgs& change) {
  if (stripLinesMirror_) FollowChange(*stripLinesMirror_, change);
  const bool reset = change.Action() == xf::NotifyCollectionChangedAction::Reset;
  if (!reset) FollowStripLineItems(change);
  if (!reset && !stripLineContextPending_) return;
  if (reset) ForgetStripLines();
  for (const auto& stripLine : collection.Items()) {
    if (reset) CountStripLine(stripLine.get());
    HoldStripLine(stripLine.get());
  }
  stripLineContextPending_ = false;
}

}  // namespace Kestrune::KrChart::XForms
