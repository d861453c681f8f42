#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "renderer/core/RendererTypes.h"

namespace xf {
class BindableObject;
}

namespace Kestrune::KrChart::iOS {
class KRCategoryAxis;
class KRNumericalAxis;
class KRLogarithmicAxis;
class KRDateTimeAxis;
class KRLineStyle;
class KRAxisLineStyle;
class KRAxisGridLineStyle;
class KRAxisTickStyle;
class KRLabelStyle;
class KRAxisLabelStyle;
class KRAxisTitleStyle;
class KRChartTrackballAxisLabelStyle;
}  // namespace Kestrune::KrChart::iOS

namespace Kestrune::KrChart::XForms {
class RangeAxisBase;
class CategoryAxis;
class NumericalAxis;
class LogarithmicAxis;
class DateTimeAxis;
}  // namespace Kestrune::KrChart::XForms

namespace Kestrune::KrChart::XForms::iOS {

class ChartContext;

// The axis mappers. Each copies the one property the name stands for onto the engine axis and
// hands names it does not know to its base class' mapper; true when some mapper of the chain
// knew the name. Style-valued names reset the engine axis' own style object to the renderer's
// defaults and then replay the model style onto it, which from then on follows the model style.
bool MapChartAxisProperty(ChartContext& ctx, std::string_view name, ChartAxis& axis,
                          proxy::KRAxis& native);
bool MapRangeAxisBaseProperty(ChartContext& ctx, std::string_view name, RangeAxisBase& axis,
                              proxy::KRRangeAxisBase& native);
bool MapCategoryAxisProperty(ChartContext& ctx, std::string_view name, CategoryAxis& axis,
                             proxy::KRCategoryAxis& native);
bool MapNumericalAxisProperty(ChartContext& ctx, std::string_view name, NumericalAxis& axis,
                              proxy::KRNumericalAxis& native);
bool MapLogarithmicAxisProperty(ChartContext& ctx, std::string_view name, LogarithmicAxis& axis,
                                proxy::KRLogarithmicAxis& native);
bool MapDateTimeAxisProperty(ChartContext& ctx, std::string_view name, DateTimeAxis& axis,
                             proxy::KRDateTimeAxis& native);

// One kind of axis: the model class (a subclass counts as its kind), the engine axis made for it
// and the mapper its names go through (false as well when the objects are not of the row's
// classes).
struct AxisKind {
  std::string_view modelClass;
  bool (*accepts)(const ChartAxis& axis);
  std::shared_ptr<ChartAxis> (*makeModel)();  // an axis of exactly the row's class
  std::shared_ptr<proxy::KRAxis> (*make)();
  bool (*map)(ChartContext& ctx, std::string_view name, ChartAxis& axis, proxy::KRAxis& native);
};

// The kinds in the order they are tested: category, numerical, date-time, logarithmic. The first
// row that accepts an axis is its kind; a bare ChartAxis or RangeAxisBase matches none and gets
// no engine axis.
std::span<const AxisKind> AxisKindTable();
const AxisKind* FindAxisKind(const ChartAxis& axis);
// Maps one name through the mapper of the axis' kind; false for an axis of no kind.
bool MapAxisOfKind(ChartContext& ctx, std::string_view name, ChartAxis& axis,
                   proxy::KRAxis& native);

// Lets go of one style object an axis holds under the named property (before the axis takes
// another, or when the axis is released): that axis' engine style stops following it. A style
// that no other axis slot of the chart follows any more loses its handler.
void ReleaseAxisStyle(ChartContext& ctx, ChartAxis& axis, std::string_view property,
                      xf::BindableObject& style);

// Stops following the strip-line collection the axis' engine axis was built from (when an
// axis is let go of): later changes of the collection no longer reach the engine axis.
void ReleaseAxisStripLines(ChartContext& ctx, ChartAxis& axis);

// Adds the axis kind and rows and the axis-style hook (run once by RegisterRendererRows()).
void RegisterAxisRows();

}  // namespace Kestrune::KrChart::XForms::iOS

// The renderer's settings for the style objects every engine axis owns, written each time the
// style property is mapped, before the model style's own recorded settings.
namespace Kestrune::KrChart::XForms::iOS::ChartDefaultStyles {

// Ticks of 5 points outside the axis, width 1, RGB(184,184,184).
void MajorTickDefaults(proxy::KRAxisTickStyle& style);
// As the major ticks, 2.5 points long.
void MinorTickDefaults(proxy::KRAxisTickStyle& style);
// Width 0.2 (minor 0.1), RGB(184,184,184), no dashes.
void MajorGridLineDefaults(proxy::KRAxisGridLineStyle& style);
void MinorGridLineDefaults(proxy::KRAxisGridLineStyle& style);
// Width 1, RGB(184,184,184), no dashes.
void AxisLineDefaults(proxy::KRAxisLineStyle& style);
// Width 1, grey 0.537.
void PlainLineDefaults(proxy::KRLineStyle& style);
// RendererColorC text in RendererLabelFontFamily 9, margins and border width 1, no background,
// a RendererColorB border.
void LabelDefaults(proxy::KRLabelStyle& style);
// LabelDefaults, then labels outside, AxisLabelHexColor text in the system font 9.
void AxisLabelDefaults(proxy::KRAxisLabelStyle& style);
// No text, then LabelDefaults.
void AxisTitleDefaults(proxy::KRAxisTitleStyle& style);
// RendererColorA text in RendererTrackballFontFamily 11 on black, margins 3, a 1-point
// RendererColorB border, centred.
void TrackballAxisLabelDefaults(proxy::KRChartTrackballAxisLabelStyle& style);

}  // namespace Kestrune::KrChart::XForms::iOS::ChartDefaultStyles
