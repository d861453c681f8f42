#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/series/KRMultiValueSeries.h"

namespace kr {

// The base of the open-high-low-close kinds (OHLC bars and candles): each
// point carries an open, a high, a low and a close value, kept in four value
// lists parallel to the points (see KRMultiValueSeries). Always side by side.
//
// Indicators read a financial series by its seriesName through the four value
// lists; those accessors are stable.
//
// Colours. A figure whose close is below the previous complete point's close
// is bear, any other (the first point, a point after an incomplete one, an
// equal close) bull; an explicit series colour overrides both, and the
// selected point takes the selection colour.
class KRFinancialSeries : public KRMultiValueSeries {
 public:
  static constexpr std::string_view kWidthKey = "width";
  static constexpr std::string_view kSpacingKey = "spacing";

  enum ValueKind : std::size_t { kHigh = 0, kLow = 1, kOpen = 2, kClose = 3 };

  // Bull (0.565, 0.659, 0.306), bear (0.757, 0.322, 0.267), width 0.8,
  // spacing 0, the empty series name.
  KRFinancialSeries();
  ~KRFinancialSeries() override;

  // Indicators bound by name read their prices from it, so its data changes reload them.
  KRSeriesKindTraits kindTraits() const override {
    KRSeriesKindTraits traits = KRMultiValueSeries::kindTraits();
    traits.financial = true;
    return traits;
  }
  const std::string* financialSeriesName() const override { return &seriesName_; }

  std::string className() const override { return "KRFinancialSeries"; }
  bool isSideBySide() const override { return true; }

  // ---- Values (read by the indicators) ----

  // The double readings of each point's value, NaN where it is missing.
  const std::vector<double>& highValues() const { return valuesOfKind(kHigh); }
  const std::vector<double>& lowValues() const { return valuesOfKind(kLow); }
  const std::vector<double>& openValues() const { return valuesOfKind(kOpen); }
  const std::vector<double>& closeValues() const { return valuesOfKind(kClose); }
  float sumOfOpenValues() const { return sumOfValues(kOpen); }
  float sumOfCloseValues() const { return sumOfValues(kClose); }
  float sumOfHighValues() const { return sumOfValues(kHigh); }
  float sumOfLowValues() const { return sumOfValues(kLow); }

  // ---- Settings ----

  // Identity compare; a change sets the chart's requiredSeriesRefresh and
  // announces "bullFillColor" / "bearFillColor" (the segments recolour).
  const plat::cg::ColorRef& bullFillColor() const { return bullFillColor_; }
  void setBullFillColor(plat::cg::ColorRef color);
  const plat::cg::ColorRef& bearFillColor() const { return bearFillColor_; }
  void setBearFillColor(plat::cg::ColorRef color);
  // Value compare; a non-finite value is refused. A change announces "width"
  // / "spacing", which lay every side-by-side slot out again.
  double width() const override { return width_; }
  void setWidth(float width);
  float spacing() const { return spacing_; }
  void setSpacing(float spacing);
  // The name indicators find the series by. A change announces "seriesName"
  // (every indicator of the chart reloads).
  const std::string& seriesName() const { return seriesName_; }
  void setSeriesName(std::string name);

  // The slot of the last createSegments, as offsets from a point's x.
  std::optional<KRDoubleRange> getSideBySideInfo() const override { return sbs_; }

  // ---- Colours and texts ----

  // The selection colour for the selected point, else the given colour when
  // there is one and the series has no colour of its own, else the segment
  // colour of the index.
  plat::cg::ColorRef getInteriorColorIndex(const plat::cg::ColorRef& color,
                                           std::int64_t index) const;
  // Bear when the previous point is complete and closes above this one.
  bool isBearAtIndex(std::int64_t index) const;
  // " Open\t: o\n High \t: h\n Low \t: l\n Close\t: c", or none when any of
  // the four values is missing.
  std::optional<std::string> tooltipLabelAtDataPointLabelFormatter(
      const KRChartDataPoint& point,
      const std::shared_ptr<plat::ns::Formatter>& formatter) const override;

  // "width", "spacing": the chart lays every side-by-side series out again;
  // other keys go to the base.
  void notifyObserverForKey(std::string_view key) override;

 protected:
  // Candles mark their open and close at the slot centre and place those
  // labels above and below.
  virtual bool drawsCandles() const { return false; }

  // Label hooks: open, close, high and low labels; an inner label on the
  // figure's side of its mark, an outer one away from it, any other position
  // centred; an automatic label is pushed back inside the layer.
  std::vector<std::size_t> labelKinds() const override;
  plat::cg::Point labelCorner(double x, double y, std::int64_t index, std::size_t kind,
                              plat::cg::Size size, KRDataMarkerLabelPosition position) override;
  plat::cg::Point fitLabelCorner(plat::cg::Point corner, double x, double y, std::int64_t index,
                                 std::size_t kind, plat::cg::Size size) override;
  plat::cg::Point rotationShift(plat::cg::Size size, int angle) override;

  std::size_t valueKindCount() const override { return 4; }
  const plat::ns::Value& valueOfPoint(const KRChartDataPoint& point,
                                      std::size_t kind) const override;
  // Takes the series' slot for a segment pass.
  KRDoubleRange computeSideBySideInfo();

 private:
  plat::cg::ColorRef bullFillColor_;
  plat::cg::ColorRef bearFillColor_;
  float width_ = 0.8f;
  float spacing_ = 0;
  std::string seriesName_;
  std::optional<KRDoubleRange> sbs_;
  // The last box was pushed down from the top or up from the bottom edge.
  bool isTop_ = false;
  bool isBottom_ = false;
};

}  // namespace kr
