#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/series/KRAccumulationSeries.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace kr {

class KRTriangularSegment;

// The base of the pyramid and funnel kinds, which stack one horizontal band
// per data point down the plot: the band outline, the share of the height left
// as gaps between bands, and the sideways shift of an exploded band. It draws
// every band's marker, value label and connector, anchored on the band's
// horizontal centre.
class KRTriangularSeries : public KRAccumulationSeries {
 public:
  static constexpr std::string_view kGapRatioKey = "gapRatio";
  static constexpr std::string_view kExplodeOffsetKey = "explodeOffset";
  // The border keys are the series base's.

  // A clear 2-point border, no gaps, explode offset 40 points.
  KRTriangularSeries();
  ~KRTriangularSeries() override;

  std::string className() const override { return "KRTriangularSeries"; }

  // ---- Settings (a change announces its key; a non-finite width or offset
  // is refused, a non-finite gap ratio reads as 0) ----

  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width);
  const plat::cg::ColorRef& borderColor() const { return borderColor_; }
  void setBorderColor(plat::cg::ColorRef color);
  double gapRatio() const { return gapRatio_; }
  void setGapRatio(double ratio);
  double explodeOffset() const { return explodeOffset_; }
  void setExplodeOffset(double offset);

  // The band at the position; null out of range.
  KRTriangularSegment* bandAt(std::int64_t position) const;
  // The data point a band position stands for: the position itself, or for
  // the funnel the point counted from the end.
  virtual std::int64_t pointIndexAtPosition(std::int64_t position) const { return position; }
  // Sum of |y| over the first n points with a value; 0 when n < 1.
  double calculateYSumValuesWithCount(std::int64_t count) const;
  // The gap ratio, 0 when it is not finite.
  double actualGapRatio() const;

  // "explodeIndex" moves the explosion among the existing bands; "explodeAll"
  // reaches them at once too, then goes to the series base with every other
  // key.
  void notifyObserverForKey(std::string_view key) override;

  // The bands; they have no entry animation, so an animating series is done
  // once they are drawn and its markers and labels may show (they fade in).
  void drawInContext(plat::cg::Context& context) override;

  // ---- Labels ----

  // Every band's marker, label and connector.
  void drawMarkerAndLabelInContext(plat::cg::Context& context) override;
  // The label box centred on x, and centred on y for the automatic and centre
  // positions, else starting at y.
  KRLabelPlacement labelPlacementAt(double x, double y, std::int64_t index,
                                    plat::cg::Size size) override;

 private:
  double borderWidth_ = 2;
  plat::cg::ColorRef borderColor_;
  double gapRatio_ = 0;
  double explodeOffset_ = 40;
};

}  // namespace kr
