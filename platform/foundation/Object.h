#pragma once

#include <string>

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
};

}  // namespace plat::ns
