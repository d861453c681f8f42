#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/indicators/KRTechnicalIndicator.h"

namespace kr {

// Bollinger bands over the close values: the middle line (the moving average
// over `period` points, kept in xPoints and yPoints) and bands at
// `standardDeviations` times a rolling deviation above and below it, all from
// the point at index period - 1. Absent closes are read, and kept, as 0.
class KRBBIndicator : public KRTechnicalIndicator {
 public:
  static constexpr std::string_view kPeriodKey = "period";
  static constexpr std::string_view kStandardDeviationsKey = "standardDeviations";
  static constexpr std::string_view kSignalLineColorKey = "signalLineColor";
  static constexpr std::string_view kUpperLineColorKey = "upperLineColor";
  static constexpr std::string_view kLowerLineColorKey = "lowerLineColor";

  KRBBIndicator();
  std::string className() const override { return "KRBBIndicator"; }

  // 20 by default; below 1 it is stored as 1 at the next computation.
  int period() const { return period_; }
  void setPeriod(int period) { setAndAnnounce(period_, period, kPeriodKey); }
  // 2 by default; a negative value is stored as 0 at the next computation.
  double standardDeviations() const { return standardDeviations_; }
  void setStandardDeviations(double deviations) {
    setAndAnnounce(standardDeviations_, deviations, kStandardDeviationsKey);
  }
  // Middle blue, upper red, lower green.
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

  // Computes with at least `period` points; segments in drawing order: the
  // middle line, the upper band, the lower band.
  using KRTechnicalIndicator::createSegments;
  void createSegments() override;
  // Draws with more points than `period`.
  void drawIndicatorContext(plat::cg::Context& context) override;
  // Upper band, middle and lower band at the data index; null before the
  // lines start or beyond the last point.
  std::shared_ptr<plat::ns::Array> getSignalArray(int index) const override;
  // period and standardDeviations cut to a whole number.
  std::shared_ptr<plat::ns::Array> getTrackBallArray() const override;
  KRIndicatorTrackballForm trackballForm() const override {
    return KRIndicatorTrackballForm::Bands;
  }

  const std::vector<double>& upperBandValues() const { return upperBandValues_; }
  const std::vector<double>& lowerBandValues() const { return lowerBandValues_; }

 private:
  int period_ = 20;
  double standardDeviations_ = 2;
  plat::cg::ColorRef signalLineColor_;
  plat::cg::ColorRef upperLineColor_;
  plat::cg::ColorRef lowerLineColor_;
  std::vector<double> upperBandValues_;
  std::vector<double> lowerBandValues_;
};

}  // namespace kr
