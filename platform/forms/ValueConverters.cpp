/*
 * Turns attribute text into boxed values through a table keyed by the C++ type wanted. The first
 * call into ValueConverters builds one shared Registry, whose constructor enters the built-in
 * types; Register and Enum add more entries or replace them. A caller gets a converter from Find
 * and runs its FromText, which calls a parser from the Parse namespace or an enumeration lookup
 * and boxes the result as an Object. The parsers share the small text helpers at the top, several
 * of which eat characters from the front of a string_view as they match. Bad text is reported by
 * returning false, not by throwing.
 */
#include "platform/forms/ValueConverters.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "platform/forms/Collections.h"
#include "platform/forms/DateTime.h"
#include "platform/forms/ValueTypes.h"

namespace xf {

namespace {

// The result is a view into the caller's text, so it lasts no longer than that text. Text of
// nothing but white space needs the early return, because begin would be npos and substr would
// throw.
std::string_view Trim(std::string_view text) {
  constexpr std::string_view space = " \t\r\n";
  const size_t begin = text.find_first_not_of(space);
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(space) - begin + 1);
}

// Folds ASCII letters only and does not consult the locale, so a keyword matches the same way on
// every machine. Bytes outside A-Z are compared as they are.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Splits at commas or runs of white space (white space around a comma belongs to it). False
// for an empty piece, as in "1,,2" or "1,".
bool SplitList(std::string_view text, std::vector<std::string_view>& parts) {
  constexpr std::string_view space = " \t\r\n";
  // Pieces are views into text, not copies. Empty or blank text skips the loop and succeeds with
  // no pieces, so a caller that needs at least one must check for that itself.
  parts.clear();
  text = Trim(text);
  size_t i = 0;
  while (i < text.size()) {
    // npos is the largest size_t, so min picks whichever separator was found, or the nearer of the
    // two. Only when neither exists does it stay npos, and the piece then runs to the end.
    const size_t end = std::min(text.find_first_of(",", i), text.find_first_of(space, i));
    const size_t stop = end == std::string_view::npos ? text.size() : end;
    // A separator where a piece should start means the piece is empty. In "1,,2" the first round
    // leaves i at 2, on the second comma, so stop equals i. A leading comma fails here too.
    if (stop == i) return false;
    parts.push_back(text.substr(i, stop - i));
    if (stop == text.size()) break;
    // This can't return npos: text was trimmed, so its last character is not white space and
    // text[i] stays in range. For "1 , 2" stop is 1, i moves to the comma at 2, and the search
    // after the comma moves it on to 4, the start of "2".
    i = text.find_first_not_of(space, stop);
    if (text[i] == ',') {
      i = text.find_first_not_of(space, i + 1);
      // Nothing follows the comma, as in "1,".
      if (i == std::string_view::npos) return false;
    }
  }
  return true;
}

// Parse::Double accepts NaN and the infinities; this narrows it for sizes and lists. Value may
// already hold one of them when the result is false, so read it only on true.
bool FiniteDouble(std::string_view text, double& value) {
  return Parse::Double(text, value) && std::isfinite(value);
}

// A number written with digits, a point, an exponent and signs only (from_chars would also
// take "inf" and "nan" in any case).
bool PlainNumber(std::string_view s) {
  // Only the characters are checked here, not their order: "1-2" passes and is refused later, when
  // from_chars stops before the end. Refusing empty text also lets Parse::Double call front()
  // afterwards.
  if (s.empty()) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
      return false;
  return true;
}

// One colour packed as 0xRRGGBB with no alpha. Parse::Colour scans the table from the top and
// ignores case, so the order of entries doesn't affect which name matches, as long as names stay
// unique.
struct NamedColour {
  const char* name;
  uint32_t rgb;
};
constexpr NamedColour kNamedColours[] = {{"aliceblue", 0xF0F8FF},
                                         {"antiquewhite", 0xFAEBD7},
                                         {"aqua", 0x00FFFF},
                                         {"aquamarine", 0x7FFFD4},
                                         {"azure", 0xF0FFFF},
                                         {"beige", 0xF5F5DC},
                                         {"bisque", 0xFFE4C4},
                                         {"black", 0x000000},
                                         {"blanchedalmond", 0xFFEBCD},
                                         {"blue", 0x0000FF},
                                         {"blueviolet", 0x8A2BE2},
                                         {"brown", 0xA52A2A},
                                         {"burlywood", 0xDEB887},
                                         {"cadetblue", 0x5F9EA0},
                                         {"chartreuse", 0x7FFF00},
                                         {"chocolate", 0xD2691E},
                                         {"coral", 0xFF7F50},
                                         {"cornflowerblue", 0x6495ED},
                                         {"cornsilk", 0xFFF8DC},
                                         {"crimson", 0xDC143C},
                                         {"cyan", 0x00FFFF},
                                         {"darkblue", 0x00008B},
                                         {"darkcyan", 0x008B8B},
                                         {"darkgoldenrod", 0xB8860B},
                                         {"darkgray", 0xA9A9A9},
                                         {"darkgreen", 0x006400},
                                         {"darkkhaki", 0xBDB76B},
                                         {"darkmagenta", 0x8B008B},
                                         {"darkolivegreen", 0x556B2F},
                                         {"darkorange", 0xFF8C00},
                                         {"darkorchid", 0x9932CC},
                                         {"darkred", 0x8B0000},
                                         {"darksalmon", 0xE9967A},
                                         {"darkseagreen", 0x8FBC8F},
                                         {"darkslateblue", 0x483D8B},
                                         {"darkslategray", 0x2F4F4F},
                                         {"darkturquoise", 0x00CED1},
                                         {"darkviolet", 0x9400D3},
                                         {"deeppink", 0xFF1493},
                                         {"deepskyblue", 0x00BFFF},
                                         {"dimgray", 0x696969},
                                         {"dodgerblue", 0x1E90FF},
                                         {"firebrick", 0xB22222},
                                         {"floralwhite", 0xFFFAF0},
                                         {"forestgreen", 0x228B22},
                                         {"fuchsia", 0xFF00FF},
                                         {"gainsboro", 0xDCDCDC},
                                         {"ghostwhite", 0xF8F8FF},
                                         {"gold", 0xFFD700},
                                         {"goldenrod", 0xDAA520},
                                         {"gray", 0x808080},
                                         {"green", 0x008000},
                                         {"greenyellow", 0xADFF2F},
                                         {"honeydew", 0xF0FFF0},
                                         {"hotpink", 0xFF69B4},
                                         {"indianred", 0xCD5C5C},
                                         {"indigo", 0x4B0082},
                                         {"ivory", 0xFFFFF0},
                                         {"khaki", 0xF0E68C},
                                         {"lavender", 0xE6E6FA},
                                         {"lavenderblush", 0xFFF0F5},
                                         {"lawngreen", 0x7CFC00},
                                         {"lemonchiffon", 0xFFFACD},
                                         {"lightblue", 0xADD8E6},
                                         {"lightcoral", 0xF08080},
                                         {"lightcyan", 0xE0FFFF},
                                         {"lightgoldenrodyellow", 0xFAFAD2},
                                         {"lightgray", 0xD3D3D3},
                                         {"lightgreen", 0x90EE90},
                                         {"lightpink", 0xFFB6C1},
                                         {"lightsalmon", 0xFFA07A},
                                         {"lightseagreen", 0x20B2AA},
                                         {"lightskyblue", 0x87CEFA},
                                         {"lightslategray", 0x778899},
                                         {"lightsteelblue", 0xB0C4DE},
                                         {"lightyellow", 0xFFFFE0},
                                         {"lime", 0x00FF00},
                                         {"limegreen", 0x32CD32},
                                         {"linen", 0xFAF0E6},
                                         {"magenta", 0xFF00FF},
                                         {"maroon", 0x800000},
                                         {"mediumaquamarine", 0x66CDAA},
                                         {"mediumblue", 0x0000CD},
                                         {"mediumorchid", 0xBA55D3},
                                         {"mediumpurple", 0x9370DB},
                                         {"mediumseagreen", 0x3CB371},
                                         {"mediumslateblue", 0x7B68EE},
                                         {"mediumspringgreen", 0x00FA9A},
                                         {"mediumturquoise", 0x48D1CC},
                                         {"mediumvioletred", 0xC71585},
                                         {"midnightblue", 0x191970},
                                         {"mintcream", 0xF5FFFA},
                                         {"mistyrose", 0xFFE4E1},
                                         {"moccasin", 0xFFE4B5},
                                         {"navajowhite", 0xFFDEAD},
                                         {"navy", 0x000080},
                                         {"oldlace", 0xFDF5E6},
                                         {"olive", 0x808000},
                                         {"olivedrab", 0x6B8E23},
                                         {"orange", 0xFFA500},
                                         {"orangered", 0xFF4500},
                                         {"orchid", 0xDA70D6},
                                         {"palegoldenrod", 0xEEE8AA},
                                         {"palegreen", 0x98FB98},
                                         {"paleturquoise", 0xAFEEEE},
                                         {"palevioletred", 0xDB7093},
                                         {"papayawhip", 0xFFEFD5},
                                         {"peachpuff", 0xFFDAB9},
                                         {"peru", 0xCD853F},
                                         {"pink", 0xFFC0CB},
                                         {"plum", 0xDDA0DD},
                                         {"powderblue", 0xB0E0E6},
                                         {"purple", 0x800080},
                                         {"red", 0xFF0000},
                                         {"rosybrown", 0xBC8F8F},
                                         {"royalblue", 0x4169E1},
                                         {"saddlebrown", 0x8B4513},
                                         {"salmon", 0xFA8072},
                                         {"sandybrown", 0xF4A460},
                                         {"seagreen", 0x2E8B57},
                                         {"seashell", 0xFFF5EE},
                                         {"sienna", 0xA0522D},
                                         {"silver", 0xC0C0C0},
                                         {"skyblue", 0x87CEEB},
                                         {"slateblue", 0x6A5ACD},
                                         {"slategray", 0x708090},
                                         {"snow", 0xFFFAFA},
                                         {"springgreen", 0x00FF7F},
                                         {"steelblue", 0x4682B4},
                                         {"tan", 0xD2B48C},
                                         {"teal", 0x008080},
                                         {"thistle", 0xD8BFD8},
                                         {"tomato", 0xFF6347},
                                         {"turquoise", 0x40E0D0},
                                         {"violet", 0xEE82EE},
                                         {"wheat", 0xF5DEB3},
                                         {"white", 0xFFFFFF},
                                         {"whitesmoke", 0xF5F5F5},
                                         {"yellow", 0xFFFF00},
                                         {"yellowgreen", 0x9ACD32}

};

// Returns -1 for a character that is no hex digit, which lets HexColour store and test the digit
// in one expression.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes the digits after the '#'. The length selects the form; other lengths, including none at
// all, reach the default case and fail.
bool HexColour(std::string_view hex, Color& value) {
  int digits[8];
  // Must come before the loop, which writes one entry of digits[8] per character.
  if (hex.size() > 8) return false;
  for (size_t i = 0; i < hex.size(); ++i)
    if ((digits[i] = HexDigit(hex[i])) < 0) return false;
  // Two digits form one byte scaled to 0..1: "80" gives 8 * 16 + 0 = 128, then 128 / 255, about
  // 0.502.
  auto pair = [&](int i) { return (digits[i] * 16 + digits[i + 1]) / 255.0; };
  // Multiplying by 17 is the same as writing the digit twice: A is 10, and 10 * 17 = 170 = 0xAA.
  // So #F00 and #FF0000 give the same colour.
  auto single = [&](int i) { return digits[i] * 17 / 255.0; };
  switch (hex.size()) {
    case 3:
      value = Color(single(0), single(1), single(2));
      return true;
    case 4:
      // Alpha comes first in the text but is the last constructor argument, hence index 0 at the
      // end. The eight-digit case does the same: "80FF0000" gives red 1, green 0, blue 0 and alpha
      // 128 / 255.
      value = Color(single(1), single(2), single(3), single(0));
      return true;
    case 6:
      value = Color(pair(0), pair(2), pair(4));
      return true;
    case 8:
      value = Color(pair(2), pair(4), pair(6), pair(0));
      return true;
    default:
      return false;
  }
}

// Reads a fixed number of digits.
bool Digits(std::string_view& s, size_t count, int& value) {
  // The digits are removed from s only when all of them were read; on failure s is unchanged,
  // though value may hold a partial number. Digits beyond count stay in s for the next step to
  // accept or refuse.
  if (s.size() < count) return false;
  value = 0;
  for (size_t i = 0; i < count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    value = value * 10 + (s[i] - '0');
  }
  s.remove_prefix(count);
  return true;
}

// One or two digits.
bool ShortNumber(std::string_view& s, int& value) {
  // The second character decides the width: "12/" reads 12, while "1/2" reads 1 and leaves the
  // slash. With "123/" it takes 12, and the caller's Expect for '/' then fails on the 3.
  if (s.size() >= 2 && s[1] >= '0' && s[1] <= '9') return Digits(s, 2, value);
  return Digits(s, 1, value);
}

// Consumes c if it is next and otherwise leaves s alone, so calls can be chained with || to walk
// through a fixed format.
bool Expect(std::string_view& s, char c) {
  if (s.empty() || s.front() != c) return false;
  s.remove_prefix(1);
  return true;
}

// HH:mm, then optionally :ss and a fraction of up to seven digits.
bool TimeOfDay(std::string_view& s, int& hour, int& minute, int& second, int64_t& ticks) {
  // Works from the front of s and leaves whatever follows the time for the caller, which must
  // check it. After a failure s may be partly consumed.
  if (!Digits(s, 2, hour) || !Expect(s, ':') || !Digits(s, 2, minute)) return false;
  if (hour > 23 || minute > 59) return false;
  second = 0;
  ticks = 0;
  // Seconds are optional, and a fraction can only follow seconds. Both outputs were set to zero
  // above, so the early returns leave them defined.
  if (s.empty() || s.front() != ':') return true;
  s.remove_prefix(1);
  if (!Digits(s, 2, second) || second > 59) return false;
  if (s.empty() || s.front() != '.') return true;
  s.remove_prefix(1);
  int64_t scale = DateTime::TicksPerSecond;
  size_t count = 0;
  while (!s.empty() && s.front() >= '0' && s.front() <= '9') {
    if (++count > 7) return false;
    // Each digit is worth a tenth of the one before. For ".25" the first adds 2 tenths of
    // TicksPerSecond and the second 5 hundredths, a quarter of a second in all. Integer arithmetic
    // keeps this free of rounding through a double.
    scale /= 10;
    ticks += (s.front() - '0') * scale;
    s.remove_prefix(1);
  }
  // A point with no digit after it, as in "12:30:05.", is refused.
  return count > 0;
}

// The tables behind ValueConverters. Nothing here locks them, so adding entries while another
// thread looks one up is a data race.
struct Registry {
  // Keyed by the exact type: T and std::optional<T> are separate entries, so a lookup doesn't have
  // to unwrap the optional.
  std::unordered_map<std::type_index, ValueConverter> converters;
  // Filled by AddEnum only, which is why EnumMembers gives an empty list for types that have a
  // converter but are no enumeration.
  std::unordered_map<std::type_index, std::vector<std::string>> enumMembers;
  Registry();
};

// A function-local static is built on the first call, so registration from another file's static
// initialiser finds the built-ins already in place. The Registry constructor must not call this
// function, directly or through ValueConverters::Add: re-entering the initialisation of a static
// is undefined behaviour. That is why the helpers below take the Registry as a parameter.
Registry& Converters() {
  static Registry registry;
  return registry;
}

// Gives plain text the signature Builtin expects. Unlike the other parsers it does not trim, so
// white space in a string attribute is kept.
bool TextValue(std::string_view text, std::string& value) {
  value = std::string(text);
  return true;
}

// Builds a new list for each conversion, so two properties set from the same text don't share one.
// Empty text gives an empty list, not a null pointer.
bool NumberList(std::string_view text, std::shared_ptr<List<double>>& value) {
  std::vector<double> numbers;
  if (!Parse::Numbers(text, numbers)) return false;
  value = std::make_shared<List<double>>(std::move(numbers));
  return true;
}

// White space separates colours as well as commas do, so "red blue" is two of them. One bad name
// fails the whole text, and value is assigned only after the last part has been read.
bool ColourList(std::string_view text, std::shared_ptr<List<Color>>& value) {
  auto colours = std::make_shared<List<Color>>();
  std::vector<std::string_view> parts;
  if (!SplitList(text, parts)) return false;
  for (std::string_view part : parts) {
    Color c;
    if (!Parse::Colour(part, c)) return false;
    colours->Add(c);
  }
  value = std::move(colours);
  return true;
}

// Assigning through operator[] replaces an earlier entry for the same type, so the last
// registration wins.
void AddTo(Registry& r, std::type_index type, ValueConverter converter) {
  r.converters[type] = std::move(converter);
}

// Does for a given Registry what ValueConverters::Register does for the shared one. T must be
// default-constructible, because the parser fills an existing object.
template <class T>
void Builtin(Registry& r, std::string expected, bool (*parse)(std::string_view, T&)) {
  auto convert = [parse](std::string_view text, Object& value) {
    T parsed{};
    // Returning before the assignment leaves the caller's Object as it was when the text is bad.
    if (!parse(text, parsed)) return false;
    value = Object::From(std::move(parsed));
    return true;
  };
  // The first entry copies expected and the second moves it, so this order matters. Both share the
  // same conversion: the entry for std::optional<T> also boxes a plain T, not an optional.
  AddTo(r, typeid(T), ValueConverter{expected, convert});
  AddTo(r, typeid(std::optional<T>), ValueConverter{std::move(expected), convert});
}

Registry::Registry() {
  Builtin<double>(*this, "a number", &Parse::Double);
  Builtin<float>(*this, "a number", &Parse::Float);
  Builtin<int>(*this, "a whole number", &Parse::Int);
  Builtin<bool>(*this, "True or False", &Parse::Bool);
  Builtin<std::string>(*this, "text", &TextValue);
  // Entered by hand because the boxed result is a std::string, not the type used as key. The text
  // is kept untrimmed.
  converters[typeid(Object)] = ValueConverter{"text", [](std::string_view text, Object& value) {
                                                value = Object::From(std::string(text));
                                                return true;
                                              }};
  Builtin<Color>(*this, "a colour name or #RGB, #ARGB, #RRGGBB or #AARRGGBB", &Parse::Colour);
  Builtin<xf::Thickness>(*this, "one, two or four numbers", &Parse::Thickness);
  Builtin<xf::Font>(*this, "a font: a family, a size, Bold or Italic, separated by commas",
                    &Parse::Font);
  Builtin<DateTime>(*this, "a date as yyyy-MM-dd or M/d/yyyy, optionally with a time",
                    &Parse::Date);
  Builtin<std::shared_ptr<List<double>>>(*this, "numbers separated by commas or spaces",
                                         &NumberList);
  Builtin<std::shared_ptr<List<Color>>>(*this, "colours separated by commas", &ColourList);
}

}  // namespace

