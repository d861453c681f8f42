#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/series/KRFinancialSeries.h"

namespace kr {

class KRCandleSegment;
class KRFinancialSegment;

// Open-high-low-close bars: one KRFinancialSegment per point, in the series'
// side-by-side slot, the open tick on the side where the x axis starts (so it
// keeps its side on screen when the axis is inversed). Bull and bear colours
// by the previous complete point's close (see KRFinancialSeries).
class KROHLCSeries : public KRFinancialSeries {
 public:
  KRShapeDrawFunction legendGlyph() const override { return KRDrawOHLCIcon; }
  static constexpr std::string_view kLineWidthKey = "lineWidth";

  // Line width 2.
  KROHLCSeries();
  ~KROHLCSeries() override;

  std::string className() const override { return "KROHLCSeries"; }

  // Points; value compare (NaN refused). A change sets the chart's
  // requiredSeriesRefresh and announces "lineWidth".
  double lineWidth() const { return lineWidth_; }
  void setLineWidth(double width);

  std::shared_ptr<KRChartSegment> createSegmentInstance() override;
  // One segment per point; an incomplete point (or a missing x) gets an
  // empty one, so segment i belongs to point i.
  void createSegments() override;
  // A new OHLC figure from its six points (data units): the series' alpha, the interior colour
  // and the series.
  std::shared_ptr<KRFinancialSegment>
  financialSegmentWithHighValueLowValueOpenStartValueOpenEndValueCloseStartValueCloseEndValueInterior(
      plat::cg::Point high, plat::cg::Point low, plat::cg::Point openStart, plat::cg::Point openEnd,
      plat::cg::Point closeStart, plat::cg::Point closeEnd, plat::cg::ColorRef interior);
  // Every segment takes the colours the placement gives it now.
  void resetColorForSeries() override;
  // The grow of each figure from the middle of its box; none when the
  // segment's animation is off.
  std::shared_ptr<plat::ca::Animation> animationForSegment(KRChartSegment& segment) override;
  // Each segment grows from its own middle: the series draws them frame by frame into one layer.
  bool animatesSegmentsInOneLayer() const override { return true; }
  bool animatesSegmentsFrameByFrame() const override { return true; }
  std::shared_ptr<plat::ca::Animation> animationForSegmentsLayer(plat::ca::Layer& layer) override;
  void drawSegmentInAnimationFrame(KRChartSegment& segment, plat::cg::Context& context) override;

  // A point's position: its high mark at the centre of its slot.
  void positionsAtIndexWithXAndY(std::int64_t index, double& x, double& y) const override;
  // Layer points of a point's marks (the label anchors): NaN for both when
  // the point has no drawn figure.
  void positionsAtIndexWithXAndOpen(std::int64_t index, double& x, double& y) const;
  void positionsAtIndexWithXAndClose(std::int64_t index, double& x, double& y) const;
  void positionsAtIndexWithXAndHigh(std::int64_t index, double& x, double& y) const;
  void positionsAtIndexWithXAndLow(std::int64_t index, double& x, double& y) const;

 protected:
  void labelMarkAtIndex(std::int64_t index, std::size_t kind, double& x, double& y) const override;
  // Colours segment k (an OHLC or candle segment) by the current settings.
  virtual void colourSegment(KRFinancialSegment& segment, std::int64_t index) const;
  // The figure of point `index` from its six points, coloured as colourSegment would colour it
  // (complete: the point has all four values).
  virtual std::shared_ptr<KRFinancialSegment> figureAtIndex(
      std::int64_t index, bool complete, const std::array<plat::cg::Point, 6>& points);
  // The segment of point i when it is drawn; null otherwise.
  const KRFinancialSegment* drawnSegmentAtIndex(std::int64_t index) const;
  void markAtIndex(std::int64_t index, ValueKind kind, double& x, double& y) const;

 private:
  double lineWidth_ = 2;
};

// Candles: a wick from the highest to the lowest of the four values and a body
// across the slot between the open and the close. A candle whose open lies
// above its close has a white body; wick and border take borderColor, or the
// candle's own bull or bear colour while borderColor is the shared clear
// colour.
class KRCandleSeries : public KROHLCSeries {
 public:
  KRShapeDrawFunction legendGlyph() const override { return KRDrawCandleIcon; }
  // Border width 2, the shared clear colour.
  KRCandleSeries();
  ~KRCandleSeries() override;

  std::string className() const override { return "KRCandleSeries"; }

  // Points; value compare (non-finite refused); announces "borderWidth".
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width);
  // Identity compare; announces "borderColor".
  const plat::cg::ColorRef& borderColor() const { return borderColor_; }
  void setBorderColor(plat::cg::ColorRef color);

  std::shared_ptr<KRChartSegment> createSegmentInstance() override;
  // A new candle from its six points (data units): as the OHLC figure, with the border colour.
  std::shared_ptr<KRCandleSegment>
  candleSegmentWithHighValueLowValueOpenStartValueOpenEndValueCloseStartValueCloseEndValueInteriorBorderColor(
      plat::cg::Point high, plat::cg::Point low, plat::cg::Point openStart, plat::cg::Point openEnd,
      plat::cg::Point closeStart, plat::cg::Point closeEnd, plat::cg::ColorRef interior,
      plat::cg::ColorRef borderColor);

 protected:
  std::shared_ptr<KRFinancialSegment> figureAtIndex(
      std::int64_t index, bool complete, const std::array<plat::cg::Point, 6>& points) override;
  // A wick from the extremes of all four values, the open and close marks at
  // the slot centre.
  bool drawsCandles() const override { return true; }
  void colourSegment(KRFinancialSegment& segment, std::int64_t index) const override;

 private:
  double borderWidth_ = 2;
  plat::cg::ColorRef borderColor_;
};

}  // namespace kr
