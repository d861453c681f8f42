/*
 * Turns types and numbers into text for untyped values, and raises the cast failure whose message
 * is built from those type names.
 */
#include "platform/forms/Object.h"

#include <cxxabi.h>

#include <charconv>
#include <cstdlib>

namespace xf {

std::string RefObject::ToString() const {
  return TypeName(typeid(*this));
}

std::string TypeName(const std::type_info& type) {
  int status = 0;
  // Given no buffer, __cxa_demangle allocates one with malloc, so the name is copied before
  // std::free, which accepts the null of a failed call.
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string result = status == 0 && name ? name : type.name();
  std::free(name);
  return result;
}

std::string TypeName(std::type_index type) {
  int status = 0;
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string result = status == 0 && name ? name : type.name();
  std::free(name);
  return result;
}

namespace detail {
std::string FormatNumber(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[64];
  // Without a precision, to_chars writes the shortest digits that read back as the same double,
  // 5.0 as "5", and no terminator, so the end pointer bounds the string.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}
}  // namespace detail

std::type_index Object::RuntimeType() const {
  if (!ref_) return typeid(std::nullptr_t);
  return typeid(*ref_);
}

std::string Object::RuntimeTypeName() const {
  return ref_ ? TypeName(typeid(*ref_)) : std::string("null");
}

void ThrowInvalidCast(const Object& value, const std::type_info& to) {
  throw InvalidCastException("Unable to cast object of type '" + value.RuntimeTypeName() +
                             "' to type '" + TypeName(to) + "'.");
}

}  // namespace xf
