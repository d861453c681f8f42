#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/indicators/KRTechnicalIndicator.h"

namespace kr {

// The close as a percentage of the close `period` points earlier, drawn from
// the point at index `period`, with a centre line at 100 across all points. A
// division by an absent or zero close gives no value there (a gap).
class KRMomentumIndicator : public KRTechnicalIndicator {
 public:
  static constexpr std::string_view kPeriodKey = "period";
  static constexpr std::string_view kSignalLineColorKey = "signalLineColor";
  static constexpr std::string_view kCenterLineColorKey = "centerLineColor";
  static constexpr double kCenterLine = 100;

  KRMomentumIndicator();
  std::string className() const override { return "KRMomentumIndicator"; }

  // 10 by default; below 1 it is stored as 1 at the next computation.
  int period() const { return period_; }
  void setPeriod(int period) { setAndAnnounce(period_, period, kPeriodKey); }
  // Blue and red by default.
  const plat::cg::ColorRef& signalLineColor() const { return signalLineColor_; }
  void setSignalLineColor(plat::cg::ColorRef color) {
    setAndAnnounce(signalLineColor_, std::move(color), kSignalLineColorKey);
  }
  const plat::cg::ColorRef& centerLineColor() const { return centerLineColor_; }
  void setCenterLineColor(plat::cg::ColorRef color) {
    setAndAnnounce(centerLineColor_, std::move(color), kCenterLineColorKey);
  }

  // The y range always covers 95 to 105.
  using KRTechnicalIndicator::createSegments;
  void createSegments() override;
  // Draws with more points than `period`.
  void drawIndicatorContext(plat::cg::Context& context) override;
  // Not a number before index `period`.
  double getSignalPoints(int index) const override;
  int getTrackBallPeriod() const override { return period_; }
  const std::vector<double>& centerYPoints() const { return centerYPoints_; }

 private:
  int period_ = 10;
  plat::cg::ColorRef signalLineColor_;
  plat::cg::ColorRef centerLineColor_;
  std::vector<double> centerYPoints_;
};

}  // namespace kr
