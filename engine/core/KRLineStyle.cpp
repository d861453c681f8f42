/*
 * Passes line colour and width changes, each with its key, to the inherited change helper.
 */
#include "engine/core/KRLineStyle.h"

#include <cmath>

namespace kr {

std::shared_ptr<KRChartKeyNotification> KRLineStyle::copy() const {
  return std::make_shared<KRLineStyle>();
}

void KRLineStyle::setLineColor(plat::cg::ColorRef color) {
  changeValue(lineColor_, std::move(color), kLineColorKey);
}

void KRLineStyle::setLineWidth(plat::ns::Value width) {
  // The check reads the width as a float, but the Value itself is stored.
  if (!std::isfinite(width.floatValue())) return;
  changeValue(lineWidth_, std::move(width), kLineWidthKey);
}

}  // namespace kr
