#pragma once

// KR_DCHECK(condition): an internal invariant, checked in debug and sanitizer builds (NDEBUG not
// defined) and compiled out of release builds, where the condition is type-checked but never
// evaluated. A failed check names the condition and its place on stderr and aborts.
//
// It guards what our own code promises itself (a balanced state stack, a parent pointer that
// matches its owner). Input from outside the program is never checked with it: that gets a defined
// outcome in every build.

namespace plat::ns::detail {
[[noreturn]] void checkFailed(const char* condition, const char* file, int line);
}  // namespace plat::ns::detail

#ifndef NDEBUG
#define KR_DCHECK(condition)          \
  ((condition) ? static_cast<void>(0) \
               : ::plat::ns::detail::checkFailed(#condition, __FILE__, __LINE__))
#else
#define KR_DCHECK(condition) static_cast<void>(sizeof(static_cast<bool>(condition)))
#endif
