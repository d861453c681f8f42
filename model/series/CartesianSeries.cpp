/*
 * Defines the series drawn against two axes: their property defaults, the care of the axis objects
 * and the registration of each class under its base. CartesianSeries passes its binding context on
 * to its axes and disposes them along with itself. XyDataSeries turns the two path properties into
 * a point shape that the classes below it inherit unchanged, so line, area, column and stacked
 * series get the same points from the same items and differ in type, properties and defaults.
 */
#include "model/series/CartesianSeries.h"

namespace Kestrune::KrChart::XForms {

// Both axes default to null, so code that uses them has to allow for a series that was given none.
KR_RECORDED(CartesianSeries, ChartAxisPtr, XAxis, nullptr)
const xf::BindableProperty CartesianSeries::YAxisProperty =
    xf::BindableProperty::Create<CartesianSeries, RangeAxisBasePtr>(
        "YAxis", nullptr, &Changes::Record, xf::BindingMode::OneWay);
// The property is spelled out above instead of going through the macro, which lets it name its
// binding mode: OneWay carries a bound source's value to the series and not back. Changes are
// still recorded, through Changes::Record.
RangeAxisBasePtr CartesianSeries::YAxis() const {
  return Get<RangeAxisBasePtr>(YAxisProperty);
}
void CartesianSeries::SetYAxis(RangeAxisBasePtr value) {
  Set(YAxisProperty, std::move(value));
}
KR_RECORDED(CartesianSeries, bool, IsTransposed, false)
KR_RECORDED(CartesianSeries, DataTemplatePtr, TrackballLabelTemplate, nullptr)

void CartesianSeries::OnBindingContextChanged() {
  // The axes are bindable objects of their own, so the context is handed to them explicitly. The
  // base call then does the same for the colour model and the data marker; an override that left
  // it out would cut those two off.
  PushBindingContext(*this, XAxis().get());
  PushBindingContext(*this, YAxis().get());
  ChartSeries::OnBindingContextChanged();
}

// The axes go first; the base then disposes the marker and the colour model and releases the
// series' native peer. Nothing here clears the axis properties, so the series still refers to the
// same axes afterwards.
void CartesianSeries::Dispose() {
  if (auto axis = XAxis()) axis->Dispose();
  if (auto axis = YAxis()) axis->Dispose();
  ChartSeries::Dispose();
}

KR_RECORDED(XyDataSeries, std::string, YValuePath, std::string("YValue"))

std::optional<PointShape> XyDataSeries::Shape() const {
  // The shape carries each item's own y, also for stacked series: values 2 and 3 at the same x in
  // two series give points with 2 and 3, not 2 and 5.
  return PointShapes::Xy(XValuePath(), YValuePath());
}

KR_RECORDED(FastLineSeries, DoubleArrayPtr, StrokeDashArray, nullptr)
KR_RECORDED(AreaSeries, xf::Color, StrokeColor, xf::Color())
KR_RECORDED(SplineAreaSeries, xf::Color, StrokeColor, xf::Color())
KR_RECORDED(StepAreaSeries, xf::Color, StrokeColor, xf::Color())

KR_RECORDED(ColumnSeries, xf::Color, StrokeColor, xf::Color())
KR_RECORDED(ColumnSeries, ColumnDataMarkerPosition, DataMarkerPosition,
            ColumnDataMarkerPosition::Top)
KR_RECORDED(ColumnSeries, double, Spacing, 0.0)
KR_RECORDED(ColumnSeries, double, Width, 0.8)

KR_RECORDED(BarSeries, xf::Color, StrokeColor, xf::Color())
KR_RECORDED(BarSeries, ColumnDataMarkerPosition, DataMarkerPosition, ColumnDataMarkerPosition::Top)
KR_RECORDED(BarSeries, double, Spacing, 0.0)
KR_RECORDED(BarSeries, double, Width, 0.8)

KR_RECORDED(ScatterSeries, double, ScatterWidth, PlatformSelect(8.0, 4.0, 20.0))
KR_RECORDED(ScatterSeries, double, ScatterHeight, PlatformSelect(8.0, 4.0, 20.0))
KR_RECORDED(ScatterSeries, xf::Color, StrokeColor, xf::Color())

ScatterSeries::ScatterSeries() {
  // Opacity belongs to ChartSeries, where its default is 1.0 for all series, so scatter sets its
  // own starting value through the setter. Markup or code that sets Opacity later replaces it.
  SetOpacity(0.6);
}

// The stacked kinds share these two. Marker position, spacing and width are defined once for bars
// and once for columns, because the stacked areas have none; a default changed for one has to be
// changed by hand for the other if they are to stay equal.
KR_RECORDED(StackingSeries, xf::Color, StrokeColor, xf::Color())
KR_RECORDED(StackingSeries, std::string, GroupingLabel, std::string())

KR_RECORDED(StackingBarSeries, ColumnDataMarkerPosition, DataMarkerPosition,
            ColumnDataMarkerPosition::Top)
KR_RECORDED(StackingBarSeries, double, Spacing, 0.0)
KR_RECORDED(StackingBarSeries, double, Width, 0.8)

KR_RECORDED(StackingColumnSeries, ColumnDataMarkerPosition, DataMarkerPosition,
            ColumnDataMarkerPosition::Top)
KR_RECORDED(StackingColumnSeries, double, Spacing, 0.0)
KR_RECORDED(StackingColumnSeries, double, Width, 0.8)

KR_REGISTER_MODEL_TYPE(CartesianSeries, ChartSeries)
KR_REGISTER_MODEL_TYPE(XyDataSeries, CartesianSeries)
KR_REGISTER_MODEL_TYPE(LineSeries, XyDataSeries)
KR_REGISTER_MODEL_TYPE(SplineSeries, XyDataSeries)
KR_REGISTER_MODEL_TYPE(StepLineSeries, XyDataSeries)
KR_REGISTER_MODEL_TYPE(FastLineSeries, XyDataSeries)
KR_REGISTER_MODEL_TYPE(AreaSeries, XyDataSeries)
KR_REGISTER_MODEL_TYPE(SplineAreaSeries, XyDataSeries)
KR_REGISTER_MODEL_TYPE(StepAreaSeries, XyDataSeries)
KR_REGISTER_MODEL_TYPE(ColumnSeries, XyDataSeries)
KR_REGISTER_MODEL_TYPE(BarSeries, XyDataSeries)
KR_REGISTER_MODEL_TYPE(ScatterSeries, XyDataSeries)
KR_REGISTER_MODEL_TYPE(StackingSeries, XyDataSeries)
KR_REGISTER_MODEL_TYPE(StackingAreaSeries, StackingSeries)
KR_REGISTER_MODEL_TYPE(StackingArea100Series, StackingAreaSeries)
KR_REGISTER_MODEL_TYPE(StackingBarSeries, StackingSeries)
KR_REGISTER_MODEL_TYPE(StackingBar100Series, StackingBarSeries)
KR_REGISTER_MODEL_TYPE(StackingColumnSeries, StackingSeries)
KR_REGISTER_MODEL_TYPE(StackingColumn100Series, StackingColumnSeries)

}  // namespace Kestrune::KrChart::XForms
