#pragma once

#include <cfloat>

namespace kr {

// An immutable, ordered interval of doubles: start <= end for any two ordered
// inputs (the constructor swaps them), delta = end - start. Combining ranges
// makes a new one.
//
// A range computed from no values is the unset pair (kUnsetStart, kUnsetEnd):
// FLT_MIN and FLT_MAX widened to double. FLT_MIN is the smallest positive normal
// float (2^-126), not the most negative one: series seed their minima with
// FLT_MAX and their maxima with FLT_MIN, so a series without valid values ends
// up with exactly this pair once the constructor has ordered it.
class KRDoubleRange {
 public:
  static constexpr double kUnsetStart = static_cast<double>(FLT_MIN);
  static constexpr double kUnsetEnd = static_cast<double>(FLT_MAX);

  // The empty range [0, 0].
  constexpr KRDoubleRange() = default;
  // The two ends in either order. A NaN end is kept as given (no ordering
  // applies to it); such a range contains nothing.
  constexpr KRDoubleRange(double a, double b)
      : start_(a > b ? b : a), end_(a > b ? a : b), delta_(a > b ? a - b : b - a) {}

  static constexpr KRDoubleRange unset() { return {kUnsetStart, kUnsetEnd}; }

  constexpr double start() const { return start_; }
  constexpr double end() const { return end_; }
  constexpr double delta() const { return delta_; }

  // Both ends are exactly the unset markers.
  constexpr bool isUnset() const { return start_ == kUnsetStart && end_ == kUnsetEnd; }

  // The union. Only the receiver's ends are tested for the unset markers: an
  // unset start or end of the receiver is replaced by the argument's, while the
  // argument's ends always take part as ordinary numbers. So unset.addRange(r)
  // is r, but r.addRange(unset) reaches out to FLT_MIN and FLT_MAX.
  constexpr KRDoubleRange addRange(const KRDoubleRange& other) const {
    const double start =
        start_ == kUnsetStart ? other.start_ : (start_ < other.start_ ? start_ : other.start_);
    const double end = end_ == kUnsetEnd ? other.end_ : (end_ < other.end_ ? other.end_ : end_);
    return {start, end};
  }

  // Both ends included; NaN is never inside (nor is anything inside a range with
  // a NaN end).
  constexpr bool inside(double x) const {
    if (!(x <= end_)) return false;
    return start_ <= x;
  }

  friend constexpr bool operator==(const KRDoubleRange&, const KRDoubleRange&) = default;

 private:
  double start_ = 0;
  double end_ = 0;
  double delta_ = 0;
};

}  // namespace kr
