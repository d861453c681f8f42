#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/indicators/KRTechnicalIndicator.h"

namespace kr {

// The moving averages of the close values, each drawn as one line from the
// point at index period - 1: simple (SMA), exponential (EMA) and triangular
// (TMA). An absent close counts as 0.
class KRMovingAverageIndicator : public KRTechnicalIndicator {
 public:
  static constexpr std::string_view kPeriodKey = "period";
  static constexpr std::string_view kSignalLineColorKey = "signalLineColor";

  std::string className() const override { return "KRMovingAverageIndicator"; }

  // 50 by default; below 1 it is stored as 1 at the next computation.
  int period() const { return period_; }
  void setPeriod(int period) { setAndAnnounce(period_, period, kPeriodKey); }
  // Blue by default.
  const plat::cg::ColorRef& signalLineColor() const { return signalLineColor_; }
  void setSignalLineColor(plat::cg::ColorRef color) {
    setAndAnnounce(signalLineColor_, std::move(color), kSignalLineColorKey);
  }

  using KRTechnicalIndicator::createSegments;
  void createSegments() override;
  // Draws with at least `period` points.
  void drawIndicatorContext(plat::cg::Context& context) override;
  // The average at the data index; not a number before index period - 1.
  double getSignalPoints(int index) const override;
  int getTrackBallPeriod() const override { return period_; }

 protected:
  explicit KRMovingAverageIndicator(std::string name);
  // The averages of the closes, entry k at close k + period - 1.
  virtual std::vector<double> average(const std::vector<double>& closes) const = 0;

 private:
  int period_ = 50;
  plat::cg::ColorRef signalLineColor_;
};

// Each average is the mean of the last `period` closes.
class KRSMAIndicator : public KRMovingAverageIndicator {
 public:
  KRSMAIndicator() : KRMovingAverageIndicator("SMA") {}
  std::string className() const override { return "KRSMAIndicator"; }

 protected:
  std::vector<double> average(const std::vector<double>& closes) const override;
};

// Seeded with the mean of the first `period` closes, then smoothed by
// 2 / (period + 1) per close.
class KREMAIndicator : public KRMovingAverageIndicator {
 public:
  KREMAIndicator() : KRMovingAverageIndicator("EMA") {}
  std::string className() const override { return "KREMAIndicator"; }

 protected:
  std::vector<double> average(const std::vector<double>& closes) const override;
};

// A mean of means over the last `period` closes, weighting the middle of the
// window most.
class KRTMAIndicator : public KRMovingAverageIndicator {
 public:
  KRTMAIndicator() : KRMovingAverageIndicator("TMA") {}
  std::string className() const override { return "KRTMAIndicator"; }

 protected:
  std::vector<double> average(const std::vector<double>& closes) const override;
};

}  // namespace kr
