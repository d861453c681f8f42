#pragma once

#include <string>
#include <string_view>

#include "engine/indicators/KRTechnicalIndicator.h"

namespace kr {

// The relative strength index of the close values (0 to 100), drawn from the
// point at index `period` with reference lines at 70 and 30 across all points.
// Absent closes are read, and kept in closeValues, as 0.
class KRRSIIndicator : public KRTechnicalIndicator {
 public:
  static constexpr std::string_view kPeriodKey = "period";
  static constexpr std::string_view kSignalLineColorKey = "signalLineColor";
  static constexpr std::string_view kUpperLineColorKey = "upperLineColor";
  static constexpr std::string_view kLowerLineColorKey = "lowerLineColor";
  static constexpr double kUpperLine = 70;
  static constexpr double kLowerLine = 30;

  KRRSIIndicator();
  std::string className() const override { return "KRRSIIndicator"; }

  // 14 by default; below 1 it is stored as 1 at the next computation.
  int period() const { return period_; }
  void setPeriod(int period) { setAndAnnounce(period_, period, kPeriodKey); }
  // Blue, red and green by default.
  const plat::cg::ColorRef& signalLineColor() const { return signalLineColor_; }
  void setSignalLineColor(plat::cg::ColorRef color) {
    setAndAnnounce(signalLineColor_, std::move(color), kSignalLineColorKey);
  }
  const plat::cg::ColorRef& upperLineColor() const { return upperLineColor_; }
  void setUpperLineColor(plat::cg::ColorRef color) {
    setAndAnnounce(upperLineColor_, std::move(color), kUpperLineColorKey);
  }
  const plat::cg::ColorRef& lowerLineColor() const { return lowerLineColor_; }
  void setLowerLineColor(plat::cg::ColorRef color) {
    setAndAnnounce(lowerLineColor_, std::move(color), kLowerLineColorKey);
  }

  // The y range always covers 25 to 75.
  using KRTechnicalIndicator::createSegments;
  void createSegments() override;
  // Draws with more points than `period`.
  void drawIndicatorContext(plat::cg::Context& context) override;
  // Not a number before index `period`.
  double getSignalPoints(int index) const override;
  int getTrackBallPeriod() const override { return period_; }

 private:
  int period_ = 14;
  plat::cg::ColorRef signalLineColor_;
  plat::cg::ColorRef upperLineColor_;
  plat::cg::ColorRef lowerLineColor_;
};

}  // namespace kr
