/*
 * Declares the series drawn against an x and a y axis, as a tree two or more levels deep below
 * ChartSeries. CartesianSeries owns the axis properties and the steps that keep the axes in line
 * with the series, and XyDataSeries adds the y path and the point shape. The concrete classes add
 * properties only, apart from a scatter constructor that lowers the opacity.
 */
#pragma once

#include <memory>
#include <string>

#include "model/chart/ChartLineStyle.h"
#include "model/chart/RangeAxisBase.h"
#include "model/series/ChartSeries.h"

namespace Kestrune::KrChart::XForms {

enum class ColumnDataMarkerPosition { Top = 0, Bottom = 1, Center = 2 };

// A series drawn against an x and a y axis.
class CartesianSeries : public ChartSeries {
 public:
  KR_PROPERTY(ChartAxisPtr, XAxis);
  // Typed more narrowly than XAxis: the y axis has to be a RangeAxisBase, while x takes any
  // ChartAxis.
  KR_PROPERTY(RangeAxisBasePtr, YAxis);
  KR_PROPERTY(bool, IsTransposed);
  KR_PROPERTY(DataTemplatePtr, TrackballLabelTemplate);

  // An override further down has to call this one, or the axes, the marker and the native peer are
  // left undisposed.
  void Dispose() override;

 protected:
  void OnBindingContextChanged() override;
};

// One y value per point.
class XyDataSeries : public CartesianSeries {
 public:
  KR_PROPERTY(std::string, YValuePath);

 protected:
  // One override serves all the classes below; a series that needs more values per point has to
  // return another shape.
  std::optional<PointShape> Shape() const override;
};

class LineSeries : public XyDataSeries {};
class SplineSeries : public XyDataSeries {};
class StepLineSeries : public XyDataSeries {};

class FastLineSeries : public XyDataSeries {
 public:
  KR_PROPERTY(DoubleArrayPtr, StrokeDashArray);
};

class AreaSeries : public XyDataSeries {
 public:
  // Each area class declares a StrokeColor of its own, so there is no common property through
  // which to set all three.
  KR_PROPERTY(xf::Color, StrokeColor);
};
class SplineAreaSeries : public XyDataSeries {
 public:
  KR_PROPERTY(xf::Color, StrokeColor);
};
class StepAreaSeries : public XyDataSeries {
 public:
  KR_PROPERTY(xf::Color, StrokeColor);
};

class ColumnSeries : public XyDataSeries {
 public:
  KR_PROPERTY(xf::Color, StrokeColor);
  KR_PROPERTY(ColumnDataMarkerPosition, DataMarkerPosition);
  KR_PROPERTY(double, Spacing);
  KR_PROPERTY(double, Width);
};
// Repeats the four properties of ColumnSeries as separate ones; the two classes are siblings, and
// neither can be handled as the other.
class BarSeries : public XyDataSeries {
 public:
  KR_PROPERTY(xf::Color, StrokeColor);
  KR_PROPERTY(ColumnDataMarkerPosition, DataMarkerPosition);
  KR_PROPERTY(double, Spacing);
  KR_PROPERTY(double, Width);
};

class ScatterSeries : public XyDataSeries {
 public:
  ScatterSeries();
  KR_PROPERTY(double, ScatterWidth);
  KR_PROPERTY(double, ScatterHeight);
  KR_PROPERTY(xf::Color, StrokeColor);
};

// Series with the same grouping label stack on one another.
class StackingSeries : public XyDataSeries {
 public:
  KR_PROPERTY(xf::Color, StrokeColor);
  KR_PROPERTY(std::string, GroupingLabel);
};
class StackingAreaSeries : public StackingSeries {};
// Derives from the plain stacked area, so a dynamic_cast to StackingAreaSeries matches this class
// too. Code that tells them apart has to test for this one first; the same holds for the bar and
// column pairs below.
class StackingArea100Series : public StackingAreaSeries {};
class StackingBarSeries : public StackingSeries {
 public:
  KR_PROPERTY(ColumnDataMarkerPosition, DataMarkerPosition);
  KR_PROPERTY(double, Spacing);
  KR_PROPERTY(double, Width);
};
class StackingBar100Series : public StackingBarSeries {};
class StackingColumnSeries : public StackingSeries {
 public:
  KR_PROPERTY(ColumnDataMarkerPosition, DataMarkerPosition);
  KR_PROPERTY(double, Spacing);
  KR_PROPERTY(double, Width);
};
class StackingColumn100Series : public StackingColumnSeries {};

}  // namespace Kestrune::KrChart::XForms