// The non-template end of Register, which calls it once for T and once for its optional. It keeps
// the Registry type private to this file.
void ValueConverters::Add(std::type_index type, ValueConverter converter) {
  AddTo(Converters(), type, std::move(converter));
}

// Enum has already turned the members into numbers, so one compiled function serves all
// enumerations; box is the only part that knows the real type and casts the number back to it.
void ValueConverters::AddEnum(std::type_index type, std::type_index optionalType,
                              std::vector<std::pair<std::string, long long>> members, bool flags,
                              Object (*box)(long long)) {
  // Builds the text for error messages. Members Left and Top give "one of Left, Top"; with flags
  // it is "one or more of Left, Top, joined by commas".
  std::string expected = flags ? "one or more of " : "one of ";
  std::vector<std::string> names;
  for (size_t i = 0; i < members.size(); ++i) {
    expected += (i ? ", " : "") + members[i].first;
    names.push_back(members[i].first);
  }
  if (flags) expected += ", joined by commas";
  // The lambda takes over members, so names had to be collected before this point. It is copied
  // into both entries below, and each copy carries its own member table.
  auto convert = [members = std::move(members), flags, box](std::string_view text, Object& value) {
    auto lookup = [&](std::string_view part, long long& out) {
      part = Trim(part);
      // A linear search in registration order, so if a name was listed twice the first number is
      // used.
      for (const auto& [member, number] : members) {
        if (member == part) {
          out = number;
          return true;
        }
      }
      return false;
    };
    long long result = 0;
    if (!flags) {
      if (!lookup(text, result)) return false;
    } else {
      // Each name is looked up and its bits are merged: names with values 1 and 4 give 5.
      // Repeating a name changes nothing, and the result need not match a single member.
      size_t start = 0;
      for (;;) {
        const size_t comma = text.find(',', start);
        long long part = 0;
        // After a trailing comma start equals text.size(), which substr allows; it yields an empty
        // piece, and that fails the lookup unless a member has an empty name. Passing npos as the
        // count takes the rest of the text.
        if (!lookup(text.substr(start, comma == std::string_view::npos ? comma : comma - start),
                    part))
          return false;
        result |= part;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
      }
    }
    value = box(result);
    return true;
  };
  Registry& r = Converters();
  r.converters[type] = ValueConverter{expected, convert};
  r.converters[optionalType] = ValueConverter{expected, convert};
  // Copied for the plain type and then moved for the optional one; swapping the two steps would
  // leave one list empty.
  r.enumMembers[type] = names;
  r.enumMembers[optionalType] = std::move(names);
}

