#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/KRChartKeyNotification.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Color.h"

namespace kr {

// The colour and width of a line (axis lines, ticks, grid lines, connectors,
// the trackball line). Both start absent: each subclass sets its own defaults,
// and reports them under these "KRLineStyle." keys.
//
// The width is a number Value (nil when absent) whose float reading is the
// width in points; numbers compare by value (the integer 1 equals 1.0). A width
// whose float reading is not finite (NaN, an infinity, a double beyond the
// float range) is refused: nothing is stored or reported.
class KRLineStyle : public KRChartKeyNotification {
 public:
  static constexpr std::string_view kLineColorKey = "KRLineStyle.lineColor";
  static constexpr std::string_view kLineWidthKey = "KRLineStyle.lineWidth";

  KRLineStyle() = default;

  std::string className() const override { return "KRLineStyle"; }
  std::shared_ptr<KRChartKeyNotification> copy() const override;

  const plat::cg::ColorRef& lineColor() const { return lineColor_; }
  void setLineColor(plat::cg::ColorRef color);
  const plat::ns::Value& lineWidth() const { return lineWidth_; }
  void setLineWidth(plat::ns::Value width);

 private:
  plat::cg::ColorRef lineColor_;
  plat::ns::Value lineWidth_;
};

}  // namespace kr
