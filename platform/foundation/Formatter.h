#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Date.h"

namespace plat::ns {

// The common base of the number and the date formatter, so that a setting can hold
// either and a caller can ask any formatter for any kind of value. A formatter given
// a value of a kind it does not format answers no text (not an empty text).
//
// Formatters are shared objects compared by identity: hold them in shared_ptr. They
// keep their library formatter ready between calls and make it again only when a
// setting changes. Formatting may run on several threads at once; a setter must not
// run alongside any other use of the same formatter.
class Formatter {
 public:
  virtual ~Formatter() = default;
  Formatter(const Formatter&) = delete;
  Formatter& operator=(const Formatter&) = delete;

  virtual std::optional<std::string> stringFromNumber(double) const { return std::nullopt; }
  virtual std::optional<std::string> stringFromDate(Date) const { return std::nullopt; }

 protected:
  Formatter() = default;
};

}  // namespace plat::ns
