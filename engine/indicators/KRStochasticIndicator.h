#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/indicators/KRTechnicalIndicator.h"

namespace kr {

// The stochastic oscillator: where the close lies within the highs and lows
// of the last `period` points, in percent, smoothed over `kPeriod` values into
// %K (from point period + kPeriod - 2) and %K smoothed over `dPeriod` values
// into %D (from point period + kPeriod + dPeriod - 3, kept in xPoints and
// yPoints), with reference lines at 70 and 30. Absent highs, lows and closes
// are read, and kept, as 0. A window whose highest high equals its lowest low
// gives no value there.
class KRStochasticIndicator : public KRTechnicalIndicator {
 public:
  static constexpr std::string_view kPeriodKey = "period";
  static constexpr std::string_view kKPeriodKey = "kPeriod";
  static constexpr std::string_view kDPeriodKey = "dPeriod";
  static constexpr std::string_view kSignalLineColorKey = "signalLineColor";
  static constexpr std::string_view kUpperLineColorKey = "upperLineColor";
  static constexpr std::string_view kLowerLineColorKey = "lowerLineColor";
  static constexpr std::string_view kPeriodLineColorKey = "periodLineColor";
  static constexpr double kUpperLine = 70;
  static constexpr double kLowerLine = 30;

  KRStochasticIndicator();
  std::string className() const override { return "KRStochasticIndicator"; }

  // 12, 3 and 5 by default; below 1 each is stored as 1 at the next computation.
  int period() const { return period_; }
  void setPeriod(int period) { setAndAnnounce(period_, period, kPeriodKey); }
  int kPeriod() const { return kPeriod_; }
  void setKPeriod(int period) { setAndAnnounce(kPeriod_, period, kKPeriodKey); }
  int dPeriod() const { return dPeriod_; }
  void setDPeriod(int period) { setAndAnnounce(dPeriod_, period, kDPeriodKey); }
  // %D: blue; the reference lines red and green; %K gray.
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
  const plat::cg::ColorRef& periodLineColor() const { return periodLineColor_; }
  void setPeriodLineColor(plat::cg::ColorRef color) {
    setAndAnnounce(periodLineColor_, std::move(color), kPeriodLineColorKey);
  }

  // Segments in drawing order: %D, %K, the 70 line, the 30 line. The y range
  // starts at 25 to 85; none when %K cannot be computed.
  using KRTechnicalIndicator::createSegments;
  void createSegments() override;
  void calculateStochastic();
  // The moving average of `window` values from the raw percentages (forK: the %K line) or from
  // %K (the %D line), with the x values from index first + window - 2 on.
  void smaCalculation(int first, int window, bool forK);
  // Draws with more points than `period`.
  void drawIndicatorContext(plat::cg::Context& context) override;
  // %K and, where it exists, %D at the data index; null before %K starts or
  // beyond the last point.
  std::shared_ptr<plat::ns::Array> getSignalArray(int index) const override;
  // period, kPeriod, dPeriod.
  std::shared_ptr<plat::ns::Array> getTrackBallArray() const override;
  KRIndicatorTrackballForm trackballForm() const override {
    return KRIndicatorTrackballForm::Stochastic;
  }

  const std::vector<double>& stochasticValues() const { return stochasticValues_; }
  const std::vector<double>& periodPoints() const { return periodPoints_; }
  const std::vector<double>& periodXPoints() const { return periodXPoints_; }
  // Emptied by every computation and filled by none: the %D line is the base's yPoints.
  const std::vector<double>& signalLineValues() const { return signalLineValues_; }

 private:
  int period_ = 12;
  int kPeriod_ = 3;
  int dPeriod_ = 5;
  plat::cg::ColorRef signalLineColor_;
  plat::cg::ColorRef upperLineColor_;
  plat::cg::ColorRef lowerLineColor_;
  plat::cg::ColorRef periodLineColor_;
  std::vector<double> stochasticValues_;
  std::vector<double> periodPoints_;
  std::vector<double> periodXPoints_;
  std::vector<double> xValuesCopy_;
  std::vector<double> signalLineValues_;
};

}  // namespace kr
