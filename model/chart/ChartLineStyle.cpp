/*
 * Supplies defaults and recording setters for line, connector, tick and trackball marker styles,
 * then registers each type by name. ConnectorLineStyle inherits the stroke properties; the tick
 * and marker styles define their own.
 */
#include "model/chart/ChartLineStyle.h"

#include <cmath>

namespace Kestrune::KrChart::XForms {

// StrokeWidth starts as NaN, which is unequal even to itself, so test it with std::isnan and not
// with ==.
KR_RECORDED(ChartLineStyle, xf::Color, StrokeColor, xf::Color())
KR_RECORDED(ChartLineStyle, double, StrokeWidth, NAN)
KR_RECORDED(ChartLineStyle, DoubleArrayPtr, StrokeDashArray, nullptr)

KR_RECORDED(ConnectorLineStyle, double, ConnectorHeight, 0.0)
KR_RECORDED(ConnectorLineStyle, double, ConnectorRotationAngle, 90.0)

ConnectorLineStyle::ConnectorLineStyle() {
  // Leaves the marker alone in the list: defaults such as the 90 degree rotation are readable but
  // not recorded as changes.
  ResetPendingChanges();
}

KR_RECORDED(ChartAxisTickStyle, double, LineSize, NAN)
KR_RECORDED(ChartAxisTickStyle, xf::Color, StrokeColor, xf::Color())
KR_RECORDED(ChartAxisTickStyle, double, StrokeWidth, 1.0)

KR_RECORDED(ChartTrackballMarkerStyle, double, Width, PlatformSelect(5.0, 4.0, 5.0))
KR_RECORDED(ChartTrackballMarkerStyle, double, Height, PlatformSelect(5.0, 4.0, 5.0))
KR_RECORDED(ChartTrackballMarkerStyle, xf::Color, Color, xf::Color())
KR_RECORDED(ChartTrackballMarkerStyle, xf::Color, BorderColor, xf::Color())
KR_RECORDED(ChartTrackballMarkerStyle, double, BorderWidth, 0.0)
KR_RECORDED(ChartTrackballMarkerStyle, bool, ShowMarker, true)

KR_REGISTER_MODEL_TYPE(ChartLineStyle, xf::BindableObject)
KR_REGISTER_MODEL_TYPE(ConnectorLineStyle, ChartLineStyle)
KR_REGISTER_MODEL_TYPE(ChartAxisTickStyle, xf::BindableObject)
KR_REGISTER_MODEL_TYPE(ChartTrackballMarkerStyle, xf::BindableObject)

}  // namespace Kestrune::KrChart::XForms
