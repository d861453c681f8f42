#pragma once

#include <memory>
#include <typeindex>
#include <vector>

#include "platform/forms/DateTime.h"
#include "platform/forms/Object.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"
#include "renderer/core/RendererTypes.h"

namespace xf {
class Color;
class Font;
}  // namespace xf
namespace plat::ns {
class Array;
}
namespace plat::text {
class Font;
}

namespace Kestrune::KrChart::XForms::iOS {

// Values between the model's forms types and the engine's. Pure functions: a new engine value
// at every call; the date conversions read the process' default time zone.

// The colour with the model colour's red, green, blue and alpha, as stored (the default
// colour is not treated specially: mappers decide on their fallbacks first).
std::shared_ptr<proxy::UIColor> ToUIColor(const xf::Color& color);

// The font of the family at the size (the system font for no or an empty family), with bold
// and italic from the attributes. A family that is not installed gives the system font of the
// size, attributes kept. Sizes that are not finite and positive are the default size.
std::shared_ptr<const plat::text::Font> ToUIFont(const xf::Font& font);

// The instant of a model date. Universal dates are taken as they are; local and unspecified
// ones are wall-clock times of the default time zone, read with the offset valid at that
// instant. Sub-second parts are kept.
plat::ns::Date ToNSDate(const xf::DateTime& date);
// The local date-time (kind Local) of an instant, with the offset valid at that instant.
// Instants outside the model's dates (year 1 to 9999, not finite) give the nearest end.
xf::DateTime ToDateTime(plat::ns::Date date);
// The instant of the date's wall-clock fields (year to second) read in the default time zone,
// whatever its kind; milliseconds are dropped.
plat::ns::Date ToNSDateByComponents(const xf::DateTime& date);

// An engine array of numbers, in order; empty for no sequence.
std::shared_ptr<plat::ns::Array> ToNSNumberArray(const std::vector<double>* values);

// A point's x value as the engine takes it: a date becomes a date, text stays text, numbers
// (of every arithmetic type, enumerations and booleans included) become numbers, null is nil.
// Any other value is passed as its text form.
plat::ns::Value ToNativeXValue(const xf::Object& x);

// An engine value as a model value of the requested type: text as text, a date as a local
// date-time, a number read as the requested arithmetic type (bool, 8- to 64-bit integers,
// float, double; truncated toward zero and saturated), else as a double. Any other value (nil
// is null) comes back as it is: an engine object as its proxy.
xf::Object ToManagedValue(const plat::ns::Value& value, std::type_index type);

}  // namespace Kestrune::KrChart::XForms::iOS
