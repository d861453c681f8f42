#pragma once

#include <string>
#include <string_view>

namespace plat::ns {

// The root of the shared objects a Value can hold besides numbers, dates and
// strings (data points, arrays, anything the engine hands through its data
// source). Values compare and hash such objects by identity; the class name is
// what they show as text.
class Object {
 public:
  Object() = default;
  Object(const Object&) = default;
  Object& operator=(const Object&) = default;
  virtual ~Object() = default;

  virtual std::string className() const { return "Object"; }

  // Whether the object implements an optional operation of a protocol, named by
  // its selector ("chart:dataPointsForSeriesAtIndex:"). Callers ask before every
  // optional call, so "not implemented" stays distinct from any answer. An
  // implementer answers true for exactly the optional operations it overrides.
  virtual bool respondsTo(std::string_view selector) const {
    (void)selector;
    return false;
  }
};

}  // namespace plat::ns
