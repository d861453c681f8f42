#pragma once

#include <string>
#include <string_view>

#include "engine/indicators/KRTechnicalIndicator.h"

namespace kr {

// The average true range: the high-low spread including gaps from the
// previous close, averaged over `period` points and smoothed after, drawn
// from the point at index period - 1. Absent highs, lows and closes are read,
// and kept, as 0.
class KRATRIndicator : public KRTechnicalIndicator {
 public:
  static constexpr std::string_view kPeriodKey = "period";
  static constexpr std::string_view kSignalLineColorKey = "signalLineColor";

  KRATRIndicator();
  std::string className() const override { return "KRATRIndicator"; }

  // 14 by default; below 1 it is stored as 1 at the next computation.
  int period() const { return period_; }
  void setPeriod(int period) { setAndAnnounce(period_, period, kPeriodKey); }
  // Blue by default.
  const plat::cg::ColorRef& signalLineColor() const { return signalLineColor_; }
  void setSignalLineColor(plat::cg::ColorRef color) {
    setAndAnnounce(signalLineColor_, std::move(color), kSignalLineColorKey);
  }

  // Computes with more points than `period`.
  using KRTechnicalIndicator::createSegments;
  void createSegments() override;
  void drawIndicatorContext(plat::cg::Context& context) override;
  // Not a number before index period - 1.
  double getSignalPoints(int index) const override;
  int getTrackBallPeriod() const override { return period_; }

 private:
  int period_ = 14;
  plat::cg::ColorRef signalLineColor_;
};

}  // namespace kr
