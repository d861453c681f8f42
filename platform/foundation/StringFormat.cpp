/*
 * Expands a small set of percent conversions in one pass from left to right, copying the text
 * between them unchanged. Values are consumed in order through a shared cursor, and inserted text
 * goes straight to the output, so a percent sign inside a value is not expanded again.
 */
#include "platform/foundation/StringFormat.h"

#include <charconv>
#include <cstdint>

namespace plat::ns {

namespace {

template <class Int>
void appendInteger(std::string& out, Int value) {
  // The longest 64-bit value, -9223372036854775808, has 20 characters, so to_chars cannot run out
  // of room.
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, r.ptr);
}

}  // namespace

std::string formatString(std::string_view format, std::span<const Value> args) {
  std::string out;
  out.reserve(format.size() + 16 * args.size());
  std::size_t next = 0;
  // Gives null once the values run out; the callers then append nothing but still skip the
  // conversion.
  const auto take = [&]() -> const Value* { return next < args.size() ? &args[next++] : nullptr; };

  std::size_t i = 0;
  while (i < format.size()) {
    const std::size_t percent = format.find('%', i);
    if (percent == std::string_view::npos) {
      out.append(format.substr(i));
      break;
    }
    out.append(format.substr(i, percent - i));
    std::size_t j = percent + 1;
    if (j < format.size() && format[j] == '%') {
      out.push_back('%');
      i = j + 1;
      continue;
    }
    if (j < format.size() && format[j] == '@') {
      if (const Value* v = take()) out.append(v->description());
      i = j + 1;
      continue;
    }
    int longs = 0;
    // Stops at two, so in "%llld" the third 'l' becomes the conversion letter and the text is
    // copied as written.
    while (longs < 2 && j < format.size() && format[j] == 'l') {
      ++longs;
      ++j;
    }
    const char conversion = j < format.size() ? format[j] : '\0';
    if (conversion == 'd' || conversion == 'i') {
      if (const Value* v = take()) {
        if (longs == 0) {
          appendInteger(out, v->intValue());
        } else {
          appendInteger(out, v->integerValue());
        }
      }
      i = j + 1;
      continue;
    }
    if (conversion == 'u') {
      if (const Value* v = take()) {
        const auto bits = static_cast<std::uint64_t>(v->integerValue());
        if (longs == 0) {
          // Keeps the low 32 bits: -1 prints as 4294967295 here and as 18446744073709551615 with
          // an 'l'.
          appendInteger(out, static_cast<std::uint32_t>(bits));
        } else {
          appendInteger(out, bits);
        }
      }
      i = j + 1;
      continue;
    }
    // Not a conversion this knows: keep the percent sign and go on from the
    // character after it, so the rest shows as written.
    out.push_back('%');
    i = percent + 1;
  }
  return out;
}

}  // namespace plat::ns
