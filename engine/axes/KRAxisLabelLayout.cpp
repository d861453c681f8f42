/*
 * Works out where the labels of one axis go and draws them, with a shared base and mirrored
 * subclasses for horizontal and vertical axes. A measure runs in a fixed order: text sizes, plot
 * offset, label rectangles along the rendered length, collisions, and last the extent across the
 * axis. Each step reads what the earlier ones stored, so the order matters. Drawing reuses those
 * lists and the axis' actualPlotOffset, and only there do rows or columns get their place across
 * the axis. The axis is held weakly, so a layout does not keep it alive.
 */
#include "engine/axes/KRAxisLabelLayout.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/axes/KRAxis.h"
#include "engine/axes/KRAxisLabel.h"
#include "engine/axes/KRAxisStyles.h"
#include "engine/axes/KRRangeAxisBase.h"
#include "engine/core/KRChartHost.h"
#include "engine/core/KRDrawing.h"
#include "engine/core/KRGeometry.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"
#include "platform/text/TextDrawing.h"

namespace kr {

namespace {

using plat::cg::finiteOrZero;

// The angle brought into [0, 360).
double normalizedAngle(double degrees) {
  // fmod keeps the sign of its input, so a negative remainder needs one more turn: -45 becomes
  // 315, and 725 becomes 5.
  double a = std::fmod(degrees, 360.0);
  if (a < 0) a += 360;
  return a;
}

// The plot offset the axis asks for: 0 when it is not a number.
float axisPlotOffset(const KRAxis& axis) {
  return finiteOrZero(axis.plotOffset());
}

bool isFitMode(const KRAxis& axis) {
  return axis.edgeLabelsDrawingMode() == KRAxisEdgeLabelsDrawingMode::Fit;
}

// The coefficients of the first and the last label (the axis has labels). Both labels are held
// first: asking for a coefficient may have the axis make new ones.
std::pair<float, float> edgeCoefficients(const KRAxis& axis) {
  const auto first = axis.visibleLabels().front();
  const auto last = axis.visibleLabels().back();
  return {static_cast<float>(axis.coefficientForValue(first->position())),
          static_cast<float>(axis.coefficientForValue(last->position()))};
}

}  // namespace

KRAxisLabelLayout::~KRAxisLabelLayout() = default;

std::shared_ptr<KRAxisLabelLayout> KRAxisLabelLayout::axisLayoutWithAxis(
    const std::shared_ptr<KRAxis>& axis) {
  if (!axis) return nullptr;
  std::shared_ptr<KRAxisLabelLayout> layout;
  // Any orientation other than horizontal gets the vertical layout, including one added later.
  if (axis->orientation() != KRAxisOrientation::Horizontal) {
    layout = std::make_shared<KRVerticalLabelLayout>();
  } else {
    layout = std::make_shared<KRHorizontalLabelLayout>();
  }
  layout->axis_ = axis;
  // Copied once. Measuring reads the margin from the style, while drawing uses this copy, so
  // setMargin moves the text and the row gaps but leaves the measured boxes alone.
  layout->margin_ = axis->labelStyle()->margin();
  return layout;
}

bool KRAxisLabelLayout::opposed() const {
  const auto axis = axis_.lock();
  if (!axis) return false;
  const bool outside = axis->labelStyle()->labelsPosition() == KRAxisLabelsPosition::Outside;
  // Being opposed and having inside labels cancel out: an opposed axis with outside labels gives
  // true, an opposed one with inside labels false, an ordinary one with inside labels true.
  return axis->isOpposedPosition() ? outside : !outside;
}

// Read from the axis at each call, whereas rotated_ and the sizes keep the angle of the last
// measure. A changed angle therefore needs a new measure before drawing.
float KRAxisLabelLayout::rotationAngle() const {
  const auto axis = axis_.lock();
  return axis ? finiteOrZero(axis->labelRotationAngle()) : 0.0f;
}

// Fills the size lists and has the plot offset set. The empty size it returns is not the result:
// the subclasses call this first and then build their own from the lists.
plat::cg::Size KRAxisLabelLayout::measure(plat::cg::Size size) {
  const auto axis = axis_.lock();
  if (!axis || axis->visibleLabels().empty()) return {};
  const float angle = rotationAngle();
  // Set before any size is read, because computedSizes() picks its list by this flag.
  rotated_ = angle != 0;
  const auto& style = *axis->labelStyle();
  const plat::cg::EdgeInsets& m = style.margin();
  for (const auto& label : axis->visibleLabels()) {
    // Every label starts visible. The edge and collision steps that follow only need to hide some,
    // and a label hidden in an earlier measure gets another chance.
    label->setVisible(true);
    const plat::cg::Size text =
        plat::text::measureText(label->formattedLabel(), style.font().get());
    const plat::cg::Size box(text.width + m.left + m.right, text.height + m.top + m.bottom);
    // Sizes are appended and the lists are not cleared here, so index i matches label i only on
    // the first measure of a layout.
    desiredSizes_.push_back(box);
    // The upright box around the turned label: 40 by 10 turned by 90 degrees takes 10 by 40.
    if (rotated_) computedSizes_.push_back(KRRotatedSize(box.width, box.height, angle));
  }
  // Virtual: the subclass version runs here and, in Fit mode, needs the sizes gathered above.
  calculateActualPlotOffset(size);
  return {};
}

void KRAxisLabelLayout::calculateActualPlotOffset(plat::cg::Size size) {
  (void)size;
  if (const auto axis = axis_.lock()) axis->setActualPlotOffset(axisPlotOffset(*axis));
}

std::array<plat::cg::Point, 4> KRAxisLabelLayout::rotatedPointsForRectAtIndex(
    const plat::cg::Rect& rect, std::size_t index) const {
  // An index without sizes gives four points at the origin. The centre comes from the turned size,
  // not from the rectangle's own: a 40 by 10 label at 90 degrees with its rectangle at (0, 0) is
  // centred at (5, 20).
  const auto& sizes = computedSizes();
  if (index >= desiredSizes_.size() || index >= sizes.size()) return {};
  const plat::cg::Size desired = desiredSizes_[index];
  const plat::cg::Size computed = sizes[index];
  const double cx = rect.origin.x + computed.width / 2;
  const double cy = rect.origin.y + computed.height / 2;
  return KRRotatedRectCorners(rotationAngle(), static_cast<float>(-desired.width / 2),
                              static_cast<float>(-desired.height / 2),
                              static_cast<float>(desired.width), static_cast<float>(desired.height),
                              static_cast<float>(cx), static_cast<float>(cy));
}

bool KRAxisLabelLayout::rectAtIndexIntersectsWithRectAtIndex(const plat::cg::Rect& a,
                                                             std::size_t indexA,
                                                             const plat::cg::Rect& b,
                                                             std::size_t indexB) const {
  // The upright boxes of slanted neighbours can overlap while the slanted labels run side by side
  // without touching, so turned labels are compared by their real corners.
  if (rotationAngle() != 0) {
    const auto pa = rotatedPointsForRectAtIndex(a, indexA);
    const auto pb = rotatedPointsForRectAtIndex(b, indexB);
    return KRPolygonsIntersect(pa, pb);
  }
  return KRRectsIntersect(a, b);
}

void KRAxisLabelLayout::insertRectAtRowOrColumnColumnIndexAtItemIndex(const plat::cg::Rect& rect,
                                                                      std::size_t row,
                                                                      std::size_t index) {
  // Only the last label of each row is compared, which relies on labels arriving in order along
  // the axis. The loop ends at the latest when it runs past the last row and adds one.
  for (;; ++row) {
    if (row >= rectsByRowsAndCols_.size()) {
      rectsByRowsAndCols_.push_back({index});
      return;
    }
    auto& cells = rectsByRowsAndCols_[row];
    if (cells.empty()) {
      cells.push_back(index);
      return;
    }
    const std::size_t last = cells.back();
    if (!rectAtIndexIntersectsWithRectAtIndex(rect, index, labelsRect_[last], last)) {
      cells.push_back(index);
      return;
    }
  }
}

// Changes only label visibility and the row lists; the rectangles stay where they are. The 0
// returned here is ignored by the subclasses, which sum up the rows afterwards. With fewer than
// two labels there is nothing to compare.
float KRAxisLabelLayout::layoutElements() {
  const auto axis = axis_.lock();
  if (!axis || !hasRows()) return 0;
  auto& labels = axis->visibleLabels();
  const std::size_t count = std::min(labels.size(), labelsRect_.size());
  if (count < 2) return 0;
  const auto collide = [this](std::size_t i, std::size_t j) {
    return rectAtIndexIntersectsWithRectAtIndex(labelsRect_[i], i, labelsRect_[j], j);
  };

  switch (axis->labelsIntersectAction()) {
    case KRAxisLabelsIntersectAction::Hide: {
      // Only value axes keep a colliding last label (a category axis is no
      // range axis).
      const auto* rangeAxis = dynamic_cast<const KRRangeAxisBase*>(axis.get());
      bool keepLast = false;
      if (rangeAxis) {
        // The negated comparison makes a zoom factor that is not a number count as not zoomed.
        const auto mode = rangeAxis->edgeLabelsVisibilityMode();
        keepLast = mode == KRAxisEdgeLabelsVisibilityMode::AlwaysVisible ||
                   (mode == KRAxisEdgeLabelsVisibilityMode::VisibleWhenNotZoomed &&
                    !(axis->zoomFactor() < 1));
      }
      const auto drawingMode = axis->edgeLabelsDrawingMode();
      const bool walkBack = drawingMode == KRAxisEdgeLabelsDrawingMode::Shift ||
                            drawingMode == KRAxisEdgeLabelsDrawingMode::Fit;
      const bool polarAngular = !axis->isVertical() && axis->isPolarRadarSeries();
      // The index of the last label that found room. Each label is compared with it, not with its
      // direct neighbour: for spans 0-30, 20-50 and 40-70, label 1 hits label 0 and is hidden,
      // then label 2 is clear of label 0 and stays.
      std::size_t kept = 0;
      for (std::size_t i = 1; i < count; ++i) {
        if (!collide(i, kept)) {
          kept = i;
        } else if (!(keepLast && i == count - 1)) {
          labels[i]->setVisible(false);
        } else if (walkBack) {
          // The last label stays and makes room: earlier labels that collide
          // with it give way, back to the first that does not.
          for (std::size_t j = i; j-- > 0;) {
            if (!collide(j, i)) break;
            labels[j]->setVisible(false);
          }
        } else {
          labels[i - 1]->setVisible(false);
        }
        // Undoes the hiding of label i just above, so on the angular axis of a polar or radar
        // chart a collision does not remove the label being tested.
        if (polarAngular) labels[i]->setVisible(true);
      }
      break;
    }
    case KRAxisLabelsIntersectAction::MultipleRows: {
      // The last label still in the first row. With spans 0-40, 30-70 and 60-100, label 1 hits
      // label 0 and moves down, label 2 is clear of label 0, and the rows become {0, 2} and {1}.
      std::size_t kept = 0;
      for (std::size_t i = 1; i < count; ++i) {
        if (collide(i, kept)) {
          // The first row starts out holding every label, so a moved one has to be taken out or it
          // would be drawn twice. The insertion may grow the outer list and invalidate this
          // reference, so it must not be used after that call.
          auto& first = rectsByRowsAndCols_.front();
          first.erase(std::remove(first.begin(), first.end(), i), first.end());
          insertRectAtRowOrColumnColumnIndexAtItemIndex(labelsRect_[i], 1, i);
        } else {
          kept = i;
        }
      }
      break;
    }
    default:
      break;
  }
  return 0;
}

// Hidden labels count with their rectangle's size, except those whose rectangle edge hiding has
// emptied. Rows with heights {20, 14} and {18} give 20 + 18 = 38.
float KRAxisLabelLayout::rowsExtent(bool heights) const {
  float sum = 0;
  for (const auto& row : rectsByRowsAndCols_) {
    double largest = 0;
    for (const std::size_t i : row) {
      if (i >= labelsRect_.size()) continue;
      const auto& size = labelsRect_[i].size;
      largest = std::max(largest, heights ? size.height : size.width);
    }
    sum = static_cast<float>(sum + largest);
  }
  return sum;
}

void KRAxisLabelLayout::drawLabel(plat::cg::Context& context, std::size_t index,
                                  plat::cg::Point textOrigin, const plat::cg::Rect& box,
                                  double angle, plat::cg::Point pivot) const {
  const auto axis = axis_.lock();
  if (!axis || index >= axis->visibleLabels().size()) return;
  const auto& style = *axis->labelStyle();
  // The saved state confines the turn to this label; without the restore at the end, later labels
  // would be drawn turned as well.
  context.save();
  if (angle != 0) {
    // Moving the pivot to the origin, turning and moving back makes the label turn about the pivot
    // instead of the context's origin.
    context.translateCTM(pivot.x, pivot.y);
    context.rotateCTM(KRDegreesToRadians(angle));
    context.translateCTM(-pivot.x, -pivot.y);
  }
  // One missing colour is drawn as clear, so a label may have only a border or only a background.
  // With neither, no box is drawn.
  if (style.backgroundColor() || style.borderColor()) {
    KRDrawRectangle(
        context, style.backgroundColor() ? style.backgroundColor() : plat::cg::Color::clearColor(),
        style.borderColor() ? style.borderColor() : plat::cg::Color::clearColor(), box,
        style.borderWidth());
  }
  plat::text::drawText(context, axis->visibleLabels()[index]->formattedLabel(), textOrigin,
                       style.font().get(), style.color().get());
  context.restore();
}

// ---------------------------------------------------------------------------
// Horizontal labels

plat::cg::Size KRHorizontalLabelLayout::measure(plat::cg::Size size) {
  const auto axis = axis_.lock();
  if (!axis || axis->visibleLabels().empty()) return {size.width, 0};
  KRAxisLabelLayout::measure(size);
  // The plot offset is taken off at both ends: a width of 300 with an offset of 20 leaves 260. The
  // base measure must have set the offset by now.
  calculateLabelsBoundsForAvailableSize(
      static_cast<float>(size.width - 2.0 * axis->actualPlotOffset()));
  const float extent = layoutElements();
  // Two units are added to the rows' extent, and the axis' labelExtent is the lower limit: an
  // extent of 30 gives 32, or 40 if labelExtent is 40.
  desiredSize_ = plat::cg::Size(size.width, std::max(extent + 2.0f, axis->labelExtent()));
  return desiredSize_;
}

void KRHorizontalLabelLayout::calculateActualPlotOffset(plat::cg::Size size) {
  const auto axis = axis_.lock();
  if (!axis) return;
  // Only Fit mode derives the offset from the edge labels; otherwise the base takes the offset the
  // axis asks for.
  if (!isFitMode(*axis) || axis->visibleLabels().empty() || computedSizes().empty()) {
    KRAxisLabelLayout::calculateActualPlotOffset(size);
    return;
  }
  const float p = axisPlotOffset(*axis);
  const auto& sizes = computedSizes();
  const float width = static_cast<float>(size.width);
  const auto [c0, cn] = edgeCoefficients(*axis);
  const float w0 = static_cast<float>(sizes.front().width);
  const float wn = static_cast<float>(sizes.back().width);
  // Left edges of the two edge labels over the full width, before any offset. For a width of 300,
  // a 40 wide first label at coefficient 0 and p = 0, x0 is -20; the test below gives -40 < 0, so
  // need0 is 20.
  const float x0 = width * c0 - w0 / 2;
  const float xn = width * cn - wn / 2;
  const bool inversed = axis->isInversed();
  // The last label is tested at its outer edge as the first one is: testing
  // its centre would leave a last label at the very end half outside the axis.
  const float need0 = (p + x0 - w0 / 2 < (inversed ? width : 0.0f)) ? w0 / 2 : 0.0f;
  const float needn = (xn + wn + wn / 2 - p > (inversed ? 0.0f : width)) ? wn / 2 : 0.0f;
  // The largest need wins and applies to both ends, and the offset the axis asked for is never
  // reduced.
  axis->setActualPlotOffset(finiteOrZero(std::max({p, need0, needn})));
}

float KRHorizontalLabelLayout::layoutElements() {
  // Must run first: it spreads the labels over the rows whose heights are then summed.
  KRAxisLabelLayout::layoutElements();
  return rowsExtent(true);
}

void KRHorizontalLabelLayout::calculateLabelsBoundsForAvailableSize(float length) {
  const auto axis = axis_.lock();
  // Starts again with a single row, so rows from earlier collisions do not linger.
  rectsByRowsAndCols_.assign(1, {});
  labelsRect_.clear();
  if (!axis) return;
  // The labels as they were measured: asking for a coefficient may have the axis make new ones.
  const auto labels = axis->visibleLabels();
  const auto& sizes = computedSizes();
  const std::size_t count = std::min(labels.size(), sizes.size());
  for (std::size_t i = 0; i < count; ++i) {
    const plat::cg::Size s = sizes[i];
    const float c = static_cast<float>(axis->coefficientForValue(labels[i]->position()));
    // Centres the label on its value: length 300, coefficient 0.5 and width 40 give x = 130.
    const float x = static_cast<float>(length * c - s.width / 2);
    rectsByRowsAndCols_.front().push_back(i);
    labelsRect_.emplace_back(x, 0, s.width, s.height);
  }
  if (labelsRect_.empty()) return;
  auto& first = labelsRect_.front();
  auto& last = labelsRect_.back();
  // With a single label, first and last are the same rectangle, and the test at the far end sees
  // what the near-end test left.
  switch (axis->edgeLabelsDrawingMode()) {
    case KRAxisEdgeLabelsDrawingMode::Shift:
      if (first.origin.x < 0) first.origin.x = 0;
      // For a length of 300, a 40 wide label at x = 280 ends at 320 and is moved back to 260.
      if (last.origin.x + last.size.width > length) last.origin.x = length - last.size.width;
      break;
    case KRAxisEdgeLabelsDrawingMode::Hide:
      if (first.origin.x < 0) {
        labels.front()->setVisible(false);
        // Emptying the rectangle as well as hiding the label keeps it from adding to the row's
        // height.
        first = plat::cg::Rect();
      }
      if (last.origin.x + last.size.width > length) {
        // The last rectangle belongs to label count - 1, which is not the list's last label when
        // there are fewer sizes than labels.
        labels[count - 1]->setVisible(false);
        last = plat::cg::Rect();
      }
      break;
    default:
      break;
  }
}

void KRHorizontalLabelLayout::drawInContext(plat::cg::Context& context, plat::cg::Size size) {
  const auto axis = axis_.lock();
  if (!axis || !hasRows()) return;
  const auto& labels = axis->visibleLabels();
  const auto& computed = computedSizes();
  const double angle = rotationAngle();
  const bool isOpposed = opposed();
  const double plotOffset = axis->actualPlotOffset();
  double clipWidth = 0;
  // The clip width matters only for a negative plot offset, where labels centred outside the clip
  // are skipped. It stays 0 without a chart.
  if (const auto chart = axis->chart()) clipWidth = chart->seriesClipRect().size.width;
  // The edge at which the next row starts: it moves up from the bottom when opposed, else down
  // from the top.
  double t = isOpposed ? size.height - offset_ : offset_;
  for (const auto& row : rectsByRowsAndCols_) {
    double rowHeight = 0;
    for (const std::size_t i : row) {
      // The labels are read afresh while the other lists date from the measure, so their lengths
      // may differ.
      if (i >= labels.size() || i >= labelsRect_.size() || i >= computed.size()) continue;
      const plat::cg::Rect& r = labelsRect_[i];
      const plat::cg::Size c = computed[i];
      const plat::cg::Size d = desiredSizes_[i];
      if (!labels[i]->isVisible()) {
        // A hidden label still holds its row open, as it does in rowsExtent, so the next row does
        // not slide into its place.
        rowHeight = std::max(rowHeight, r.size.height);
        continue;
      }
      // A label at a value that maps nowhere (a logarithmic axis' NaN) is not drawn.
      if (!std::isfinite(r.origin.x) || !std::isfinite(r.origin.y)) continue;
      const double centre = r.origin.x + c.width / 2;
      if ((centre < 0 || centre > clipWidth) && axis->plotOffset() < 0) continue;
      double y = isOpposed ? t - c.height : t;
      // Rectangles are relative to the rendered length, so the plot offset is added back here. x
      // is where the text starts; the box starts a left margin earlier.
      double x = r.origin.x + plotOffset + margin_.left;
      double a = 0;
      plat::cg::Point pivot;
      if (angle != 0) {
        a = normalizedAngle(angle);
        // Centres the unturned box within the turned one, since drawLabel turns it about its own
        // centre.
        double bx = r.origin.x + plotOffset + (c.width - d.width) / 2;
        y += (c.height - d.height) / 2;
        // Half the text box's run along the axis. Shifting by it puts one end of the slanted label
        // at its value instead of its middle: 40 wide at 45 degrees moves by about 14. The shift
        // is made only for drawing; collisions were tested on the centred boxes.
        const double s = d.width * std::cos(KRDegreesToRadians(a)) / 2;
        if (a > 0 && a < 180) {
          bx += isOpposed ? -s : s;
        } else if (a != 0 && a != 180 && a != 360) {
          // A tiny negative angle can round to exactly 360 when normalized and counts as unturned
          // here. Labels at 0 and 180 degrees stay centred.
          bx += isOpposed ? s : -s;
        }
        pivot = plat::cg::Point(bx + d.width / 2, y + d.height / 2);
        x = bx + margin_.left;
      }
      drawLabel(context, i, plat::cg::Point(x, y + margin_.top),
                plat::cg::Rect(x - margin_.left, y, d.width, d.height), a, pivot);
      rowHeight = std::max(rowHeight, r.size.height);
    }
    // A row 20 high with a top margin of 2 moves the next row down by 22.
    t = isOpposed ? t - (rowHeight + margin_.bottom) : t + (rowHeight + margin_.top);
  }
}

// ---------------------------------------------------------------------------
// Vertical labels

plat::cg::Size KRVerticalLabelLayout::measure(plat::cg::Size size) {
  const auto axis = axis_.lock();
  if (!axis || axis->visibleLabels().empty()) return {0, size.height};
  KRAxisLabelLayout::measure(size);
  // As on a horizontal axis, the offset comes off both ends, here of the height.
  calculateLabelsBoundsForAvailableSize(
      static_cast<float>(size.height - 2.0 * axis->actualPlotOffset()));
  const float extent = layoutElements();
  desiredSize_ = plat::cg::Size(std::max(extent + 2.0f, axis->labelExtent()), size.height);
  return desiredSize_;
}

void KRVerticalLabelLayout::calculateActualPlotOffset(plat::cg::Size size) {
  const auto axis = axis_.lock();
  if (!axis) return;
  if (!isFitMode(*axis) || axis->visibleLabels().empty() || computedSizes().empty()) {
    KRAxisLabelLayout::calculateActualPlotOffset(size);
    return;
  }
  const float p = axisPlotOffset(*axis);
  const auto& sizes = computedSizes();
  const float height = static_cast<float>(size.height);
  const auto [c0, cn] = edgeCoefficients(*axis);
  const float h0 = static_cast<float>(sizes.front().height);
  const float hn = static_cast<float>(sizes.back().height);
  // Coefficients grow upwards and y grows downwards, hence 1 - c. For a height of 200 and a 20
  // high first label at coefficient 0, y0 is 190; with p = 0 the test below gives 220 > 200, so
  // need0 is 10.
  const float y0 = height * (1 - c0) - h0 / 2;
  const float yn = height * (1 - cn) - hn / 2;
  const bool inversed = axis->isInversed();
  // The first (bottom) label is tested at its outer edge as the last one is.
  const float need0 = (y0 + h0 + h0 / 2 - p > (inversed ? 0.0f : height)) ? h0 / 2 : 0.0f;
  const float needn = (p + yn - hn / 2 < (inversed ? height : 0.0f)) ? hn / 2 : 0.0f;
  axis->setActualPlotOffset(finiteOrZero(std::max({p, need0, needn})));
}

float KRVerticalLabelLayout::layoutElements() {
  // The columns must be settled before their widths are summed.
  KRAxisLabelLayout::layoutElements();
  return rowsExtent(false);
}

void KRVerticalLabelLayout::calculateLabelsBoundsForAvailableSize(float length) {
  const auto axis = axis_.lock();
  rectsByRowsAndCols_.assign(1, {});
  labelsRect_.clear();
  if (!axis) return;
  // The labels as they were measured: asking for a coefficient may have the axis make new ones.
  const auto labels = axis->visibleLabels();
  const auto& sizes = computedSizes();
  const std::size_t count = std::min(labels.size(), sizes.size());
  for (std::size_t i = 0; i < count; ++i) {
    const plat::cg::Size s = sizes[i];
    const float c = static_cast<float>(axis->coefficientForValue(labels[i]->position()));
    // Flipped and centred: length 200, coefficient 0.25 and height 20 give y = 150 - 10 = 140.
    const float y = static_cast<float>(length * (1 - c) - s.height / 2);
    rectsByRowsAndCols_.front().push_back(i);
    labelsRect_.emplace_back(0, y, s.width, s.height);
  }
  if (labelsRect_.empty()) return;
  auto& first = labelsRect_.front();
  auto& last = labelsRect_.back();
  // The first label is the bottom one here, so it is tested against the length and the last one
  // against 0, the reverse of the horizontal case.
  switch (axis->edgeLabelsDrawingMode()) {
    case KRAxisEdgeLabelsDrawingMode::Shift:
      if (first.origin.y + first.size.height > length) first.origin.y = length - first.size.height;
      if (last.origin.y < 0) last.origin.y = 0;
      break;
    case KRAxisEdgeLabelsDrawingMode::Hide:
      if (first.origin.y + first.size.height > length) {
        labels.front()->setVisible(false);
        // An empty rectangle keeps the hidden label from widening its column.
        first = plat::cg::Rect();
      }
      if (last.origin.y < 0) {
        labels[count - 1]->setVisible(false);
        last = plat::cg::Rect();
      }
      break;
    default:
      break;
  }
}

void KRVerticalLabelLayout::drawInContext(plat::cg::Context& context, plat::cg::Size size) {
  const auto axis = axis_.lock();
  if (!axis || !hasRows()) return;
  const auto& labels = axis->visibleLabels();
  const auto& computed = computedSizes();
  const double angle = rotationAngle();
  const bool isOpposed = opposed();
  const double plotOffset = axis->actualPlotOffset();
  double clipHeight = 0;
  if (const auto chart = axis->chart()) clipHeight = chart->seriesClipRect().size.height;
  // The edge at which the next column starts: it moves right from the offset when opposed, else
  // left from the far side.
  double u = isOpposed ? offset_ : size.width - offset_;
  for (const auto& column : rectsByRowsAndCols_) {
    double columnWidth = 0;
    for (const std::size_t i : column) {
      if (i >= labels.size() || i >= labelsRect_.size() || i >= computed.size()) continue;
      const plat::cg::Rect& r = labelsRect_[i];
      const plat::cg::Size c = computed[i];
      const plat::cg::Size d = desiredSizes_[i];
      if (!labels[i]->isVisible()) {
        // Hidden labels keep their column's width, matching the extent reported by the measure.
        columnWidth = std::max(columnWidth, r.size.width);
        continue;
      }
      // A label at a value that maps nowhere (a logarithmic axis' NaN) is not drawn.
      if (!std::isfinite(r.origin.x) || !std::isfinite(r.origin.y)) continue;
      const double centre = r.origin.y + c.height / 2;
      if ((centre < 0 || centre > clipHeight) && axis->plotOffset() < 0) continue;
      // Labels line up on the side facing the starting edge: left edges at u when opposed, else
      // right edges.
      double x = isOpposed ? u : u - c.width;
      double y = r.origin.y + plotOffset + margin_.top;
      double a = 0;
      plat::cg::Point pivot;
      if (angle != 0) {
        a = normalizedAngle(angle);
        x += (c.width - d.width) / 2;
        double by = r.origin.y + plotOffset + (c.height - d.height) / 2;
        // Half the text box's run up or down the axis. The shift brings the end of a slanted label
        // that faces the starting edge level with its value: 40 wide at 30 degrees moves by 10. At
        // exactly 90 or 270 degrees the label stays centred on its value.
        const double s = d.width * std::sin(KRDegreesToRadians(a)) / 2;
        if (a < 90 || a > 270) {
          by += isOpposed ? s : -s;
        } else if (a != 90 && a != 270) {
          by += isOpposed ? -s : s;
        }
        pivot = plat::cg::Point(x + d.width / 2, by + d.height / 2);
        y = by + margin_.top;
      }
      // The box starts a top margin above the text, so the margin added to y is taken off again.
      drawLabel(context, i, plat::cg::Point(x + margin_.left, y),
                plat::cg::Rect(x, y - margin_.top, d.width, d.height), a, pivot);
      columnWidth = std::max(columnWidth, r.size.width);
    }
    // The gap between columns is the left margin going right and the right margin going left.
    u = isOpposed ? u + columnWidth + margin_.left : u - (columnWidth + margin_.right);
  }
}

}  // namespace kr
