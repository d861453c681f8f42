#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/series/KRRangeSeries.h"

namespace kr {

class KRColumnSegment;

// One column per point from its low to its high value, in the series' slot
// among the chart's side-by-side series (a KRColumnSegment, so the column's
// drawing, border and hit test); a point with a missing high or low gets an
// empty segment, so segment i belongs to point i. Each column grows from the
// middle of its range when animated.
class KRRangeColumnSeries : public KRRangeSeries {
 public:
  KRShapeDrawFunction legendGlyph() const override { return KRDrawRectangle; }
  static constexpr std::string_view kWidthKey = "width";
  static constexpr std::string_view kSpacingKey = "spacing";

  // Width 0.8, spacing 0, border width 2, the clear border colour.
  KRRangeColumnSeries();
  ~KRRangeColumnSeries() override;

  std::string className() const override { return "KRRangeColumnSeries"; }
  bool isSideBySide() const override { return true; }

  // Value compare (non-finite refused); a change announces "width" /
  // "spacing", which lay every side-by-side slot out again.
  double width() const override { return width_; }
  void setWidth(float width);
  float spacing() const { return spacing_; }
  void setSpacing(float spacing);
  // Value compare (non-finite refused) / identity compare; a change
  // announces "borderWidth" / "borderColor", which every segment takes.
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width);
  const plat::cg::ColorRef& borderColor() const { return borderColor_; }
  void setBorderColor(plat::cg::ColorRef color);

  // The slot of the last createSegments, as offsets from a point's x.
  std::optional<KRDoubleRange> getSideBySideInfo() const override { return sbs_; }

  std::shared_ptr<KRChartSegment> createSegmentInstance() override;
  void createSegments() override;
  // One column for point `index` at x (data units) from the low to the high
  // value; empty when either is missing.
  std::shared_ptr<KRColumnSegment> createRangeColumnSegmentWithXHighLowAndIndex(double x,
                                                                                double high,
                                                                                double low,
                                                                                std::int64_t index);
  std::shared_ptr<plat::ca::Animation> animationForSegment(KRChartSegment& segment) override;
  // Each segment grows from its own middle: the series draws them frame by frame into one layer.
  bool animatesSegmentsInOneLayer() const override { return true; }
  bool animatesSegmentsFrameByFrame() const override { return true; }
  std::shared_ptr<plat::ca::Animation> animationForSegmentsLayer(plat::ca::Layer& layer) override;
  void drawSegmentInAnimationFrame(KRChartSegment& segment, plat::cg::Context& context) override;

  // The middle of the column's slot at its high or low end.
  void positionsAtIndexWithXAndHigh(std::int64_t index, double& x, double& y) const override;
  void positionsAtIndexWithXAndLow(std::int64_t index, double& x, double& y) const override;

  void notifyObserverForKey(std::string_view key) override;

 private:
  void columnEnd(std::int64_t index, bool high, double& x, double& y) const;

  float width_ = 0.8f;
  float spacing_ = 0;
  double borderWidth_ = 2;
  plat::cg::ColorRef borderColor_;
  std::optional<KRDoubleRange> sbs_;
};

}  // namespace kr