// The pointer refers to the entry inside the map. An unordered_map keeps its elements in place
// when it grows, so the pointer outlives later registrations, but registering the same type again
// changes the converter it points to.
const ValueConverter* ValueConverters::Find(std::type_index type) {
  Registry& r = Converters();
  auto it = r.converters.find(type);
  return it == r.converters.end() ? nullptr : &it->second;
}

// Returns a copy, so the caller may change or keep it without touching the registry.
std::vector<std::string> ValueConverters::EnumMembers(std::type_index type) {
  Registry& r = Converters();
  auto it = r.enumMembers.find(type);
  return it == r.enumMembers.end() ? std::vector<std::string>() : it->second;
}

namespace Parse {

bool Double(std::string_view text, double& value) {
  std::string_view s = Trim(text);
  // The special words are matched in exact case and before PlainNumber, which would refuse their
  // letters. "nan" or "inf" therefore fails.
  if (s == "NaN") {
    value = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  if (s == "Infinity" || s == "+Infinity" || s == "-Infinity") {
    value = s.front() == '-' ? -std::numeric_limits<double>::infinity()
                             : std::numeric_limits<double>::infinity();
    return true;
  }
  if (!PlainNumber(s)) return false;
  // from_chars does not accept a leading plus, so it is removed here. A lone "+" then leaves
  // nothing and "++1" still starts with a plus; both are refused.
  if (s.front() == '+') s.remove_prefix(1);
  if (s.empty() || s.front() == '+') return false;
  double result = 0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), result);
  // Parsing must use up the whole text: "1.5.2" stops after 1.5 and "12e" after 12, so both fail.
  // A number too large for a double, such as 1e999, comes back as an error. Value is written only
  // after this check.
  if (error != std::errc() || end != s.data() + s.size()) return false;
  value = result;
  return true;
}

