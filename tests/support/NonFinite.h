#pragma once

#include <limits>

// The non-finite doubles the bad-input tests feed everywhere.
namespace test_support {
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr float kNaNf = std::numeric_limits<float>::quiet_NaN();
inline constexpr float kInff = std::numeric_limits<float>::infinity();
}  // namespace test_support
