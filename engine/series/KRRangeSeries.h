#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/series/KRMultiValueSeries.h"

namespace kr {

// The base of the series whose points carry a high and a low value instead of
// one y value (range areas and range columns): two value lists parallel to the
// points (see KRMultiValueSeries), the ranges over both, the tooltip text and
// the label pass of a high and a low label per point.
class KRRangeSeries : public KRMultiValueSeries {
 public:
  enum ValueKind : std::size_t { kHigh = 0, kLow = 1 };

  ~KRRangeSeries() override;

  std::string className() const override { return "KRRangeSeries"; }
  KRSeriesKindTraits kindTraits() const override {
    KRSeriesKindTraits traits = KRMultiValueSeries::kindTraits();
    traits.range = true;
    return traits;
  }

  // The double readings of each point's high and low value, NaN where missing.
  const std::vector<double>& highValues() const { return valuesOfKind(kHigh); }
  const std::vector<double>& lowValues() const { return valuesOfKind(kLow); }
  float sumOfHighValues() const { return sumOfValues(kHigh); }
  float sumOfLowValues() const { return sumOfValues(kLow); }

  // A point's position: its high mark.
  void positionsAtIndexWithXAndY(std::int64_t index, double& x, double& y) const override {
    positionsAtIndexWithXAndHigh(index, x, y);
  }
  // Layer points of a point's high and low mark; NaN for both when the point
  // is not drawn (the kinds answer; NaN here).
  virtual void positionsAtIndexWithXAndHigh(std::int64_t index, double& x, double& y) const;
  virtual void positionsAtIndexWithXAndLow(std::int64_t index, double& x, double& y) const;

  // "High : h\rLow : l", or none when either value is missing.
  std::optional<std::string> tooltipLabelAtDataPointLabelFormatter(
      const KRChartDataPoint& point,
      const std::shared_ptr<plat::ns::Formatter>& formatter) const override;
  // The far end of the connector of a point's high (labelType 0) or low (any other) label whose
  // mark is at (x, y), angle in radians: mirrored by the label, the label style's position and
  // the order of the point's high and low. The label size is not used.
  plat::cg::Point calculateConnectorLinePositionWithCenterXCenterYIndexLabelTypeSizeAndAngle(
      double x, double y, std::int64_t index, int labelType, plat::cg::Size size,
      float angle) const;

 protected:
  // Label hooks: a high and a low label; an automatic label beyond its end of
  // the range (inside it when it would leave the layer), an inner one inside,
  // a centred one on its mark.
  std::vector<std::size_t> labelKinds() const override { return {kHigh, kLow}; }
  void labelMarkAtIndex(std::int64_t index, std::size_t kind, double& x, double& y) const override;
  plat::cg::Point labelConnectorEnd(double x, double y, std::int64_t index, std::size_t kind,
                                    float angle) const override;
  plat::cg::Point labelCorner(double x, double y, std::int64_t index, std::size_t kind,
                              plat::cg::Size size, KRDataMarkerLabelPosition position) override;
  plat::cg::Point fitLabelCorner(plat::cg::Point corner, double x, double y, std::int64_t index,
                                 std::size_t kind, plat::cg::Size size) override;
  plat::cg::Point rotationShift(plat::cg::Size size, int angle) override;

  std::size_t valueKindCount() const override { return 2; }
  const plat::ns::Value& valueOfPoint(const KRChartDataPoint& point,
                                      std::size_t kind) const override;

 private:
  // On which side the last label box lies, for the rotation of that label.
  bool labelInner_ = false;
  bool labelCentre_ = false;
};

}  // namespace kr