bool Float(std::string_view text, float& value) {
  double d = 0;
  if (!Double(text, d)) return false;
  // Casting a finite double beyond the range of float is undefined, so 1e39 is refused here. NaN
  // and the infinities have float counterparts and pass.
  if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) return false;
  value = static_cast<float>(d);
  return true;
}

bool Int(std::string_view text, int& value) {
  std::string_view s = Trim(text);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty() || s.front() == '+') return false;
  int result = 0;
  // The integer from_chars stops at a point or an exponent, so "1.0" and "1e3" fail the end check.
  // 2147483648 is out of range for a 32-bit int and fails through error.
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), result);
  if (error != std::errc() || end != s.data() + s.size()) return false;
  value = result;
  return true;
}

// Only the two words count; numbers such as "1" and empty text are refused, leaving value
// unchanged.
bool Bool(std::string_view text, bool& value) {
  std::string_view s = Trim(text);
  if (EqualsIgnoringCase(s, "true")) {
    value = true;
    return true;
  }
  if (EqualsIgnoringCase(s, "false")) {
    value = false;
    return true;
  }
  return false;
}

bool Colour(std::string_view text, Color& value) {
  std::string_view s = Trim(text);
  if (s.empty()) return false;
  // A leading '#' settles the matter: if the digits are wrong, the text is not tried as a name.
  if (s.front() == '#') return HexColour(s.substr(1), value);
  // The toolkit's own named colours keep their exact components.
  static const std::pair<const char*, const Color*> own[] = {
      {"black", &Color::Black}, {"white", &Color::White}, {"red", &Color::Red},
      {"green", &Color::Green}, {"blue", &Color::Blue},   {"transparent", &Color::Transparent}};
  if (EqualsIgnoringCase(s, "default")) {
    value = Color::Default();
    return true;
  }
  // Searched before kNamedColours, so for a name in both, such as "green", the toolkit's constant
  // is the result. The list holds addresses, so the colour is read when it matches and not when
  // the list is built.
  for (const auto& [name, colour] : own) {
    if (EqualsIgnoringCase(s, name)) {
      value = *colour;
      return true;
    }
  }
  for (const NamedColour& named : kNamedColours) {
    if (EqualsIgnoringCase(s, named.name)) {
      // Splits 0xRRGGBB into bytes: orange, 0xFFA500, gives 255, 165 and 0. The red shift needs no
      // mask because table values have 24 bits.
      value =
          Color::FromRgb(static_cast<int>(named.rgb >> 16), static_cast<int>(named.rgb >> 8 & 0xFF),
                         static_cast<int>(named.rgb & 0xFF));
      return true;
    }
  }
  return false;
}

