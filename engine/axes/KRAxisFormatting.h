#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Value.h"

namespace plat::ns {
class Formatter;
}  // namespace plat::ns

namespace kr {

class KRAxis;

// Label texts shared by the axis kinds.
namespace axis_formatting {

// How a missing or unsuitable label formatter is treated.
enum class MissingFormatter {
  // A formatter that is not a number formatter, or none, is replaced by a
  // default number formatter (whole numbers).
  UseDefault,
  // None gives an empty text; a formatter of another kind is replaced by the
  // default number formatter.
  GiveEmptyText,
};

// The text of a number by the formatter (see MissingFormatter).
std::string numberText(const std::shared_ptr<plat::ns::Formatter>& formatter, double value,
                       MissingFormatter missing);

// The delegate's text for a label when the chart's delegate implements the
// axis label callback, else the text unchanged.
std::string delegateLabelText(KRAxis& axis, std::string text, const plat::ns::Value& value);

}  // namespace axis_formatting
}  // namespace kr
