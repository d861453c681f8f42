#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/foundation/Object.h"

namespace plat::ns {

// One value as the engine's data flows it around: nothing (nil), the null
// object (a placeholder for "no value" inside collections), a number, a date,
// a string, or another shared object. 24 bytes; numbers and dates never
// allocate, strings and objects are shared, never copied per value.
//
// Equality is the host's object equality, an equivalence relation so that
// values can key dictionaries and be searched in arrays:
//  - numbers numerically, whatever they were made from (integer 1 == number 1.0,
//    0.0 == -0.0), and NaN equal to NaN (unlike IEEE comparison; code that wants
//    IEEE semantics compares doubleValue()s);
//  - dates by their seconds (NaN equal to NaN likewise);
//  - strings by content (byte-wise);
//  - objects by identity;
//  - nil only to nil, the null object only to the null object;
//  - values of different kinds are never equal (a date is not the number of its
//    seconds).
// std::hash<Value> agrees with this equality, so std::unordered_map<Value, T>
// (ValueDictionary<T>) works with the default functors.
class Value {
 public:
  enum class Kind : std::uint8_t { Nil, Null, Number, Date, String, Object };

  // Nil: no value at all.
  Value() noexcept : kind_(Kind::Nil), integer_(false), bits_(0) {}

  static Value null() noexcept;
  static Value number(double value) noexcept;
  // A number made from an integer: it keeps the integer exactly (beyond 2^53
  // too) and shows as an integer.
  static Value integer(long long value) noexcept;
  // A date as seconds since 1970-01-01 00:00:00 UTC.
  static Value date(double secondsSince1970) noexcept;
  static Value string(std::string text);
  static Value string(std::shared_ptr<const std::string> text);
  // A null pointer gives nil.
  static Value object(std::shared_ptr<Object> object) noexcept;

  Value(const Value& other) noexcept;
  Value(Value&& other) noexcept;
  Value& operator=(const Value& other) noexcept;
  Value& operator=(Value&& other) noexcept;
  ~Value() { release(); }

  Kind kind() const { return kind_; }
  bool isNil() const { return kind_ == Kind::Nil; }
  bool isNull() const { return kind_ == Kind::Null; }
  bool isNumber() const { return kind_ == Kind::Number; }
  // A number made with integer().
  bool isIntegerNumber() const { return kind_ == Kind::Number && integer_; }
  bool isDate() const { return kind_ == Kind::Date; }
  bool isString() const { return kind_ == Kind::String; }
  bool isObject() const { return kind_ == Kind::Object; }

  // The numeric readings, as the host reads its objects:
  //  - a number its value, a date its seconds;
  //  - a string its leading number (parseLeadingDouble / parseLeadingInteger:
  //    "12abc" -> 12, "abc" -> 0);
  //  - nil, the null object and other objects 0.
  double doubleValue() const;
  // Rounded to single precision; beyond its range it is infinite (doubleToFloat).
  float floatValue() const;
  // Truncated toward zero and saturated to the type's range; NaN reads 0.
  // A string is read as a leading integer ("12.7" -> 12, "1e3" -> 1).
  int intValue() const;
  long long integerValue() const;
  // A number or date: non-zero (NaN counts as true). A string: true when its
  // first non-blank character, after an optional sign and leading zeros, is
  // one of Y y T t 1-9. Nil, the null object and other objects: false.
  bool boolValue() const;

  // Text without a formatter:
  //  - a number: an integer as such ("1", "-42"); a double as the shortest
  //    text that reads back as the same double ("3.5", "2", "0.1", "1e+20"),
  //    "nan", "inf", "-inf" for the non-finite ones;
  //  - a date: "yyyy-MM-dd HH:mm:ss +0000" in UTC (seconds rounded down);
  //  - a string: itself;
  //  - an object: its class name;
  //  - the null object "<null>", nil "(null)".
  std::string description() const;
  // As description(), except that nil gives the empty string.
  std::string stringValue() const;

  // The held string without copying; an empty string when this is no string.
  const std::string& stringRef() const;
  // The held object; null when this is no object.
  std::shared_ptr<Object> objectValue() const;
  // The held object as T when it is one; null otherwise.
  template <class T>
  std::shared_ptr<T> objectAs() const {
    return std::dynamic_pointer_cast<T>(objectValue());
  }

  friend bool operator==(const Value& a, const Value& b) noexcept;

  // Agrees with operator==.
  std::size_t hash() const noexcept;

 private:
  void release() noexcept;
  void copyFrom(const Value& other) noexcept;
  void moveFrom(Value& other) noexcept;

  Kind kind_;
  bool integer_;
  union {
    std::uint64_t bits_;  // zero for nil and the null object
    double double_;
    long long int_;
    std::shared_ptr<const std::string> string_;
    std::shared_ptr<Object> object_;
  };
};

// A total order for sorting (the ascending sort of arrays): -1, 0 or 1.
// Kinds rank nil < null object < number < date < string < object. Numbers
// compare numerically with NaN below every other number; dates by time, NaN
// first likewise; strings lexicographically by bytes (code point order for
// UTF-8); objects are all equivalent (a stable sort keeps their order).
int compareValues(const Value& a, const Value& b) noexcept;

// A y value is missing (a gap in a series) when it is nil, the null object,
// or reads as a single-precision number that is not finite: NaN, an infinity,
// or a finite double too large for a float (it reads as infinity). Strings read
// as their leading number, dates as their seconds, other objects as 0 (present).
bool isMissingNumber(const Value& value) noexcept;

// Rounds to the nearest float as IEEE conversion does, giving +-infinity
// beyond the float range rather than leaving the outcome undefined.
float doubleToFloat(double value) noexcept;

// The leading decimal number of a text as C's strtod reads it, whatever the
// process locale: blanks skipped, an optional sign, digits with an optional
// point and exponent; no hexadecimal, no "inf" or "nan" words. Text with no
// leading number reads 0; a number beyond the double range reads +-infinity,
// one below it +-0.
double parseLeadingDouble(std::string_view text) noexcept;

// The leading decimal integer of a text: blanks skipped, an optional sign,
// digits; saturated to the long long range. No leading integer reads 0.
long long parseLeadingInteger(std::string_view text) noexcept;

// The shortest text that reads back as the same double; "nan", "inf", "-inf"
// for the non-finite ones.
std::string numberText(double value);

template <class T>
using ValueDictionary = std::unordered_map<Value, T>;

}  // namespace plat::ns

template <>
struct std::hash<plat::ns::Value> {
  std::size_t operator()(const plat::ns::Value& value) const noexcept { return value.hash(); }
};
