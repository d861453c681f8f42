/*
 * Turns a boxed value into a double by trying null, the arithmetic types, bool and then text. The
 * numeric probe also serves the number test, so a boxed bool converts to 1 or 0 yet does not count
 * as a number. Text is parsed independently of the locale.
 */
#include "platform/forms/Convert.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace xf::Convert {

namespace {
template <class T>
bool TryNumber(const Object& value, double& out) {
  if (auto* v = value.TryValue<T>()) {
    out = static_cast<double>(*v);
    return true;
  }
  return false;
}

// int64_t is the same type as long on some platforms and long long on others, so both are listed;
// likewise the unsigned pair. Integers beyond 2^53 may be rounded: 9007199254740993 becomes
// 9007199254740992.
bool TryAnyNumber(const Object& value, double& out) {
  return TryNumber<double>(value, out) || TryNumber<int>(value, out) ||
         TryNumber<float>(value, out) || TryNumber<int64_t>(value, out) ||
         TryNumber<long>(value, out) || TryNumber<unsigned>(value, out) ||
         TryNumber<uint64_t>(value, out) || TryNumber<unsigned long>(value, out) ||
         TryNumber<short>(value, out) || TryNumber<unsigned short>(value, out) ||
         TryNumber<signed char>(value, out) || TryNumber<unsigned char>(value, out);
}

double ParseDouble(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r\n");
  size_t end = text.find_last_not_of(" \t\r\n");
  // Empty or all-blank text leaves here, before npos can enter the length below.
  if (begin == std::string::npos)
    throw FormatException("Input string was not in a correct format.");
  std::string_view s(text.data() + begin, end - begin + 1);
  if (s == "NaN") return std::numeric_limits<double>::quiet_NaN();
  if (s == "Infinity" || s == "+Infinity") return std::numeric_limits<double>::infinity();
  if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
  // from_chars rejects a leading plus, so "  +1.5 " is trimmed to "+1.5" and parsed as "1.5".
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double result = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), result);
  if (ec == std::errc::result_out_of_range) {
    throw std::overflow_error("Value was either too large or too small for a Double.");
  }
  // from_chars stops at the first character it cannot use; the ptr check refuses "12abc" instead
  // of returning 12.
  if (ec != std::errc() || ptr != s.data() + s.size()) {
    throw FormatException("Input string was not in a correct format.");
  }
  return result;
}
}  // namespace

bool IsNumber(const Object& value) {
  double ignored;
  return TryAnyNumber(value, ignored);
}

double ToDouble(const Object& value) {
  if (value.IsNull()) return 0.0;
  double result = 0;
  if (TryAnyNumber(value, result)) return result;
  if (auto* b = value.TryValue<bool>()) return *b ? 1.0 : 0.0;
  if (auto* s = value.TryValue<std::string>()) return ParseDouble(*s);
  throw InvalidCastException("Object of type '" + value.RuntimeTypeName() +
                             "' cannot be converted to a Double.");
}

}  // namespace xf::Convert
