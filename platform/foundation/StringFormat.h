#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace plat::ns {

// Fills a format with values the way the engine's literal formats expect,
// without handing any text to printf (a user's text is never read as a format):
//   %@                   the value's description text
//   %d %i                its intValue (32-bit)
//   %ld %li %lld %lli    its integerValue
//   %u %lu %llu          its integerValue as an unsigned 64-bit number (32-bit for %u)
//   %%                   a percent sign
// Each conversion takes the next value; a conversion with no value left gives
// empty text, and values left over are ignored. Anything else after a percent
// sign (flags, widths, other letters such as "%K") is copied as written and
// takes no value.
std::string formatString(std::string_view format, std::span<const Value> args);

inline std::string formatString(std::string_view format, std::initializer_list<Value> args) {
  return formatString(format, std::span<const Value>(args.begin(), args.size()));
}

}  // namespace plat::ns
