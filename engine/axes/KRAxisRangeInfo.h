#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/KRDoubleRange.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace kr {

class KRAxis;

// The record an axis hands to the chart delegate's range callback: the bounds
// of its actual range (numbers, or dates on a date-time axis) and room for the
// delegate to set actual and visible bounds, which the axis reads back.
//
// A bound counts when it is a number, a date, or a string (read by its leading
// number). A bound that is nil, the null object, any other object, or reads as
// NaN or an infinity is ignored: the axis keeps its own bound there.
class KRAxisRangeInfo : public plat::ns::Object {
 public:
  // A record without an axis: its ranges read from its own bounds alone.
  KRAxisRangeInfo() = default;
  explicit KRAxisRangeInfo(std::weak_ptr<KRAxis> axis) : axis_(std::move(axis)) {}

  std::string className() const override { return "KRAxisRangeInfo"; }

  std::shared_ptr<KRAxis> axis() const { return axis_.lock(); }

  const plat::ns::Value& actualMinimum() const { return actualMinimum_; }
  void setActualMinimum(plat::ns::Value value) { actualMinimum_ = std::move(value); }
  const plat::ns::Value& actualMaximum() const { return actualMaximum_; }
  void setActualMaximum(plat::ns::Value value) { actualMaximum_ = std::move(value); }
  const plat::ns::Value& visibleMinimum() const { return visibleMinimum_; }
  void setVisibleMinimum(plat::ns::Value value) { visibleMinimum_ = std::move(value); }
  const plat::ns::Value& visibleMaximum() const { return visibleMaximum_; }
  void setVisibleMaximum(plat::ns::Value value) { visibleMaximum_ = std::move(value); }

  // The axis' actual (visible) range with each usable bound taken instead,
  // ordered. An axis that is gone, or has no range yet, contributes 0 ends.
  KRDoubleRange getActualRange() const;
  KRDoubleRange getVisibleRange() const;

  // The reading of a bound: its seconds for a date, its number for a number or
  // a string; nothing for a bound that is ignored (see above).
  static std::optional<double> boundValue(const plat::ns::Value& value);

 private:
  std::weak_ptr<KRAxis> axis_;
  plat::ns::Value actualMinimum_;
  plat::ns::Value actualMaximum_;
  plat::ns::Value visibleMinimum_;
  plat::ns::Value visibleMaximum_;
};

}  // namespace kr
