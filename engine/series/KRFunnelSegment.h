#pragma once

#include <string>

#include "engine/series/KRTriangularSegment.h"

namespace kr {

// One band of a funnel, which narrows linearly from the full layer width at
// the top towards the bottom centre and turns into a vertical neck never
// narrower than the series' minimumWidth. The insets are the shares of the
// layer width cut off each side at the band's top and bottom edge.
class KRFunnelSegment : public KRTriangularSegment {
 public:
  std::string className() const override { return "KRFunnelSegment"; }

  double topHalfWidth() const { return topHalfWidth_; }
  void setTopHalfWidth(double inset) { topHalfWidth_ = inset; }
  double bottomHalfWidth() const { return bottomHalfWidth_; }
  void setBottomHalfWidth(double inset) { bottomHalfWidth_ = inset; }
  // Where the sides reach the neck, in layer points of the last draw; despite
  // their names the first lies on the right side and the second on the left.
  plat::cg::Point leftFunnelPoint() const { return leftFunnel_; }
  plat::cg::Point rightFunnelPoint() const { return rightFunnel_; }

  // Computes the outline for the series' layer, then draws. A layer of zero
  // width or height draws nothing.
  void drawSegmentInContext(plat::cg::Context& context) override;
  // The band, bent into the neck where the neck starts inside it.
  void drawSegment(plat::cg::Context& context) override;

  // The neck's inset for a layer of the width: (1 - minimumWidth / width) / 2.
  static double neckInset(double minimumWidth, double width);

 private:
  double topHalfWidth_ = 0;
  double bottomHalfWidth_ = 0;
  plat::cg::Point leftFunnel_;
  plat::cg::Point rightFunnel_;
};

}  // namespace kr
