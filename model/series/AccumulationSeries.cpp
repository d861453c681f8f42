/*
 * Defines the defaults, constructors and point shapes of the series that show shares of a whole
 * and of those drawn around a centre, and registers each class under its base. Both families get
 * their points the same way: ChartSeries calls Shape(), which is built afresh from the path
 * properties, and hands the result to its items-source binding. The two shapes differ in one flag,
 * which decides whether an item with an absent value still gives a point.
 */
#include "model/series/AccumulationSeries.h"

namespace Kestrune::KrChart::XForms {

KR_RECORDED(AccumulationSeries, std::string, YValuePath, std::string("YValue"))
KR_RECORDED(AccumulationSeries, xf::Color, StrokeColor, xf::Color())
KR_RECORDED(AccumulationSeries, int, ExplodeIndex, -1)
KR_RECORDED(AccumulationSeries, bool, ExplodeAll, false)
KR_RECORDED(AccumulationSeries, bool, ExplodeOnTouch, false)

std::optional<PointShape> AccumulationSeries::Shape() const {
  // For items A, B and C where B has no y value, this shape still gives three points, so C stays
  // at index 2.
  return PointShapes::Accumulation(XValuePath(), YValuePath());
}

KR_RECORDED(CircularSeries, CircularDataMarkerPosition, DataMarkerPosition,
            CircularDataMarkerPosition::Inside)
KR_RECORDED(CircularSeries, double, ExplodeRadius, PlatformSelect(10.0, 10.0, 20.0))
KR_RECORDED(CircularSeries, double, CircularCoefficient, 0.8)
KR_RECORDED(CircularSeries, XForms::ConnectorLineType, ConnectorLineType,
            XForms::ConnectorLineType::Line)
KR_RECORDED(CircularSeries, double, StartAngle, 0.0)
KR_RECORDED(CircularSeries, double, EndAngle, 360.0)
KR_RECORDED(CircularSeries, bool, EnableSmartLabels, false)

PieSeries::PieSeries() {
  // There is no null check because the ChartSeries constructor has already set a colour model;
  // keep it so if that constructor changes.
  ColorModel()->SetPalette(ChartColorPalette::Metro);
}

KR_RECORDED(DoughnutSeries, double, DoughnutCoefficient, 0.4)

KR_RECORDED(TriangularSeries, double, GapRatio, 0.0)
KR_RECORDED(TriangularSeries, double, ExplodeOffset, PlatformSelect(40.0, 26.0, 40.0))

KR_RECORDED(FunnelSeries, double, MinimumWidth, PlatformSelect(40.0, 30.0, 40.0))
FunnelSeries::FunnelSeries() {
  // Set here and in PyramidSeries, not in TriangularSeries, so another class derived from that
  // base has to choose its own palette.
  ColorModel()->SetPalette(ChartColorPalette::Metro);
}

// The type is written with XForms:: because inside the class the bare name PyramidMode finds the
// property's accessor.
KR_RECORDED(PyramidSeries, XForms::PyramidMode, PyramidMode, XForms::PyramidMode::Linear)
PyramidSeries::PyramidSeries() {
  ColorModel()->SetPalette(ChartColorPalette::Metro);
}

KR_RECORDED(PolarRadarSeriesBase, bool, IsClosed, true)
KR_RECORDED(PolarRadarSeriesBase, xf::Color, StrokeColor, xf::Color())
KR_RECORDED(PolarRadarSeriesBase, PolarChartDrawType, DrawType, PolarChartDrawType::Area)
KR_RECORDED(PolarRadarSeriesBase, std::string, YValuePath, std::string("YValue"))

std::optional<PointShape> PolarRadarSeriesBase::Shape() const {
  // The plain shape leaves keepAbsent alone: of items A, B and C where B has no y value, A and C
  // give points, and C moves to index 1.
  return PointShapes::Xy(XValuePath(), YValuePath());
}

// The second argument repeats the direct base from the header, so a class that moves in the
// hierarchy has to be changed in both places.
KR_REGISTER_MODEL_TYPE(AccumulationSeries, ChartSeries)
KR_REGISTER_MODEL_TYPE(CircularSeries, AccumulationSeries)
KR_REGISTER_MODEL_TYPE(PieSeries, CircularSeries)
KR_REGISTER_MODEL_TYPE(DoughnutSeries, PieSeries)
KR_REGISTER_MODEL_TYPE(TriangularSeries, AccumulationSeries)
KR_REGISTER_MODEL_TYPE(FunnelSeries, TriangularSeries)
KR_REGISTER_MODEL_TYPE(PyramidSeries, TriangularSeries)
KR_REGISTER_MODEL_TYPE(PolarRadarSeriesBase, ChartSeries)
KR_REGISTER_MODEL_TYPE(PolarSeries, PolarRadarSeriesBase)
KR_REGISTER_MODEL_TYPE(RadarSeries, PolarRadarSeriesBase)

}  // namespace Kestrune::KrChart::XForms
