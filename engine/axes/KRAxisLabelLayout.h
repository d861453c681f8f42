#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/graphics/Geometry.h"

namespace plat::cg {
class Context;
}  // namespace plat::cg

namespace kr {

class KRAxis;

// Measures, places and draws the labels of one axis: the room they need across
// the axis, where along it each goes, which are hidden or moved to further rows
// (columns) when they collide, the plot offset the edge labels need, and the
// drawing of each visible label turned by the axis' rotation angle. The labels
// renderer makes a new layout for every measure and draws with the last one.
//
// Along the axis, label rectangles are in the coordinates of the rendered
// length (the axis' length less its plot offset at both ends): x from the left
// end of a horizontal axis, y from the top end of a vertical one. Across the
// axis, rows (columns) are placed from `offset`.
class KRAxisLabelLayout {
 public:
  virtual ~KRAxisLabelLayout();
  KRAxisLabelLayout(const KRAxisLabelLayout&) = delete;
  KRAxisLabelLayout& operator=(const KRAxisLabelLayout&) = delete;

  // A vertical layout for a vertical axis, else a horizontal one, with the
  // margin of the axis' label style. Null for no axis.
  static std::shared_ptr<KRAxisLabelLayout> axisLayoutWithAxis(const std::shared_ptr<KRAxis>& axis);

  std::shared_ptr<KRAxis> axis() const { return axis_.lock(); }

  // The room the labels need at the size the axis is measured at; fills the
  // lists and sets the axis' actualPlotOffset on the way.
  virtual plat::cg::Size measure(plat::cg::Size size);
  virtual void calculateActualPlotOffset(plat::cg::Size size);
  // Resolves collisions; the subclasses answer the labels' extent across.
  virtual float layoutElements();
  // Fills labelsRect and a first row holding every label.
  virtual void calculateLabelsBoundsForAvailableSize(float length) { (void)length; }
  // Draws the labels; `size` is the size of the axis' arrange rectangle.
  virtual void drawInContext(plat::cg::Context& context, plat::cg::Size size) {
    (void)context;
    (void)size;
  }

  // The corners of the label's turned box centred on the rectangle.
  std::array<plat::cg::Point, 4> rotatedPointsForRectAtIndex(const plat::cg::Rect& rect,
                                                             std::size_t index) const;
  // Whether two labels collide: turned boxes whose edges cross when rotated,
  // else rectangles that overlap or touch.
  bool rectAtIndexIntersectsWithRectAtIndex(const plat::cg::Rect& a, std::size_t indexA,
                                            const plat::cg::Rect& b, std::size_t indexB) const;
  // Puts the label into the first row, from `row` on, whose last label it does
  // not touch (a new row when none).
  void insertRectAtRowOrColumnColumnIndexAtItemIndex(const plat::cg::Rect& rect, std::size_t row,
                                                     std::size_t index);

  const std::vector<plat::cg::Size>& desiredSizes() const { return desiredSizes_; }
  // The rotated boxes; the desired sizes themselves when not rotated.
  const std::vector<plat::cg::Size>& computedSizes() const {
    return rotated_ ? computedSizes_ : desiredSizes_;
  }
  const std::vector<plat::cg::Rect>& labelsRect() const { return labelsRect_; }
  const std::vector<std::vector<std::size_t>>& rectsByRowsAndCols() const {
    return rectsByRowsAndCols_;
  }
  plat::cg::Size desiredSize() const { return desiredSize_; }
  const plat::cg::EdgeInsets& margin() const { return margin_; }
  void setMargin(const plat::cg::EdgeInsets& margin) { margin_ = margin; }
  float offset() const { return offset_; }
  void setOffset(float offset) { offset_ = offset; }
  // Rows (columns) stack away from the plot for outside labels, into it for
  // inside ones: upwards (rightwards) when true.
  bool opposed() const;

 protected:
  KRAxisLabelLayout() = default;

  // The rotation angle in degrees, 0 when not finite.
  float rotationAngle() const;
  bool hasRows() const { return !rectsByRowsAndCols_.empty(); }
  // Sum of the largest extent across (height or width) of each row's labels.
  float rowsExtent(bool heights) const;
  // Draws one label's box and text at (x, y) (the box's top-left corner less
  // the left margin for horizontal layouts), turned about the pivot when the
  // angle is not 0.
  void drawLabel(plat::cg::Context& context, std::size_t index, plat::cg::Point textOrigin,
                 const plat::cg::Rect& box, double angle, plat::cg::Point pivot) const;

  std::weak_ptr<KRAxis> axis_;
  std::vector<plat::cg::Size> desiredSizes_;
  std::vector<plat::cg::Size> computedSizes_;
  bool rotated_ = false;
  std::vector<plat::cg::Rect> labelsRect_;
  std::vector<std::vector<std::size_t>> rectsByRowsAndCols_;
  plat::cg::Size desiredSize_;
  plat::cg::EdgeInsets margin_;
  float offset_ = 0;
};

// Labels of a horizontal axis: collisions push labels into further rows.
class KRHorizontalLabelLayout : public KRAxisLabelLayout {
 public:
  KRHorizontalLabelLayout() = default;
  plat::cg::Size measure(plat::cg::Size size) override;
  void calculateActualPlotOffset(plat::cg::Size size) override;
  float layoutElements() override;
  void calculateLabelsBoundsForAvailableSize(float length) override;
  void drawInContext(plat::cg::Context& context, plat::cg::Size size) override;
};

// Labels of a vertical axis: collisions push labels into further columns.
class KRVerticalLabelLayout : public KRAxisLabelLayout {
 public:
  KRVerticalLabelLayout() = default;
  plat::cg::Size measure(plat::cg::Size size) override;
  void calculateActualPlotOffset(plat::cg::Size size) override;
  float layoutElements() override;
  void calculateLabelsBoundsForAvailableSize(float length) override;
  void drawInContext(plat::cg::Context& context, plat::cg::Size size) override;
};

}  // namespace kr
