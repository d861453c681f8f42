/*
 * Defines the default values and setters for the label style classes and registers them for lookup
 * by name. A setter stores its value through the property descriptor, whose change callback adds
 * the property's name to the object's pending list for the renderer to replay. Defaults aren't
 * recorded, so a constructor that wants its margin replayed sets it explicitly.
 */
#include "model/chart/ChartLabelStyle.h"

#include <cmath>

namespace Kestrune::KrChart::XForms {

KR_RECORDED(ChartLabelStyle, xf::Color, TextColor, xf::Color())
KR_RECORDED(ChartLabelStyle, xf::Color, BackgroundColor, xf::Color())
KR_RECORDED(ChartLabelStyle, xf::Thickness, Margin, xf::Thickness(NAN))
KR_RECORDED(ChartLabelStyle, xf::Thickness, BorderThickness, xf::Thickness(1))
KR_RECORDED(ChartLabelStyle, xf::Color, BorderColor, xf::Color())
KR_RECORDED(ChartLabelStyle, std::optional<std::string>, LabelFormat,
            std::optional<std::string>(std::string()))
KR_RECORDED(ChartLabelStyle, xf::Font, Font, xf::Font())

KR_RECORDED(ChartAxisLabelStyle, AxisElementPosition, LabelsPosition, AxisElementPosition::Outside)

ChartAxisLabelStyle::ChartAxisLabelStyle() {
  // The reset must come before SetMargin: it swaps in a list holding the marker alone, so in the
  // reverse order the recorded "Margin" would be lost.
  ResetPendingChanges();
  // Chosen at each construction: 1 on iOS, 1.5 on Android, 0 elsewhere. It replaces the NaN
  // default and leaves the list as marker, "Margin".
  SetMargin(PlatformSelect(xf::Thickness(1), xf::Thickness(1.5), xf::Thickness(0)));
}

KR_RECORDED(ChartStripLineLabelStyle, ChartLabelAlignment, VerticalAlignment,
            ChartLabelAlignment::Center)
KR_RECORDED(ChartStripLineLabelStyle, ChartLabelAlignment, HorizontalAlignment,
            ChartLabelAlignment::Center)
KR_RECORDED(ChartStripLineLabelStyle, double, Angle, 0.0)

ChartStripLineLabelStyle::ChartStripLineLabelStyle() {
  ResetPendingChanges();
  SetMargin(PlatformSelect(xf::Thickness(1), xf::Thickness(2), xf::Thickness(0)));
}

// This default is picked once, while the static descriptor is initialised, so a later
// SetPlatformId doesn't alter it, unlike the margins chosen in constructors.
KR_RECORDED(DataMarkerLabelStyle, double, LabelPadding, PlatformSelect(3.0, 3.5, 3.0))
KR_RECORDED(DataMarkerLabelStyle, double, OffsetX, 0.0)
KR_RECORDED(DataMarkerLabelStyle, double, OffsetY, 0.0)
KR_RECORDED(DataMarkerLabelStyle, DataMarkerLabelPosition, LabelPosition,
            DataMarkerLabelPosition::Auto)
KR_RECORDED(DataMarkerLabelStyle, double, Angle, 0.0)

DataMarkerLabelStyle::DataMarkerLabelStyle() {
  // Nothing is set after this, so a new data marker label has the marker alone in its list.
  ResetPendingChanges();
}

KR_RECORDED(ChartTrackballAxisLabelStyle, ChartLabelAlignment, LabelAlignment,
            ChartLabelAlignment::Center)

ChartTrackballAxisLabelStyle::ChartTrackballAxisLabelStyle() {
  SetMargin(xf::Thickness(5));
}

ChartTrackballLabelStyle::ChartTrackballLabelStyle() {
  SetMargin(PlatformSelect(xf::Thickness(5), xf::Thickness(3.5), xf::Thickness(5)));
  // PlatformSelect yields the number first and Thickness then wraps it: 0.1 on iOS, 0.3 elsewhere,
  // in place of the inherited default of 1.
  SetBorderThickness(xf::Thickness(PlatformSelect(0.1, 0.3, 0.3)));
}

KR_RECORDED(ChartLegendLabelStyle, xf::Color, TextColor, xf::Color())
KR_RECORDED(ChartLegendLabelStyle, xf::Thickness, Margin, xf::Thickness(NAN))
KR_RECORDED(ChartLegendLabelStyle, xf::Font, Font, xf::Font())

KR_REGISTER_MODEL_TYPE(ChartLabelStyle, xf::BindableObject)
KR_REGISTER_MODEL_TYPE(ChartAxisLabelStyle, ChartLabelStyle)
KR_REGISTER_MODEL_TYPE(ChartStripLineLabelStyle, ChartLabelStyle)
KR_REGISTER_MODEL_TYPE(DataMarkerLabelStyle, ChartLabelStyle)
KR_REGISTER_MODEL_TYPE(ChartTrackballAxisLabelStyle, ChartLabelStyle)
KR_REGISTER_MODEL_TYPE(ChartTrackballLabelStyle, ChartLabelStyle)
KR_REGISTER_MODEL_TYPE(ChartLegendLabelStyle, xf::BindableObject)

namespace {
// Statics in one source file initialise from top to bottom, so this must stay below the
// registration of ChartAxisLabelStyle that it extends. The returned true only gives the constant a
// value.
const bool IsNumericAxisRegistered = [] {
  xf::TypeRegistry::Extend<ChartAxisLabelStyle>().Property(
      "IsNumericAxis", &ChartAxisLabelStyle::IsNumericAxis, &ChartAxisLabelStyle::SetIsNumericAxis,
      false);
  return true;
}();
}  // namespace

}  // namespace Kestrune::KrChart::XForms
