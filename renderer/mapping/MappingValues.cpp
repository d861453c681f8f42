#include "renderer/mapping/MappingValues.h"

#include "binding/UIColor.h"
#include "platform/forms/ValueTypes.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/NumberFormatter.h"
#include "renderer/core/Conversions.h"
#include "renderer/core/NullHandleProxies.h"
#include "renderer/mapping/ChartDefaultStyles.h"

namespace Kestrune::KrChart::XForms::iOS::MappingValues {

namespace {
// 2001-01-02 21:00 UTC: every date field of it writes digits or names, none its own letter.
constexpr double kProbeSecondsSince1970 = 978307200.0 + 162000.0;
}  // namespace

std::shared_ptr<proxy::UIColor> ColorOr(const xf::Color& color, const xf::Color& fallback) {
  return ToUIColor(color.IsDefault() ? fallback : color);
}

std::shared_ptr<proxy::UIColor> ColorOrNil(const xf::Color& color) {
  if (color.IsDefault()) return std::make_shared<CustomColor>();
  return ToUIColor(color);
}

std::shared_ptr<plat::ns::Formatter> LabelFormatter(const std::optional<std::string>& format,
                                                    bool numericAxis) {
  if (!format) {
    if (numericAxis) return ChartDefaultStyles::NewNumberFormatter();
    return ChartDefaultStyles::NewDateFormatter();
  }
  // A format such as "yyyy" writes the probe date as "2001", which differs from the format, so
  // dates are formatted. "0.00" holds no date field and comes back unchanged, so it falls through
  // to the number formatter. A probe that yields no text at all counts as a date format.
  if (!numericAxis) {
    auto probe = plat::ns::DateFormatter::make(*format);
    auto text = probe->stringFromDate(plat::ns::Date(kProbeSecondsSince1970));
    if (!text || *text != *format) return plat::ns::DateFormatter::make(*format);
  }
  return plat::ns::NumberFormatter::make(*format);
}

}  // namespace Kestrune::KrChart::XForms::iOS::MappingValues
