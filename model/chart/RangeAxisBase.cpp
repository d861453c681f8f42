/*
 * Implements the chart's axis kinds: property definitions, default child objects, and the upkeep
 * of each axis's strip lines. A constructor assigns a new strip-line collection through the
 * setter; the change callback records the property name and subscribes the axis to that
 * collection. Later edits then arrive in SyncStripLinesMirror, which hands them to
 * FollowStripLines together with the current collection. Disposal runs from the most derived class
 * to the base, so an axis deals with its strip lines before the base class deals with its own
 * children.
 */
#include "model/chart/RangeAxisBase.h"

namespace Kestrune::KrChart::XForms {

namespace {
// The change callback of StripLines on the axis kind Axis: record, then move the mirror and the
// subscription to the new collection.
template <class Axis, class Collection>
void OnStripLinesChanged(xf::BindableObject& bindable, const xf::BindableProperty& property,
                         const xf::Object& oldValue, const xf::Object& newValue) {
  // The cast is unchecked: it holds because each axis class instantiates this callback with itself
  // as Axis, for its own StripLines property.
  auto& axis = static_cast<Axis&>(bindable);
  axis.RecordChange(property.PropertyName());
  auto oldCollection = oldValue.As<std::shared_ptr<Collection>>();
  auto newCollection = newValue.As<std::shared_ptr<Collection>>();
  // The same pair of axis and method must be removed as was added below. If the old collection
  // stayed subscribed, its edits would still reach SyncStripLinesMirror, which would apply them
  // against the collection now in the property.
  if (oldCollection) oldCollection->CollectionChanged().Remove(&axis, &Axis::SyncStripLinesMirror);
  // A null collection ends here: the old one is already unsubscribed, and RewireStripLines is not
  // called.
  if (!newCollection) return;
  newCollection->CollectionChanged().Add(&axis, &Axis::SyncStripLinesMirror);
  // The old collection is null on the first assignment, the one made in the axis constructor,
  // since the property's default is nullptr.
  axis.RewireStripLines(oldCollection, newCollection);
}

// A template because StripLines is declared on each axis class and not on a shared base, and its
// collection type differs between them. Null entries are skipped, and the entries stay in the
// collection after their Dispose.
template <class Axis>
void DisposeStripLines(Axis& axis) {
  if (auto stripLines = axis.StripLines())
    for (const auto& stripLine : stripLines->Items())
      if (stripLine) stripLine->Dispose();
}

// Unlike DisposeStripLines, this passes a null entry on as a null pointer and leaves that case to
// PushBindingContext.
template <class Axis>
void PushToStripLines(Axis& axis) {
  if (auto stripLines = axis.StripLines())
    for (const auto& stripLine : stripLines->Items())
      PushBindingContext(axis, stripLine.get());
}
}  // namespace

// RangeAxisBase

KR_RECORDED(RangeAxisBase, int, MinorTicksPerInterval, 0)
KR_RECORDED(RangeAxisBase, XForms::EdgeLabelsVisibilityMode, EdgeLabelsVisibilityMode,
            XForms::EdgeLabelsVisibilityMode::Default)
KR_CHILD(RangeAxisBase, ChartLineStylePtr, MinorGridLineStyle)
KR_CHILD(RangeAxisBase, ChartAxisTickStylePtr, MinorTickStyle)
KR_RECORDED(RangeAxisBase, bool, ShowMinorGridLines, true)

RangeAxisBase::RangeAxisBase() {
  // Created per instance, so that editing one axis's minor styles leaves the other axes alone.
  SetMinorTickStyle(std::make_shared<ChartAxisTickStyle>());
  SetMinorGridLineStyle(std::make_shared<ChartLineStyle>());
}

// Both children can have been replaced by null since construction, hence the checks. ChartAxis
// comes last, after what this class added.
void RangeAxisBase::Dispose() {
  if (auto child = MinorTickStyle()) child->Dispose();
  if (auto child = MinorGridLineStyle()) child->Dispose();
  ChartAxis::Dispose();
}

// Overrides in derived axes push to their strip lines first and then call this; a derived override
// that left out the call would cut off the minor styles and everything ChartAxis does here.
void RangeAxisBase::OnBindingContextChanged() {
  PushBindingContext(*this, MinorGridLineStyle().get());
  PushBindingContext(*this, MinorTickStyle().get());
  ChartAxis::OnBindingContextChanged();
}

// NumericalAxis

KR_DEFINE_PROPERTY(NumericalAxis, NumericalStripLineCollectionPtr, StripLines, nullptr,
                   (&OnStripLinesChanged<NumericalAxis, NumericalStripLineCollection>))
KR_RECORDED(NumericalAxis, OptionalDouble, Interval, std::nullopt)
KR_RECORDED(NumericalAxis, OptionalDouble, Minimum, std::nullopt)
KR_RECORDED(NumericalAxis, OptionalDouble, Maximum, std::nullopt)
KR_RECORDED(NumericalAxis, NumericalPadding, RangePadding, NumericalPadding::Auto)

NumericalAxis::NumericalAxis() {
  // Going through the setter runs OnStripLinesChanged, which subscribes the axis, so strip lines
  // added to this default collection are followed without the application assigning one.
  SetStripLines(std::make_shared<NumericalStripLineCollection>());
}

// The sender is ignored and the collection read from the property, which can be null.
void NumericalAxis::SyncStripLinesMirror(xf::RefObject&,
                                         const xf::NotifyCollectionChangedEventArgs& e) {
  if (auto stripLines = StripLines()) FollowStripLines(*stripLines, e);
}

// The full order is strip lines, minor tick style, minor grid line style, then ChartAxis.
void NumericalAxis::Dispose() {
  DisposeStripLines(*this);
  RangeAxisBase::Dispose();
}

void NumericalAxis::OnBindingContextChanged() {
  PushToStripLines(*this);
  RangeAxisBase::OnBindingContextChanged();
}

// LogarithmicAxis

KR_DEFINE_PROPERTY(LogarithmicAxis, NumericalStripLineCollectionPtr, StripLines, nullptr,
                   (&OnStripLinesChanged<LogarithmicAxis, NumericalStripLineCollection>))
KR_RECORDED(LogarithmicAxis, OptionalDouble, Interval, std::nullopt)
KR_RECORDED(LogarithmicAxis, OptionalDouble, Minimum, std::nullopt)
KR_RECORDED(LogarithmicAxis, OptionalDouble, Maximum, std::nullopt)
KR_RECORDED(LogarithmicAxis, OptionalDouble, LogarithmicBase, 10.0)

LogarithmicAxis::LogarithmicAxis() {
  // Uses the same collection type as NumericalAxis, so strip line positions are plain numbers here
  // too.
  SetStripLines(std::make_shared<NumericalStripLineCollection>());
}

void LogarithmicAxis::SyncStripLinesMirror(xf::RefObject&,
                                           const xf::NotifyCollectionChangedEventArgs& e) {
  if (auto stripLines = StripLines()) FollowStripLines(*stripLines, e);
}

void LogarithmicAxis::Dispose() {
  DisposeStripLines(*this);
  RangeAxisBase::Dispose();
}

// DateTimeAxis

KR_DEFINE_PROPERTY(DateTimeAxis, DateTimeStripLineCollectionPtr, StripLines, nullptr,
                   (&OnStripLinesChanged<DateTimeAxis, DateTimeStripLineCollection>))
KR_RECORDED(DateTimeAxis, OptionalDouble, Interval, std::nullopt)
KR_RECORDED(DateTimeAxis, DateTimeIntervalType, IntervalType, DateTimeIntervalType::Auto)
KR_RECORDED(DateTimeAxis, OptionalDateTime, Minimum, std::nullopt)
KR_RECORDED(DateTimeAxis, OptionalDateTime, Maximum, std::nullopt)
KR_RECORDED(DateTimeAxis, DateTimeRangePadding, RangePadding, DateTimeRangePadding::Auto)
KR_RECORDED(DateTimeAxis, DateTimeDeltaType, AutoScrollingDeltaType, DateTimeDeltaType::Auto)

DateTimeAxis::DateTimeAxis() {
  // The one axis here with date-time strip lines; the collection type must match the one given to
  // OnStripLinesChanged above, or the callback's As conversions would ask for the wrong type.
  SetStripLines(std::make_shared<DateTimeStripLineCollection>());
}

DateTimeIntervalType DateTimeAxis::GetActualIntervalType() {
  if (NativePeer().IsNull()) return DateTimeIntervalType::Auto;
  // The engine answers with a bare integer. Only 1 to 7 name a concrete unit, so 4 becomes Months,
  // while 0, a negative number or 9 becomes Auto instead of an enum value without a name.
  const int32_t type = PlatformService()->GetActualIntervalType(NativePeer());
  return type >= 1 && type <= 7 ? static_cast<DateTimeIntervalType>(type)
                                : DateTimeIntervalType::Auto;
}

void DateTimeAxis::SyncStripLinesMirror(xf::RefObject&,
                                        const xf::NotifyCollectionChangedEventArgs& e) {
  if (auto stripLines = StripLines()) FollowStripLines(*stripLines, e);
}

void DateTimeAxis::Dispose() {
  DisposeStripLines(*this);
  RangeAxisBase::Dispose();
}

void DateTimeAxis::OnBindingContextChanged() {
  PushToStripLines(*this);
  RangeAxisBase::OnBindingContextChanged();
}

// CategoryAxis

KR_DEFINE_PROPERTY(CategoryAxis, NumericalStripLineCollectionPtr, StripLines, nullptr,
                   (&OnStripLinesChanged<CategoryAxis, NumericalStripLineCollection>))
KR_RECORDED(CategoryAxis, OptionalDouble, Interval, std::nullopt)
KR_RECORDED(CategoryAxis, XForms::LabelPlacement, LabelPlacement, XForms::LabelPlacement::OnTicks)

CategoryAxis::CategoryAxis() {
  SetStripLines(std::make_shared<NumericalStripLineCollection>());
}

void CategoryAxis::SyncStripLinesMirror(xf::RefObject&,
                                        const xf::NotifyCollectionChangedEventArgs& e) {
  if (auto stripLines = StripLines()) FollowStripLines(*stripLines, e);
}

// Goes straight to ChartAxis, the direct base: a category axis has no minor tick or grid line
// style to dispose.
void CategoryAxis::Dispose() {
  DisposeStripLines(*this);
  ChartAxis::Dispose();
}

// Each pair names a type and its direct base, and has to agree with the class declarations in the
// header.
KR_REGISTER_MODEL_TYPE(RangeAxisBase, ChartAxis)
KR_REGISTER_MODEL_TYPE(NumericalAxis, RangeAxisBase)
KR_REGISTER_MODEL_TYPE(LogarithmicAxis, RangeAxisBase)
KR_REGISTER_MODEL_TYPE(DateTimeAxis, RangeAxisBase)
KR_REGISTER_MODEL_TYPE(CategoryAxis, ChartAxis)

}  // namespace Kestrune::KrChart::XForms
