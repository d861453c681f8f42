/*
 * A tagged value: the kind and the integer flag say which union member is alive, raw bits for
 * numbers and dates or a shared pointer for strings and objects. Each factory starts from nil and
 * fills in one payload. Copies and moves go through copyFrom and moveFrom, which need a nil
 * target, and release brings a value back to that state. Readings turn the payload into a number,
 * a truth value or text, using the parsers near the end for strings. Equality and ordering share
 * one exact integer-to-double comparison, and hashing is built to match that equality.
 */
#include "platform/foundation/Value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace plat::ns {

namespace {

// Itself one past the long long maximum, so the range tests exclude it at the top but admit -2^63
// at the bottom.
constexpr double kTwo63 = 9223372036854775808.0;  // 2^63, exactly representable

// The exact integer a double holds, when it holds one within the long long range.
bool exactInteger(double d, long long& out) {
  if (!(d >= -kTwo63 && d < kTwo63)) return false;  // also rejects NaN
  const double t = std::trunc(d);
  if (t != d) return false;
  out = static_cast<long long>(t);
  return true;
}

// Adds the NaN case that == leaves out; without it a NaN key could not be found again in a
// ValueDictionary.
bool sameDouble(double a, double b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

// Exact comparison of an integer with a double, without rounding the integer.
// NaN ranks below every number.
int compareIntegerWithDouble(long long i, double d) {
  if (std::isnan(d)) return 1;
  // Both range checks must come before the cast below, which is undefined for a double outside the
  // long long range.
  if (d >= kTwo63) return -1;
  if (d < -kTwo63) return 1;
  const double t = std::trunc(d);
  const long long ti = static_cast<long long>(t);
  if (i != ti) return i < ti ? -1 : 1;
  // The whole parts tie, so the fraction decides: 3 against 3.5 leaves 0.5 and gives -1, -3
  // against -3.5 leaves -0.5 and gives 1.
  const double frac = d - t;
  if (frac == 0) return 0;
  return frac > 0 ? -1 : 1;
}

int compareDoubles(double a, double b) {
  const bool an = std::isnan(a);
  const bool bn = std::isnan(b);
  // Ordinary < and > are both false for NaN, which would make it tie with every number and break
  // the ordering a sort relies on.
  if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
  if (a < b) return -1;
  if (a > b) return 1;
  return 0;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

long long saturateToLongLong(double d) {
  if (std::isnan(d)) return 0;
  if (d >= kTwo63) return std::numeric_limits<long long>::max();
  if (d < -kTwo63) return std::numeric_limits<long long>::min();
  return static_cast<long long>(d);
}

int saturateToInt(long long v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// The longest result, the long long minimum, takes 20 characters, so the conversion cannot run out
// of room. No terminator is written; r.ptr marks the end.
std::string integerText(long long v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Days since 1970-01-01 to a proleptic Gregorian civil date.
void civilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
  // Counts from 0000-03-01 instead, so that a leap day falls at the end of its year. Day 0 becomes
  // 719468: era 4, day 135080 of the era, year 369 of the era, day 306 of the year, which comes
  // out as 1970-01-01.
  z += 719468;
  // An era is 400 years, or 146097 days. Division truncates toward zero, so negative days are
  // shifted first to round down and keep doe in 0 to 146096.
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days passed so far, so that dividing by 365 gives a year from 0 to 399.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months counted from March (0) to February (11); each run of five from March has 153 days,
  // which lets integer arithmetic stand in for a month table.
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  // January and February close the March-based year but belong to the next civil one.
  if (m <= 2) ++y;
}

std::string dateText(double seconds) {
  // Far beyond any calendar the engine shows; keep to plain number text there
  // rather than overflow the day arithmetic.
  if (!std::isfinite(seconds) || std::fabs(seconds) > 1e17) return numberText(seconds);
  // Floor rather than truncation, so times before 1970 round to the earlier second. For -0.5 the
  // total is -1, the remainder becomes 86399 and the day -1: 1969-12-31 23:59:59.
  const long long total = static_cast<long long>(std::floor(seconds));
  long long days = total / 86400;
  long long rest = total % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  long long year;
  unsigned month, day;
  civilFromDays(days, year, month, day);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u %02lld:%02lld:%02lld +0000", year, month, day,
                rest / 3600, rest / 60 % 60, rest % 60);
  return buf;
}

// Gives stringRef something to refer to that outlives the call.
const std::string& emptyString() {
  static const std::string empty;
  return empty;
}

}  // namespace

// --- construction -----------------------------------------------------------

Value Value::null() noexcept {
  Value v;
  v.kind_ = Kind::Null;
  return v;
}

Value Value::number(double value) noexcept {
  Value v;
  v.kind_ = Kind::Number;
  v.double_ = value;
  return v;
}

// The flag makes later readings use int_ instead of double_; the two are never converted at this
// point, which keeps large integers exact.
Value Value::integer(long long value) noexcept {
  Value v;
  v.kind_ = Kind::Number;
  v.integer_ = true;
  v.int_ = value;
  return v;
}

Value Value::date(double secondsSince1970) noexcept {
  Value v;
  v.kind_ = Kind::Date;
  v.double_ = secondsSince1970;
  return v;
}

Value Value::string(std::string text) {
  return string(std::make_shared<const std::string>(std::move(text)));
}

Value Value::string(std::shared_ptr<const std::string> text) {
  Value v;
  // A null pointer yields nil, so code that sees Kind::String can dereference string_ without a
  // check.
  if (!text) return v;
  v.kind_ = Kind::String;
  // The union holds plain bits until now. Placement new starts the pointer's lifetime, where an
  // assignment would treat those bits as an existing pointer and try to release it.
  new (&v.string_) std::shared_ptr<const std::string>(std::move(text));
  return v;
}

Value Value::object(std::shared_ptr<Object> object) noexcept {
  Value v;
  if (!object) return v;
  v.kind_ = Kind::Object;
  new (&v.object_) std::shared_ptr<Object>(std::move(object));
  return v;
}

// Delegating to the default constructor provides the nil target that copyFrom requires.
Value::Value(const Value& other) noexcept : Value() {
  copyFrom(other);
}

Value::Value(Value&& other) noexcept : Value() {
  moveFrom(other);
}

Value& Value::operator=(const Value& other) noexcept {
  if (this != &other) {
    // Copy first: `other` may be owned by the object this value holds.
    Value copy(other);
    release();
    moveFrom(copy);
  }
  return *this;
}

Value& Value::operator=(Value&& other) noexcept {
  if (this != &other) {
    // Empties `other` before release(), which may drop the last reference to the object that
    // contains it.
    Value taken(std::move(other));
    release();
    moveFrom(taken);
  }
  return *this;
}

// The union does not destroy its members, so the live pointer is destroyed by hand. Resetting to
// nil makes a second call harmless, as when the destructor runs on a value already moved from.
void Value::release() noexcept {
  if (kind_ == Kind::String) {
    string_.~shared_ptr();
  } else if (kind_ == Kind::Object) {
    object_.~shared_ptr();
  }
  kind_ = Kind::Nil;
  integer_ = false;
  bits_ = 0;
}

// Both expect *this to be nil.
void Value::copyFrom(const Value& other) noexcept {
  switch (other.kind_) {
    case Kind::String:
      new (&string_) std::shared_ptr<const std::string>(other.string_);
      break;
    case Kind::Object:
      new (&object_) std::shared_ptr<Object>(other.object_);
      break;
    default:
      // Carries a double or an integer alike as one 64-bit word, so integer_ has to be copied too
      // for the word to be read back correctly.
      bits_ = other.bits_;
      break;
  }
  kind_ = other.kind_;
  integer_ = other.integer_;
}

void Value::moveFrom(Value& other) noexcept {
  switch (other.kind_) {
    case Kind::String:
      new (&string_) std::shared_ptr<const std::string>(std::move(other.string_));
      break;
    case Kind::Object:
      new (&object_) std::shared_ptr<Object>(std::move(other.object_));
      break;
    default:
      bits_ = other.bits_;
      break;
  }
  kind_ = other.kind_;
  integer_ = other.integer_;
  // Moving a shared_ptr leaves an empty one that still needs destroying; this does it and leaves
  // the source nil, numbers and dates included.
  other.release();
}

// --- readings ---------------------------------------------------------------

double Value::doubleValue() const {
  switch (kind_) {
    case Kind::Number:
      // Integers beyond 2^53 may round here: 9007199254740993 reads as 9007199254740992.
      // Comparisons therefore take int_ directly.
      return integer_ ? static_cast<double>(int_) : double_;
    case Kind::Date:
      return double_;
    case Kind::String:
      return parseLeadingDouble(*string_);
    default:
      return 0;
  }
}

float Value::floatValue() const {
  return doubleToFloat(doubleValue());
}

long long Value::integerValue() const {
  switch (kind_) {
    case Kind::Number:
      return integer_ ? int_ : saturateToLongLong(double_);
    case Kind::Date:
      return saturateToLongLong(double_);
    case Kind::String:
      return parseLeadingInteger(*string_);
    default:
      return 0;
  }
}

int Value::intValue() const {
  // Saturates in two steps: 1e30 first becomes the long long maximum, then the int maximum.
  return saturateToInt(integerValue());
}

bool Value::boolValue() const {
  switch (kind_) {
    case Kind::Number:
      return integer_ ? int_ != 0 : double_ != 0;  // NaN != 0 holds: true
    case Kind::Date:
      return double_ != 0;
    case Kind::String: {
      const std::string& s = *string_;
      std::size_t i = 0;
      // Only the first character left after blanks, one sign and zeros counts: " -007" stops at 7
      // and is true, while "0.5" stops at the point and is false.
      while (i < s.size() && isBlank(s[i]))
        ++i;
      if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
      while (i < s.size() && s[i] == '0')
        ++i;
      if (i >= s.size()) return false;
      const char c = s[i];
      return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
    }
    default:
      return false;
  }
}

std::string Value::description() const {
  switch (kind_) {
    case Kind::Nil:
      return "(null)";
    case Kind::Null:
      return "<null>";
    case Kind::Number:
      return integer_ ? integerText(int_) : numberText(double_);
    case Kind::Date:
      return dateText(double_);
    case Kind::String:
      return *string_;
    case Kind::Object:
      return object_->className();
  }
  return {};
}

std::string Value::stringValue() const {
  return isNil() ? std::string() : description();
}

const std::string& Value::stringRef() const {
  // The reference points into the shared string, so it must not be used once the last holder of
  // that string has let go.
  return kind_ == Kind::String ? *string_ : emptyString();
}

std::shared_ptr<Object> Value::objectValue() const {
  return kind_ == Kind::Object ? object_ : nullptr;
}

// --- equality, hashing, ordering ---------------------------------------------

bool operator==(const Value& a, const Value& b) noexcept {
  // Past this check both sides hold the same kind, so the cases below may read the same union
  // member from each.
  if (a.kind_ != b.kind_) return false;
  switch (a.kind_) {
    case Value::Kind::Nil:
    case Value::Kind::Null:
      return true;
    case Value::Kind::Number:
      // Mixed pairs are compared without rounding. If integers were turned into doubles, 2^53 and
      // 2^53 + 1 would both equal the double 2^53 while differing from each other, and equality
      // would stop being transitive.
      if (a.integer_ && b.integer_) return a.int_ == b.int_;
      if (a.integer_) return compareIntegerWithDouble(a.int_, b.double_) == 0;
      if (b.integer_) return compareIntegerWithDouble(b.int_, a.double_) == 0;
      return sameDouble(a.double_, b.double_);
    case Value::Kind::Date:
      return sameDouble(a.double_, b.double_);
    case Value::Kind::String:
      // Values sharing one string are settled by the pointer, without reading the text.
      return a.string_ == b.string_ || *a.string_ == *b.string_;
    case Value::Kind::Object:
      return a.object_ == b.object_;
  }
  return false;
}

std::size_t Value::hash() const noexcept {
  switch (kind_) {
    case Kind::Nil:
      return 0x9e3779b97f4a7c15ull;
    case Kind::Null:
      return 0x7f4a7c159e3779b9ull;
    case Kind::Number:
    case Kind::Date: {
      // Equal numbers must hash alike whichever way they were made: hash the
      // integer a double holds, so 1 and 1.0 (and 0.0 and -0.0) meet.
      long long whole;
      if (integer_) {
        whole = int_;
      } else if (!exactInteger(double_, whole)) {
        // NaNs can differ in their bits yet compare equal here, so they all get one fixed hash.
        if (std::isnan(double_)) return 0x5bd1e9955bd1e995ull;
        return std::hash<double>{}(double_);
      }
      // Spreads whole-second dates away from the equal-looking numbers. This only reduces
      // collisions, since equality already tells the kinds apart.
      return std::hash<long long>{}(whole) ^ (kind_ == Kind::Date ? 0x2545f4914f6cdd1dull : 0);
    }
    case Kind::String:
      return std::hash<std::string_view>{}(*string_);
    case Kind::Object:
      return std::hash<const void*>{}(object_.get());
  }
  return 0;
}

int compareValues(const Value& a, const Value& b) noexcept {
  // Depends on the order of the Kind enumerators; rearranging them changes how mixed arrays sort.
  if (a.kind() != b.kind()) return a.kind() < b.kind() ? -1 : 1;
  switch (a.kind()) {
    case Value::Kind::Number:
      if (a.isIntegerNumber() && b.isIntegerNumber()) {
        const long long x = a.integerValue();
        const long long y = b.integerValue();
        return x < y ? -1 : (x > y ? 1 : 0);
      }
      if (a.isIntegerNumber()) return compareIntegerWithDouble(a.integerValue(), b.doubleValue());
      // The helper takes the integer first, so the sign is turned round: 1.5 against integer 1
      // asks for 1 against 1.5, gets -1 and returns 1.
      if (b.isIntegerNumber()) return -compareIntegerWithDouble(b.integerValue(), a.doubleValue());
      return compareDoubles(a.doubleValue(), b.doubleValue());
    case Value::Kind::Date:
      return compareDoubles(a.doubleValue(), b.doubleValue());
    case Value::Kind::String: {
      const int c = a.stringRef().compare(b.stringRef());
      // compare() promises only a sign, so the result is brought to -1, 0 or 1.
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    default:
      return 0;
  }
}

// --- free helpers -------------------------------------------------------------

bool isMissingNumber(const Value& value) noexcept {
  // These kinds read as 0, which is finite, so without this test they would pass for real points.
  if (value.isNil() || value.isNull()) return true;
  return !std::isfinite(value.floatValue());
}

float doubleToFloat(double value) noexcept {
  // The float range ends half an ulp above FLT_MAX (2^128 - 2^104): from
  // 2^128 - 2^103 on, round-to-nearest gives infinity. Converting such a double
  // with a cast is undefined behaviour in C++, so answer it here.
  constexpr double kOverflow = 0x1.ffffffp127;
  if (value >= kOverflow) return std::numeric_limits<float>::infinity();
  if (value <= -kOverflow) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);  // NaN converts to NaN
}

double parseLeadingDouble(std::string_view text) noexcept {
  std::size_t i = 0;
  while (i < text.size() && isBlank(text[i]))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    // The sign is taken here because from_chars does not accept a plus. A second sign, as in
    // "+-5", then fails the digit test and the text reads 0.
    negative = text[i] == '-';
    ++i;
  }
  // A number starts with a digit or a point followed by a digit; this also
  // keeps from_chars from reading "inf" and "nan" words.
  const bool startsNumber =
      i < text.size() &&
      (isDigit(text[i]) || (text[i] == '.' && i + 1 < text.size() && isDigit(text[i + 1])));
  if (!startsNumber) return negative ? -0.0 : 0.0;
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  double result = 0;
  const auto r = std::from_chars(first, last, result, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // from_chars leaves the result alone; decide between overflow and underflow
    // from the decimal magnitude: digits before the point (leading zeros
    // dropped) or minus the zeros after it, plus the exponent.
    const char* p = first;
    // Leading zeros carry no magnitude. "1e400" counts one digit plus 400, giving 401 and
    // infinity; "0.0001e-400" counts three zeros as -3, giving -403 and zero.
    while (p < r.ptr && *p == '0')
      ++p;
    long long magnitude = 0;
    bool seenDigit = false;
    while (p < r.ptr && isDigit(*p)) {
      ++magnitude;
      ++p;
      seenDigit = true;
    }
    if (p < r.ptr && *p == '.') {
      ++p;
      // Zeros after the point lower the magnitude only when no significant digit came before it.
      if (!seenDigit) {
        while (p < r.ptr && *p == '0') {
          --magnitude;
          ++p;
        }
      }
      while (p < r.ptr && isDigit(*p))
        ++p;
    }
    if (p < r.ptr && (*p == 'e' || *p == 'E')) {
      // Clamped: the exponent alone may saturate, and only its sign matters there.
      constexpr long long kLimit = 1'000'000'000'000;
      const long long exponent =
          parseLeadingInteger(std::string_view(p + 1, static_cast<std::size_t>(r.ptr - p - 1)));
      // Keeps the sum from overflowing when the exponent itself saturated at the long long limit.
      magnitude += std::clamp(exponent, -kLimit, kLimit);
    }
    // Out-of-range decimals lie near 10^308 or above, or near 10^-324 or below, so the magnitude
    // is far from 0 and its sign is enough.
    result = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (r.ec != std::errc()) {
    result = 0;
  }
  return negative ? -result : result;
}

long long parseLeadingInteger(std::string_view text) noexcept {
  std::size_t i = 0;
  while (i < text.size() && isBlank(text[i]))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Accumulate negatively so that the long long minimum is reachable.
  long long value = 0;
  constexpr long long kMin = std::numeric_limits<long long>::min();
  bool saturated = false;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    const int digit = text[i] - '0';
    if (saturated) continue;
    // Tests whether the next step would pass the minimum before taking it. At -922337203685477580
    // a digit 8 has the bound -922337203685477580 and fits exactly, while a 9 has the bound
    // -922337203685477579 and saturates.
    if (value < (kMin + digit) / 10) {
      saturated = true;
      continue;
    }
    value = value * 10 - digit;
  }
  if (saturated) return negative ? kMin : std::numeric_limits<long long>::max();
  if (negative) return value;
  // A positive 9223372036854775808 accumulates to the minimum, whose negation does not fit, so it
  // becomes the maximum.
  return value == kMin ? std::numeric_limits<long long>::max() : -value;
}

std::string numberText(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  // The shortest form of a double needs at most 24 characters, as in "-2.2250738585072014e-308",
  // so the error code needs no check.
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

}  // namespace plat::ns
