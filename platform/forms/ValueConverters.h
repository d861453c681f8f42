#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/forms/Object.h"

namespace xf {

class Color;
class DateTime;
class Font;
class Thickness;

// Turns the text of a page markup attribute into a value of one type.
struct ValueConverter {
  // What the text must be, for error messages: "a number", "one of Left, Top, Right".
  std::string Expected;
  // False when the text is no value of the type.
  std::function<bool(std::string_view text, Object& value)> FromText;
};

// The converters page markup chooses by a property's value type. Built in: double, float,
// int, bool, std::string, Object (the text itself), Color, Thickness, Font, DateTime, arrays
// of numbers (List<double>) and of colours (List<Color>), each also as std::optional, and the
// forms toolkit's enumerations. Registration is meant for start-up; lookups take no lock.
class ValueConverters {
 public:
  // Registers a converter for T and for std::optional<T>.
  template <class T>
  static void Register(std::string expected, bool (*parse)(std::string_view text, T& value)) {
    auto convert = [parse](std::string_view text, Object& value) {
      T parsed{};
      if (!parse(text, parsed)) return false;
      value = Object::From(std::move(parsed));
      return true;
    };
    Add(typeid(T), ValueConverter{expected, convert});
    Add(typeid(std::optional<T>), ValueConverter{std::move(expected), convert});
  }

  // An enumeration by member name (exact case, surrounding white space ignored); a flags
  // enumeration also takes several names joined by commas.
  template <class E>
  static void Enum(std::initializer_list<std::pair<const char*, E>> members, bool flags = false) {
    std::vector<std::pair<std::string, long long>> table;
    for (const auto& [member, value] : members)
      table.emplace_back(member, static_cast<long long>(value));
    AddEnum(typeid(E), typeid(std::optional<E>), std::move(table), flags,
            [](long long v) { return Object::From(static_cast<E>(v)); });
  }

  // The converter for a value type; nullptr when there is none.
  static const ValueConverter* Find(std::type_index type);
  // The member names of a registered enumeration, in registration order; empty for other types.
  static std::vector<std::string> EnumMembers(std::type_index type);

 private:
  static void Add(std::type_index type, ValueConverter converter);
  static void AddEnum(std::type_index type, std::type_index optionalType,
                      std::vector<std::pair<std::string, long long>> members, bool flags,
                      Object (*box)(long long));
};

// The parsers behind the built-in converters. Numbers are read in the invariant culture;
// white space around a value is ignored.
namespace Parse {
// Also "NaN", "Infinity" and "-Infinity", as the host's parser takes them.
bool Double(std::string_view text, double& value);
bool Float(std::string_view text, float& value);
bool Int(std::string_view text, int& value);
// "True" or "False" in any case.
bool Bool(std::string_view text, bool& value);
// A colour name (any case; "Default" is the default colour) or #RGB, #ARGB, #RRGGBB, #AARRGGBB.
bool Colour(std::string_view text, Color& value);
// One uniform width, horizontal and vertical, or left, top, right and bottom; separated by
// commas or spaces, finite.
bool Thickness(std::string_view text, xf::Thickness& value);
// Parts separated by commas: a positive size, "Bold", "Italic", and at most one family name.
bool Font(std::string_view text, xf::Font& value);
// yyyy-MM-dd with an optional time (THH:mm, :ss, .fffffff, then an optional Z for UTC), or
// M/d/yyyy with an optional time after a space.
bool Date(std::string_view text, DateTime& value);
// Finite numbers separated by commas or spaces; empty text gives an empty list.
bool Numbers(std::string_view text, std::vector<double>& values);
}  // namespace Parse

}  // namespace xf
