#pragma once

#include <string_view>

#include "platform/forms/ValueTypes.h"

// The renderer's fixed values: fallbacks for model colours left at the platform's default
// colour, font families for fonts without one, and the formats of default axis labels. Where
// the engine has a default of its own, the value is the engine's, so that an unset model
// property looks as the engine would draw it.
namespace Kestrune::KrChart::XForms::iOS::RendererConstants {

// Backgrounds of trackball labels and navigator thumbs and tooltips.
inline const xf::Color RendererColorA{1, 1, 1, 1};
// Borders and strokes that the model leaves unset: none visible.
inline const xf::Color RendererColorB{0, 0, 0, 0};
// Label text.
inline const xf::Color RendererColorC{0, 0, 0, 1};
// Axis label text and the navigator's lines and selected labels.
inline constexpr std::string_view AxisLabelHexColor = "#666666";
inline constexpr std::string_view NavigatorHexColor = "#7F7F7F";
// The marker fill of a series whose data marker sets no colour: the engine's own, so that such
// markers show (white ones with the clear default border vanish on the chart's background and
// cut gaps into lines and areas).
inline const xf::Color MarkerDefaultColor{0, 0, 1, 1};

inline constexpr std::string_view RendererLabelFontFamily = "Helvetica neue";
inline constexpr std::string_view RendererTrackballFontFamily = "HelveticaNeue-Bold";
inline constexpr std::string_view NavigatorFontFamily = "Helvetica neue";

// Default label formats of date-time and number axes.
inline constexpr std::string_view AxisDateFormat = "MM/dd/yyyy";
inline constexpr std::string_view AxisNumberFormat = "#.##";

// The colour of a "#RRGGBB" or "#AARRGGBB" text (the constants above); transparent black for
// anything else.
xf::Color ColorFromHex(std::string_view hex);

}  // namespace Kestrune::KrChart::XForms::iOS::RendererConstants
