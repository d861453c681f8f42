#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/indicators/KRTechnicalIndicator.h"

namespace kr {

// What the MACD indicator draws.
enum class KRMACDType : std::int64_t {
  Both = 0,       // MACD and signal lines, and the histogram
  Line = 1,       // MACD and signal lines
  Histogram = 2,  // the histogram only
};

// The moving average convergence divergence of the close values: the MACD
// line (short minus long exponential average, from point longPeriod - 1), its
// signal line (an exponential average of the MACD over `trigger` values, from
// point longPeriod + trigger - 2, kept in xPoints and yPoints) and a histogram
// of their difference as columns from the zero line. Absent closes are read,
// and kept, as 0.
class KRMACDIndicator : public KRTechnicalIndicator {
 public:
  static constexpr std::string_view kShortPeriodKey = "shortPeriod";
  static constexpr std::string_view kLongPeriodKey = "longPeriod";
  static constexpr std::string_view kTriggerKey = "trigger";
  static constexpr std::string_view kMacdTypeKey = "macdType";
  static constexpr std::string_view kSignalLineColorKey = "signalLineColor";
  static constexpr std::string_view kMacdLineColorKey = "macdLineColor";
  static constexpr std::string_view kHistogramColorKey = "histogramColor";

  KRMACDIndicator();
  std::string className() const override { return "KRMACDIndicator"; }

  // 12, 26 and 9 by default; below 1 each is stored as 1 at the next computation.
  int shortPeriod() const { return shortPeriod_; }
  void setShortPeriod(int period) { setAndAnnounce(shortPeriod_, period, kShortPeriodKey); }
  int longPeriod() const { return longPeriod_; }
  void setLongPeriod(int period) { setAndAnnounce(longPeriod_, period, kLongPeriodKey); }
  int trigger() const { return trigger_; }
  void setTrigger(int trigger) { setAndAnnounce(trigger_, trigger, kTriggerKey); }
  KRMACDType macdType() const { return macdType_; }
  void setMacdType(KRMACDType type) { setAndAnnounce(macdType_, type, kMacdTypeKey); }
  // Signal blue, MACD orange, histogram red.
  const plat::cg::ColorRef& signalLineColor() const { return signalLineColor_; }
  void setSignalLineColor(plat::cg::ColorRef color) {
    setAndAnnounce(signalLineColor_, std::move(color), kSignalLineColorKey);
  }
  const plat::cg::ColorRef& macdLineColor() const { return macdLineColor_; }
  void setMacdLineColor(plat::cg::ColorRef color) {
    setAndAnnounce(macdLineColor_, std::move(color), kMacdLineColorKey);
  }
  const plat::cg::ColorRef& histogramColor() const { return histogramColor_; }
  void setHistogramColor(plat::cg::ColorRef color) {
    setAndAnnounce(histogramColor_, std::move(color), kHistogramColorKey);
  }

  // Nothing unless longPeriod < the point count and longPeriod >= shortPeriod;
  // the signal and histogram need at least `trigger` MACD values.
  using KRTechnicalIndicator::createSegments;
  void createSegments() override;
  // The exponential average of the closes, or of the MACD values.
  std::vector<double> calculateEMA(int period, bool ofMacd);
  // The lines for types Both and Line, then the columns for Both and Histogram.
  void drawIndicatorContext(plat::cg::Context& context) override;
  // MACD, signal and histogram at the data index (the last two the null
  // object before the signal starts); null before the MACD starts or beyond
  // the last point.
  std::shared_ptr<plat::ns::Array> getSignalArray(int index) const override;
  // shortPeriod, longPeriod, trigger.
  std::shared_ptr<plat::ns::Array> getTrackBallArray() const override;
  KRIndicatorTrackballForm trackballForm() const override {
    if (macdType_ == KRMACDType::Line) return KRIndicatorTrackballForm::MACDLines;
    if (macdType_ == KRMACDType::Histogram) return KRIndicatorTrackballForm::MACDHistogram;
    return KRIndicatorTrackballForm::MACDLinesAndHistogram;
  }
  bool padsXRangeForHistogram() const override { return drawsHistogram(); }

  const std::vector<double>& macdPoints() const { return macdPoints_; }
  const std::vector<double>& signalLinePoints() const { return signalLinePoints_; }
  const std::vector<double>& histogramPoints() const { return histogramPoints_; }

 private:
  bool drawsLines() const { return macdType_ == KRMACDType::Both || macdType_ == KRMACDType::Line; }
  bool drawsHistogram() const {
    return macdType_ == KRMACDType::Both || macdType_ == KRMACDType::Histogram;
  }

  int shortPeriod_ = 12;
  int longPeriod_ = 26;
  int trigger_ = 9;
  KRMACDType macdType_ = KRMACDType::Both;
  plat::cg::ColorRef signalLineColor_;
  plat::cg::ColorRef macdLineColor_;
  plat::cg::ColorRef histogramColor_;
  std::vector<double> shortEMA_;
  std::vector<double> longEMA_;
  std::vector<double> macdPoints_;
  std::vector<double> newXPoints_;
  std::vector<double> signalLinePoints_;
  std::vector<double> histogramPoints_;
};

}  // namespace kr
