#pragma once

#include "platform/forms/Object.h"

namespace xf {

class FormatException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The host's general value conversion, invariant culture.
namespace Convert {
// Null gives 0; numbers convert; booleans give 1 or 0; text is parsed as a number (leading and
// trailing white space allowed, FormatException otherwise); anything else (a date, an object)
// is an InvalidCastException.
double ToDouble(const Object& value);
// True for the boxed arithmetic types.
bool IsNumber(const Object& value);
}  // namespace Convert

}  // namespace xf
