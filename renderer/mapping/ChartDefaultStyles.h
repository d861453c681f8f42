#pragma once

#include <memory>
#include <string_view>

#include "renderer/core/RendererTypes.h"

namespace plat::ns {
class NumberFormatter;
class DateFormatter;
}  // namespace plat::ns

namespace Kestrune::KrChart::iOS {
class KRChartDataMarker;
class KRConnectorLineStyle;
class KRDataMarkerLabelStyle;
}  // namespace Kestrune::KrChart::iOS

// The renderer's settings for the engine's child objects (colour models, data markers, styles),
// given to a child before the model child's recorded names are replayed onto it. The engine
// owns its children, so they are reset rather than replaced: what the model never recorded
// keeps these settings, not the model's declared defaults.
//
// One function per engine object kind. Helpers that own other kinds (axis, legend, title,
// trackball styles) add their functions to this namespace in headers of their own.
namespace Kestrune::KrChart::XForms::iOS::ChartDefaultStyles {

// Number pattern of default number formatters, date pattern of default date formatters.
inline constexpr std::string_view NumberPattern = "#.##";
inline constexpr std::string_view DatePattern = "MM/dd/yyyy";
// Lines and ticks whose model colour is left unset.
inline constexpr std::string_view LineHexColor = "#B8B8B8";
// A selected data point whose model colour is left unset: the engine's own.
inline constexpr std::string_view SelectedPointHexColor = "#513F3F";

// A new number formatter with NumberPattern for both signs; a new date formatter with
// DatePattern.
std::shared_ptr<plat::ns::NumberFormatter> NewNumberFormatter();
std::shared_ptr<plat::ns::DateFormatter> NewDateFormatter();
// One number formatter with NumberPattern for the current locale, the same object for every
// caller: for defaults that nothing changes after handing them to the engine.
std::shared_ptr<plat::ns::NumberFormatter> SharedNumberFormatter();

// Palette none, no custom colours.
void ColorModel(proxy::KRChartColorModel& model);

// Labels and markers off, the series palette on, 7 x 7 square markers in MarkerDefaultColor
// with a 1-point RendererColorB border, labels showing y values; then the connector line and
// label style defaults below on the marker's children.
void DataMarker(proxy::KRChartDataMarker& marker, bool barConnector);

// Height 0, width 1, no dashes; turned 0 degrees for a bar series' connectors (they leave the
// point sideways), else 90.
void ConnectorLineStyle(proxy::KRConnectorLineStyle& style, bool barConnector);

// Bold label font of size 11, margins of 1, a transparent 1-point border, numbers in
// NumberPattern (SharedNumberFormatter).
void DataMarkerLabelStyle(proxy::KRDataMarkerLabelStyle& style);

}  // namespace Kestrune::KrChart::XForms::iOS::ChartDefaultStyles
