#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "model/chart/RangeNavigatorStyle.h"
#include "platform/graphics/Geometry.h"

namespace xf {
class Color;
class View;
}  // namespace xf
namespace plat::text {
class Font;
}
namespace Kestrune::KrChart::iOS {
class NSObject;
class UIColor;
class KRDateTimeRangeNavigator;
class KRRangeNavigatorScaleStyle;
class KRRangeNavigatorThumbStyle;
class KRRangeNavigatorTooltipStyle;
}  // namespace Kestrune::KrChart::iOS
namespace Kestrune::KrChart::XForms {
class KrRangeNavigator;
}

namespace Kestrune::RangeNavigator::XForms::iOS {

namespace model = ::Kestrune::KrChart::XForms;
namespace proxy = ::Kestrune::KrChart::iOS;

// How the navigator's settings reach the engine navigator. The navigator's model objects record
// no names: the renderer replays every property the model declares. During the first replay of
// an element a property is copied only when the application set it (also to its default value,
// since the engine's defaults differ from the model's); afterwards every change is copied. A few
// rows copy always (the style replays, fonts, dash arrays, tick widths).

// What the navigator mapper needs of its renderer: the style objects it replays onto the
// engine's own styles, and the content view.
class NavigatorHost {
 public:
  virtual ~NavigatorHost() = default;
  // The model style now in one of the six style slots (null: none) for the engine style of that
  // slot; the renderer follows it and replays it.
  virtual void ReplayStyle(const std::shared_ptr<model::RangeNavigatorStyleBase>& style,
                           const std::shared_ptr<proxy::NSObject>& engineStyle) = 0;
  // Shows the view (null: none) as the engine navigator's content.
  virtual void ShowContent(const std::shared_ptr<xf::View>& content) = 0;
};

// The 19 names of the navigator. A name no row knows changes nothing.
void MapRangeNavigatorProperty(std::string_view name, model::KrRangeNavigator& navigator,
                               proxy::KRDateTimeRangeNavigator& native, NavigatorHost& host,
                               bool firstReplay);

// The style classes' rows (8, 8 and 19 names).
void MapRangeNavigatorTooltipStyleProperty(std::string_view name,
                                           model::RangeNavigatorTooltipStyle& style,
                                           proxy::KRRangeNavigatorTooltipStyle& native,
                                           bool firstReplay);
void MapRangeNavigatorThumbStyleProperty(std::string_view name,
                                         model::RangeNavigatorThumbStyle& style,
                                         proxy::KRRangeNavigatorThumbStyle& native,
                                         bool firstReplay);
void MapRangeNavigatorScaleStyleProperty(std::string_view name,
                                         model::RangeNavigatorScaleStyle& style,
                                         proxy::KRRangeNavigatorScaleStyle& native,
                                         bool firstReplay);
// The class mapper of the style's class onto an engine style of the matching class; false (and
// nothing mapped) when the engine style is of another class.
bool MapRangeNavigatorStyleProperty(std::string_view name, model::RangeNavigatorStyleBase& style,
                                    proxy::NSObject& native, bool firstReplay);

// The names of the public settings of a model class (inherited ones of model classes included)
// in the order the class declares them: the names a replay goes through.
std::vector<std::string> ListPropertyNames(std::type_index modelClass);

// --- Conversions of the navigator -----------------------------------------------------------

// The font of the family at the size: a size that is no number is 9, no family is the
// navigator's family, a family that is not installed (an empty one included) gives the system
// font; attributes 1 bold, 2 italic, 3 both.
std::shared_ptr<const plat::text::Font> ToNavigatorFont(xf::FontAttributes attributes,
                                                        const std::optional<std::string>& family,
                                                        double size);
// The colour, or the fallback's when the colour is the platform's default colour.
std::shared_ptr<proxy::UIColor> ToNavigatorColor(const xf::Color& color, const xf::Color& fallback);
// Top, left, bottom, right, each truncated toward zero; a side that is no finite number is 0.
plat::cg::EdgeInsets ToNavigatorMargin(const xf::Thickness& thickness);
// The engine interval types of the flags, year to hour (0 to 5); no value gives all six.
std::vector<std::int32_t> ToNavigatorIntervals(std::optional<int> flags);
// The engine alignment of a scale label alignment (left 0, right 2, centre 1); none for a value
// outside the model's.
std::optional<std::int64_t> ToNavigatorAlignment(int alignment);

}  // namespace Kestrune::RangeNavigator::XForms::iOS
