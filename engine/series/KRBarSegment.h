#pragma once

#include <cstdint>
#include <string>

#include "engine/series/KRChartSegment.h"

namespace kr {

// The column segment's twin for bar-like series (bar, stacking bar), whose
// axes are exchanged: the series' transform answers the vertical screen
// position first and the horizontal one second, so the bar reads the two
// coordinates crosswise. Same fields, border rule and hit test as the column;
// in addition a bar wholly outside the series layer is not drawn at all.
class KRBarSegment : public KRChartSegment {
 public:
  std::string className() const override { return "KRBarSegment"; }

  double x1() const { return x1_; }
  void setX1(double value) { x1_ = value; }
  double y1() const { return y1_; }
  void setY1(double value) { y1_ = value; }
  double x2() const { return x2_; }
  void setX2(double value) { x2_ = value; }
  double y2() const { return y2_; }
  void setY2(double value) { y2_ = value; }
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width) { borderWidth_ = width; }
  const plat::cg::ColorRef& borderColor() const { return borderColor_; }
  void setBorderColor(plat::cg::ColorRef color) { borderColor_ = std::move(color); }

  // Pixel edges of the last draw (horizontal left/right, vertical top/bottom).
  double left() const { return left_; }
  double right() const { return right_; }
  double top() const { return top_; }
  double bottom() const { return bottom_; }

  void drawSegment(plat::cg::Context& context) override;
  std::int64_t hitTest(plat::cg::Point location) override;
  void drawSegmentInContext(plat::cg::Context& context) override;

 private:
  double x1_ = 0;
  double y1_ = 0;
  double x2_ = 0;
  double y2_ = 0;
  double borderWidth_ = 0;
  plat::cg::ColorRef borderColor_;
  double left_ = 0;
  double right_ = 0;
  double top_ = 0;
  double bottom_ = 0;
};

}  // namespace kr