// Inside this namespace the function name hides the class, so the type has to be written as
// xf::Thickness. The same holds for Font below.
bool Thickness(std::string_view text, xf::Thickness& value) {
  std::vector<double> n;
  if (!Numbers(text, n)) return false;
  switch (n.size()) {
    case 1:
      value = xf::Thickness(n[0]);
      return true;
    case 2:
      value = xf::Thickness(n[0], n[1]);
      return true;
    case 4:
      value = xf::Thickness(n[0], n[1], n[2], n[3]);
      return true;
    // Three numbers have no agreed meaning here, and blank text gives a count of zero; both are
    // refused.
    default:
      return false;
  }
}

// Parts may come in any order and are sorted by what they look like. "Serif, 12, Bold" gives
// family Serif, size 12 and the bold attribute; "14" alone gives the system font at 14.
bool Font(std::string_view text, xf::Font& value) {
  std::string_view s = Trim(text);
  // Applies only when it is the whole text; as one part among others, "default" would be taken as
  // a family name.
  if (EqualsIgnoringCase(s, "default")) {
    value = xf::Font::Default();
    return true;
  }
  std::optional<std::string> family;
  double size = 0;
  bool sized = false;
  FontAttributes attributes = FontAttributes::None;
  size_t start = 0;
  for (;;) {
    // Splits at commas only, unlike SplitList, so a family name may contain spaces.
    const size_t comma = s.find(',', start);
    std::string_view part =
        Trim(s.substr(start, comma == std::string_view::npos ? comma : comma - start));
    double number = 0;
    // Catches blank text, doubled commas and a trailing comma.
    if (part.empty()) return false;
    // The style words are tested before the family branch, so they can't serve as family names.
    // Repeating one is harmless, as the flag is simply set again.
    if (EqualsIgnoringCase(part, "bold")) {
      attributes = attributes | FontAttributes::Bold;
    } else if (EqualsIgnoringCase(part, "italic")) {
      attributes = attributes | FontAttributes::Italic;
    } else if (PlainNumber(part) && FiniteDouble(part, number)) {
      // A second size, zero or a negative number fails the whole text.
      if (sized || number <= 0) return false;
      size = number;
      sized = true;
    } else {
      if (family) return false;
      family = std::string(part);
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // Without a size part, size is still 0 and is passed on as such to either factory.
  value = family ? xf::Font::OfSize(*family, size, attributes)
                 : xf::Font::SystemFontOfSize(size, attributes);
  return true;
}

bool Date(std::string_view text, DateTime& value) {
  std::string_view s = Trim(text);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  int64_t fraction = 0;
  DateTimeKind kind = DateTimeKind::Unspecified;
  // A dash in fifth place selects the year-first form; anything else is read as month/day/year, so
  // "3/5/2024" is 5 March.
  if (s.size() >= 5 && s[4] == '-') {
    if (!Digits(s, 4, year) || !Expect(s, '-') || !Digits(s, 2, month) || !Expect(s, '-') ||
        !Digits(s, 2, day))
      return false;
    if (!s.empty() && (s.front() == 'T' || s.front() == ' ')) {
      s.remove_prefix(1);
      if (!TimeOfDay(s, hour, minute, second, fraction)) return false;
      // Z is looked for only after a time, and only in the year-first form. Elsewhere it stays in
      // s and is refused below; without it the kind remains Unspecified.
      if (!s.empty() && s.front() == 'Z') {
        s.remove_prefix(1);
        kind = DateTimeKind::Utc;
      }
    }
  } else {
    if (!ShortNumber(s, month) || !Expect(s, '/') || !ShortNumber(s, day) || !Expect(s, '/') ||
        !Digits(s, 4, year))
      return false;
    if (!s.empty() && s.front() == ' ') {
      s.remove_prefix(1);
      if (!TimeOfDay(s, hour, minute, second, fraction)) return false;
    }
  }
  // Whatever the steps above did not consume makes the text invalid, for example an offset such as
  // "+02:00".
  if (!s.empty()) return false;
  // Month and day have only been read as digits, not checked against the calendar. An exception
  // thrown for an impossible date is turned into false, so it doesn't leave the converter. The
  // fraction is added as ticks because it can be finer than the millisecond argument, which is
  // passed as 0.
  try {
    value = DateTime(year, month, day, hour, minute, second, 0, kind).AddTicks(fraction);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool Numbers(std::string_view text, std::vector<double>& values) {
  std::vector<std::string_view> parts;
  if (!SplitList(text, parts)) return false;
  // Cleared only once the split has succeeded. If a later piece is no number, values keeps those
  // read before it, so callers must use it only on true.
  values.clear();
  for (std::string_view part : parts) {
    double number = 0;
    if (!PlainNumber(part) || !FiniteDouble(part, number)) return false;
    values.push_back(number);
  }
  return true;
}

}  // namespace Parse

}  // namespace xf
