/*
 * Declares the axis kinds of the chart model and the enums their properties use. Numerical,
 * logarithmic and date-time axes share minor ticks and minor grid lines through RangeAxisBase,
 * whereas CategoryAxis derives from ChartAxis directly and has none of these. Each concrete axis
 * declares its own StripLines property and the handler that follows edits of that collection.
 * Optional properties keep "not set" apart from any number, zero included.
 */
#pragma once

#include <memory>
#include <optional>

#include "model/chart/ChartAxis.h"
#include "model/chart/ChartStripLine.h"
#include "platform/forms/DateTime.h"

namespace Kestrune::KrChart::XForms {

// Needed by the RangeAxisBasePtr alias, which comes before the class.
class RangeAxisBase;

enum class EdgeLabelsVisibilityMode { Default = 0, AlwaysVisible = 1, VisibleWhenNotZoomed = 2 };
enum class NumericalPadding { Auto = 0, None = 1, Round = 2, Normal = 3, Additional = 4 };
// The numbers matter: DateTimeAxis::GetActualIntervalType casts the engine's integer straight to
// this enum. A new or renumbered unit also needs the 1 to 7 range check there changed.
enum class DateTimeIntervalType {
  Auto = 0,
  Days = 1,
  Hours = 2,
  Minutes = 3,
  Months = 4,
  Seconds = 5,
  Years = 6,
  Milliseconds = 7
};
// Numbered like DateTimeIntervalType but a distinct type, so converting between the two takes an
// explicit cast.
enum class DateTimeDeltaType {
  Auto = 0,
  Days = 1,
  Hours = 2,
  Minutes = 3,
  Months = 4,
  Seconds = 5,
  Years = 6,
  Milliseconds = 7
};
// Not interchangeable with NumericalPadding by number: Additional is 3 here and 4 there, where 3
// means Normal.
enum class DateTimeRangePadding { Auto = 0, None = 1, Round = 2, Additional = 3 };
enum class LabelPlacement { OnTicks = 0, BetweenTicks = 1 };

using ChartAxisPtr = std::shared_ptr<ChartAxis>;
using RangeAxisBasePtr = std::shared_ptr<RangeAxisBase>;
using NumericalStripLineCollectionPtr = std::shared_ptr<NumericalStripLineCollection>;
using DateTimeStripLineCollectionPtr = std::shared_ptr<DateTimeStripLineCollection>;

// The value axes' base: minor ticks and grid lines, edge-label visibility.
class RangeAxisBase : public ChartAxis {
 public:
  RangeAxisBase();
  KR_PROPERTY(int, MinorTicksPerInterval);
  KR_PROPERTY(XForms::EdgeLabelsVisibilityMode, EdgeLabelsVisibilityMode);
  KR_PROPERTY(ChartLineStylePtr, MinorGridLineStyle);
  KR_PROPERTY(ChartAxisTickStylePtr, MinorTickStyle);
  KR_PROPERTY(bool, ShowMinorGridLines);

  void Dispose() override;

 protected:
  void OnBindingContextChanged() override;
};

class NumericalAxis : public RangeAxisBase {
 public:
  NumericalAxis();
  KR_PROPERTY(NumericalStripLineCollectionPtr, StripLines);
  KR_PROPERTY(OptionalDouble, Interval);
  KR_PROPERTY(OptionalDouble, Minimum);
  KR_PROPERTY(OptionalDouble, Maximum);
  KR_PROPERTY(NumericalPadding, RangePadding);

  void Dispose() override;
  // Public because the change callback, a free function template in the source file, takes its
  // address to subscribe and unsubscribe it. The name and signature must be the same on every axis
  // that uses that template.
  void SyncStripLinesMirror(xf::RefObject& sender, const xf::NotifyCollectionChangedEventArgs& e);

 protected:
  void OnBindingContextChanged() override;
};

class LogarithmicAxis : public RangeAxisBase {
 public:
  LogarithmicAxis();
  KR_PROPERTY(NumericalStripLineCollectionPtr, StripLines);
  KR_PROPERTY(OptionalDouble, Interval);
  KR_PROPERTY(OptionalDouble, Minimum);
  KR_PROPERTY(OptionalDouble, Maximum);
  // Starts at 10.0, unlike the other optional numbers of this axis, which start unset; it can
  // still be cleared to nullopt, so readers must handle that.
  KR_PROPERTY(OptionalDouble, LogarithmicBase);

  void Dispose() override;
  void SyncStripLinesMirror(xf::RefObject& sender, const xf::NotifyCollectionChangedEventArgs& e);
};

class DateTimeAxis : public RangeAxisBase {
 public:
  DateTimeAxis();
  KR_PROPERTY(DateTimeStripLineCollectionPtr, StripLines);
  KR_PROPERTY(OptionalDouble, Interval);
  KR_PROPERTY(DateTimeIntervalType, IntervalType);
  // The limits are dates, while Interval above remains a plain number.
  KR_PROPERTY(OptionalDateTime, Minimum);
  KR_PROPERTY(OptionalDateTime, Maximum);
  KR_PROPERTY(DateTimeRangePadding, RangePadding);
  KR_PROPERTY(DateTimeDeltaType, AutoScrollingDeltaType);

  // The unit the engine axis actually uses; Auto while no engine axis is attached.
  DateTimeIntervalType GetActualIntervalType();

  void Dispose() override;
  void SyncStripLinesMirror(xf::RefObject& sender, const xf::NotifyCollectionChangedEventArgs& e);

 protected:
  void OnBindingContextChanged() override;
};

// Offers no Minimum or Maximum. Code that handles axes through RangeAxisBase does not reach this
// class.
class CategoryAxis : public ChartAxis {
 public:
  CategoryAxis();
  KR_PROPERTY(NumericalStripLineCollectionPtr, StripLines);
  KR_PROPERTY(OptionalDouble, Interval);
  KR_PROPERTY(XForms::LabelPlacement, LabelPlacement);

  void Dispose() override;
  void SyncStripLinesMirror(xf::RefObject& sender, const xf::NotifyCollectionChangedEventArgs& e);
};

}  // namespace Kestrune::KrChart::XForms
