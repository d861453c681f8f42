#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "renderer/core/RendererTypes.h"

namespace Kestrune::KrChart::iOS {
class KRChartNumericalStripLine;
class KRChartDateTimeStripLine;
class KRStripLineLabelStyle;
}  // namespace Kestrune::KrChart::iOS
namespace Kestrune::KrChart::XForms {
class ChartNumericalStripLine;
class ChartDateTimeStripLine;
class ChartStripLineLabelStyle;
}  // namespace Kestrune::KrChart::XForms

namespace Kestrune::KrChart::XForms::iOS {

class ChartContext;

// Strip lines. A numerical strip line gets an engine numerical strip line, a date-time one an
// engine date-time strip line, any other none (CreateNativeStripLine, NativeCounterparts.h, makes
// them from these kinds and replays them through these rows). No defaults are given to the strip
// line itself; its label style gets the strip-line label defaults before its own replay.
//
// Each mapper handles its class' names and hands the others to its base: numerical and
// date-time to MapChartStripLineProperty, the label style to the label-style mapping.
void MapChartNumericalStripLineProperty(ChartContext& ctx, std::string_view name,
                                        ChartNumericalStripLine& line,
                                        proxy::KRChartNumericalStripLine& native);
void MapChartDateTimeStripLineProperty(ChartContext& ctx, std::string_view name,
                                       ChartDateTimeStripLine& line,
                                       proxy::KRChartDateTimeStripLine& native);
void MapChartStripLineProperty(ChartContext& ctx, std::string_view name, ChartStripLine& line,
                               proxy::KRChartStripLine& native);
void MapChartStripLineLabelStyleProperty(ChartContext& ctx, std::string_view name,
                                         ChartStripLineLabelStyle& style,
                                         proxy::KRStripLineLabelStyle& native);

// The engine interval type of a model strip-line interval type (days, hours, minutes, months,
// seconds, years, milliseconds give 1, 2, 3, 4, 5, 7, 6); none for a value outside 0 to 6.
std::optional<std::int32_t> EngineStripLineIntervalType(int modelType);
// The engine alignment of a model label alignment: centre 0 gives 2, end 1 gives 1, anything
// else (start 2 among them) gives 0.
std::int32_t EngineLabelAlignment(int modelAlignment);

// Stops following a strip line's label style (the strip line itself is the counterparts').
void UnhookStripLineLabelStyle(ChartContext& ctx, ChartStripLine& line);

namespace ChartDefaultStyles {
// Black text of size 9, margins of 2, a transparent 2-point border on a transparent
// background, centred both ways, not turned.
void StripLineLabelStyle(proxy::KRStripLineLabelStyle& style);
}  // namespace ChartDefaultStyles

// Adds the strip-line kinds and rows and the hook that releases a strip line's label style (run
// once by RegisterRendererRows()).
void RegisterStripLineRows();

}  // namespace Kestrune::KrChart::XForms::iOS
