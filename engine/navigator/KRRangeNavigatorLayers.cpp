/*
 * Draws the range navigator's thumbs with their overlays, its scale labels, its grid lines and its
 * tooltips, with one layer for each. A layer asks for its navigator when it draws and draws
 * nothing without one; positions and styles are read at that moment, so a redraw picks up the
 * current range. Drawing the thumbs also sends data back: the enlarged thumb rectangles go to the
 * navigator for hit testing, so touch areas follow what was last drawn. The tooltip layer measures
 * both tooltips before drawing either, because their places depend on each other.
 */
#include "engine/navigator/KRRangeNavigatorLayers.h"

#include <algorithm>

#include "engine/behaviors/KRChartTrackballBehavior.h"
#include "engine/core/KRDrawing.h"
#include "engine/navigator/KRDateTimeRangeNavigator.h"
#include "engine/navigator/KRRangeNavigatorStyles.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/graphics/Context.h"
#include "platform/text/TextDrawing.h"

namespace kr {

using plat::cg::Point;
using plat::cg::Rect;

// ---- Thumb layer -----------------------------------------------------------------------------

void KRRangeNavigatorThumbLayer::drawInContext(plat::cg::Context& context) {
  const auto navigator = rangeNavigator();
  if (!navigator) return;
  const Rect container = navigator->contentContainer()->frame();
  const double a = container.origin.x;
  const double b = container.origin.y;
  const double w = container.size.width;
  const double e = container.size.height;
  // Thumb positions count from the container's left edge. With a at 10, w 300, l 60 and r 200, the
  // overlays cover x 10 to 70 and 210 to 310, and the selected band between them stays uncovered.
  const double l = navigator->leftThumbPosition();
  const double r = navigator->rightThumbPosition();
  drawOverlayAndLineRectFromPointToPointStyle(context, {a, b, l, e}, {a + l, b}, {a + l, b + e},
                                              *navigator->leftThumbStyle());
  // The grip is drawn after its line and so covers the line's middle. The right thumb follows the
  // left, which puts it on top where they overlap, in line with touchesBegan testing the right one
  // first.
  drawLeftThumbInContextStartPointEndPoint(context, {a + l, b}, {a + l, b + e});
  drawOverlayAndLineRectFromPointToPointStyle(context, {a + r, b, w - r, e}, {a + r, b},
                                              {a + r, b + e}, *navigator->rightThumbStyle());
  drawRightThumbInContextStartPointEndPoint(context, {a + r, b}, {a + r, b + e});
}

void KRRangeNavigatorThumbLayer::drawOverlayAndLineRectFromPointToPointStyle(
    plat::cg::Context& context, const Rect& rect, Point from, Point to,
    const KRRangeNavigatorThumbStyle& style) {
  const auto navigator = rangeNavigator();
  if (!navigator) return;
  // Saving and restoring keeps the stroke colour, width and dash pattern from leaking into the
  // grip drawn next.
  context.save();
  // A thumb past the track's end leaves no overlay, not one turned inside out.
  if (rect.size.width > 0) {
    KRDrawRectangle(context, navigator->overlayColor(), navigator->overlayColor(), rect, 0);
  }
  context.setStrokeColor(style.lineColor());
  context.setLineWidth(style.lineWidth());
  context.beginPath();
  context.moveTo(from);
  context.lineTo(to);
  KRSetLineDash(context, style.lineDashes());
  context.strokePath();
  context.restore();
}

// Centres the grip on the thumb line, across and along it. A line from (70, 20) to (70, 120) with
// a 10 by 30 grip gives a rectangle at (65, 55).
Rect KRRangeNavigatorThumbLayer::thumbRect(Point start, Point end,
                                           const KRRangeNavigatorThumbStyle& style) {
  const float w = style.width();
  const float h = style.height();
  return {start.x - w * 0.5f, (start.y + end.y) * 0.5 - h * 0.5f, w, h};
}

void KRRangeNavigatorThumbLayer::drawLeftThumbInContextStartPointEndPoint(
    plat::cg::Context& context, Point start, Point end) {
  const auto navigator = rangeNavigator();
  if (!navigator) return;
  const Rect rect = thumbRect(start, end, *navigator->leftThumbStyle());
  drawThumbInContextForRectWithStyle(context, rect, *navigator->leftThumbStyle());
  // A negative inset grows the rectangle by kHitOutset on each side, so the thumb is easier to hit
  // than its drawn size suggests. Only the touch area grows; the drawing above used the plain
  // rectangle.
  setLeftThumbFrame(rect.insetBy(-kHitOutset, -kHitOutset));
}

void KRRangeNavigatorThumbLayer::drawRightThumbInContextStartPointEndPoint(
    plat::cg::Context& context, Point start, Point end) {
  const auto navigator = rangeNavigator();
  if (!navigator) return;
  const Rect rect = thumbRect(start, end, *navigator->rightThumbStyle());
  drawThumbInContextForRectWithStyle(context, rect, *navigator->rightThumbStyle());
  // As on the left, the touch area is stored as part of drawing, so it is only as recent as the
  // last draw of this layer.
  setRightThumbFrame(rect.insetBy(-kHitOutset, -kHitOutset));
}

void KRRangeNavigatorThumbLayer::drawThumbInContextForRectWithStyle(
    plat::cg::Context& context, const Rect& rect, const KRRangeNavigatorThumbStyle& style) {
  // The shape functions share one signature, so the switch only picks a pointer and the call is
  // written once. Starting with the grip means a shape not listed still has a function to call.
  KRShapeDrawFunction draw = KRDrawThumbGrip;
  switch (style.shape()) {
    case KRRangeNavigatorThumbShapeEllipse:
      draw = KRDrawEllipse;
      break;
    case KRRangeNavigatorThumbShapeRectangle:
      draw = KRDrawRectangle;
      break;
    case KRRangeNavigatorThumbShapeDiamond:
      draw = KRDrawDiamond;
      break;
    case KRRangeNavigatorThumbShapeLeftArrow:
      draw = KRDrawLeftArrow;
      break;
    case KRRangeNavigatorThumbShapeRightArrow:
      draw = KRDrawRightArrow;
      break;
    default:
      break;
  }
  draw(context, style.backgroundColor(), style.borderColor(), rect, style.borderWidth());
}

void KRRangeNavigatorThumbLayer::setLeftThumbFrame(const Rect& rect) {
  if (auto navigator = rangeNavigator()) navigator->setLeftThumbRect(rect);
}

void KRRangeNavigatorThumbLayer::setRightThumbFrame(const Rect& rect) {
  if (auto navigator = rangeNavigator()) navigator->setRightThumbRect(rect);
}

// ---- Label layer -----------------------------------------------------------------------------

void KRRangeNavigatorLabelLayer::drawInContext(plat::cg::Context& context) {
  const auto navigator = rangeNavigator();
  const auto style = scaleStyle();
  // An empty label list ends the work here, before any band or tick is drawn.
  if (!navigator || !style || labels_.empty()) return;
  const double height = bounds().size.height;
  const plat::ns::Date start = navigator->viewRangeStart();
  const plat::ns::Date end = navigator->viewRangeEnd();
  // Label i fills the space between positions i and i + 1, so n labels need n + 1 positions. Both
  // lengths are checked because the delegate may answer with a list of another length. Writing i +
  // 1 on the left also avoids the unsigned wrap that size() - 1 would give on an empty list.
  for (std::size_t i = 0; i + 1 < labelPositions_.size() && i < labels_.size(); ++i) {
    const auto& label = labels_[i];
    // A null or hidden label leaves out its band and its tick as well as its text.
    if (!label || !label->isVisible()) continue;
    const double f = labelPositions_[i];
    const double g = labelPositions_[i + 1];
    // The text is measured in both fonts and the wider result is used, so selecting an interval
    // doesn't change whether its label fits.
    const double u =
        KRDateTimeRangeNavigator::sizeForTextForFont(label->text(), style->labelFont().get()).width;
    const double v = KRDateTimeRangeNavigator::sizeForTextForFont(label->text(),
                                                                  style->selectedLabelFont().get())
                         .width;
    bool selected = false;
    if (i + 1 < labelDates_.size()) {
      const plat::ns::Date from = labelDates_[i];
      const plat::ns::Date to = labelDates_[i + 1];
      // Three tests together find any overlap with the view range. For a range of 10 to 40, the
      // interval 0 to 20 holds the start, 30 to 50 holds the end, and 20 to 30 is caught by the
      // third test because it begins inside the range. A view end equal to an interval's first
      // date selects that interval too.
      selected = isDateBetweenStartDateEndDate(start, from, to) ||
                 isDateBetweenStartDateEndDate(end, from, to) ||
                 isDateBetweenStartDateEndDate(from, start, end);
    }
    const Rect band{f, 0, g - f, height};
    if (selected) {
      KRDrawRectangle(context, style->selectedLabelBackgroundColor(),
                      style->selectedLabelBorderColor(), band, style->selectedLabelBorderWidth());
    } else {
      KRDrawRectangle(context, style->labelBackgroundColor(), style->labelBorderColor(), band,
                      style->labelBorderWidth());
    }
    const double textWidth = static_cast<float>(std::max(u, v));
    drawTextInContextStartValueEndValueFontTextMarginWidthColorAlignment(
        context, f, g, selected ? style->selectedLabelFont() : style->labelFont(), label->text(),
        selected ? style->selectedLabelMargin() : style->labelMargin(), textWidth,
        selected ? style->selectedLabelTextColor() : style->labelTextColor(),
        selected ? style->selectedLabelTextAlignment() : style->labelTextAlignment());
    // The tick comes after the band so that the fill doesn't cover it. It marks the left edge
    // only, so the right edge of the last interval gets none.
    drawTicksFromPointToPointLineColorLineWidth(context, {f, 0}, {f, height}, style->tickColor(),
                                                style->tickWidth());
  }
}

void KRRangeNavigatorLabelLayer::
    drawTextInContextStartValueEndValueFontTextMarginWidthColorAlignment(
        plat::cg::Context& context, double start, double end, const plat::text::FontRef& font,
        const std::string& text, const plat::cg::EdgeInsets& margin, double width,
        const plat::cg::ColorRef& color, int alignment) {
  // For an interval of 100 to 200, a text width of 40 and margins of 6 left and 2 right, alignment
  // 2 gives x 158, alignment 0 gives 106, and any other value centres the text at 134, moved by
  // the difference of the margins.
  double x = 0;
  if (alignment == 2) {
    x = end - width - margin.right;
  } else if (alignment == 0) {
    x = margin.left + start;
  } else {
    x = margin.left + ((start + end) * 0.5 - width * 0.5) - margin.right;
  }
  // Text as wide as its interval or wider is left out, not cut off. Margins don't count in this
  // test, so text that just fits may still reach past an edge once they are added.
  if (!(width < end - start)) return;
  plat::text::drawText(context, text, {x, margin.top}, font.get(), color.get());
}

void KRRangeNavigatorLabelLayer::drawTicksFromPointToPointLineColorLineWidth(
    plat::cg::Context& context, Point from, Point to, const plat::cg::ColorRef& color,
    float width) {
  context.save();
  context.setStrokeColor(color);
  context.setLineWidth(width);
  context.beginPath();
  context.moveTo(from);
  context.lineTo(to);
  context.strokePath();
  context.restore();
}

bool KRRangeNavigatorLabelLayer::isDateBetweenStartDateEndDate(plat::ns::Date date,
                                                               plat::ns::Date start,
                                                               plat::ns::Date end) {
  // The start counts and the end doesn't, so a date on a shared boundary belongs to the later of
  // two neighbouring intervals, never to both.
  return start <= date && date < end;
}

// ---- Grid-line layer -------------------------------------------------------------------------

void KRRangeNavigatorGridLineLayer::drawInContext(plat::cg::Context& context) {
  const auto navigator = rangeNavigator();
  if (!navigator) return;
  const auto& minor = *navigator->minorScaleStyle();
  const auto& major = *navigator->majorScaleStyle();
  // Minor lines go first, so a major line covers a minor one at the same position.
  if (minor.showGridLines()) {
    drawLinesInContextForPositionWithLineStyle(context, navigator->lowerLabelPositions(), minor);
  }
  if (major.showGridLines()) {
    drawLinesInContextForPositionWithLineStyle(context, navigator->upperLabelPositions(), major);
  }
}

void KRRangeNavigatorGridLineLayer::drawLinesInContextForPositionWithLineStyle(
    plat::cg::Context& context, const std::vector<double>& positions,
    const KRRangeNavigatorScaleStyle& style) {
  const double height = bounds().size.height;
  context.save();
  context.setStrokeColor(style.gridLineColor());
  context.setLineWidth(style.gridLineWidth());
  KRSetLineDash(context, style.gridLineDashes());
  // The lines are gathered in one path and stroked once. The moveTo for each position starts a
  // separate piece, so neighbouring lines aren't joined.
  context.beginPath();
  for (const double position : positions) {
    const double p = static_cast<float>(position);
    context.moveTo(p, 0);
    context.lineTo(p, height);
  }
  context.strokePath();
  context.restore();
}

// ---- Tooltip layer ---------------------------------------------------------------------------

void KRRangeNavigatorTooltipLayer::drawInContext(plat::cg::Context& context) {
  const auto navigator = rangeNavigator();
  if (!navigator) return;
  // Must come before the two draw calls: it fills the texts, rectangles and sides that they read.
  measureTooltipFrames();
  drawLeftTooltipInContextTextThumbPositionAndRect(context, leftText_,
                                                   navigator->leftThumbPosition(), leftRect_);
  drawRightTooltipInContextTextThumbPositionAndRect(context, rightText_,
                                                    navigator->rightThumbPosition(), rightRect_);
}

// Places the left tooltip to the left of its thumb and the right one to the right, flips either
// that would pass its margin, then stacks them if they would meet. The results stay in members for
// the drawing that follows.
void KRRangeNavigatorTooltipLayer::measureTooltipFrames() {
  const auto navigator = rangeNavigator();
  if (!navigator) return;
  // The sides are reset on every pass, because a flip made for an earlier thumb position would
  // otherwise persist.
  leftOnLeft_ = true;
  rightOnLeft_ = false;
  const auto& leftStyle = *navigator->leftTooltipStyle();
  const auto& rightStyle = *navigator->rightTooltipStyle();
  const auto textOf = [](const KRRangeNavigatorTooltipStyle& style, plat::ns::Date date) {
    const auto& formatter = style.labelFormatter();
    // A missing formatter, or one that yields no string, gives empty text. The tooltip is still
    // measured, then from that text and its margins.
    return formatter ? formatter->stringFromDate(date).value_or("") : std::string();
  };
  leftText_ = textOf(leftStyle, navigator->viewRangeStart());
  rightText_ = textOf(rightStyle, navigator->viewRangeEnd());
  const auto sizeOf = [](const KRRangeNavigatorTooltipStyle& style, const std::string& text) {
    const auto size = KRDateTimeRangeNavigator::sizeForTextForFont(text, style.font().get());
    const auto& m = style.margin();
    return plat::cg::Size(size.width + m.left + m.right, size.height + m.top + m.bottom);
  };
  const auto left = sizeOf(leftStyle, leftText_);
  const auto right = sizeOf(rightStyle, rightText_);

  const double leftThumb = navigator->leftThumbPosition();
  const double rightThumb = navigator->rightThumbPosition();
  // With the thumb at 30, a width of 50 and a margin of 0, xL would be -20, so the tooltip flips
  // and starts at the thumb instead.
  double xL = leftThumb - left.width;
  if (xL < navigator->marginLeft()) {
    leftOnLeft_ = false;
    xL = leftThumb;
  }
  double xR = rightThumb;
  // With bounds 320 wide, a margin of 10, the thumb at 280 and a width of 60, the right edge would
  // be 340, past 310, so the tooltip flips and starts at 220.
  if (rightThumb + right.width > bounds().size.width - navigator->marginRight()) {
    rightOnLeft_ = true;
    xR = rightThumb - right.width;
  }
  const double y0 = navigator->contentContainer()->bounds().origin.y;
  double yL = y0;
  double yR = y0;
  // Touching counts as meeting, so two unflipped tooltips stack when their thumbs coincide. If the
  // right one has flipped, the left one moves below it; otherwise the right one moves below the
  // left. The shift is the other's height plus kStackGap, which keeps the boxes apart.
  if (xL + left.width >= xR) {
    if (rightOnLeft_) {
      yL = right.height + y0 + kStackGap;
    } else {
      yR = left.height + y0 + kStackGap;
    }
  }
  leftRect_ = {xL, yL, left.width, left.height};
  rightRect_ = {xR, yR, right.width, right.height};
}

void KRRangeNavigatorTooltipLayer::drawLeftTooltipInContextTextThumbPositionAndRect(
    plat::cg::Context& context, const std::string& text, double, const Rect& rect) {
  if (const auto navigator = rangeNavigator()) {
    drawTooptipInContextRectTextStyleIsOnLeft(context, rect, text, *navigator->leftTooltipStyle(),
                                              leftOnLeft_);
  }
}

void KRRangeNavigatorTooltipLayer::drawRightTooltipInContextTextThumbPositionAndRect(
    plat::cg::Context& context, const std::string& text, double, const Rect& rect) {
  if (const auto navigator = rangeNavigator()) {
    drawTooptipInContextRectTextStyleIsOnLeft(context, rect, text, *navigator->rightTooltipStyle(),
                                              rightOnLeft_);
  }
}

void KRRangeNavigatorTooltipLayer::drawTooptipInContextRectTextStyleIsOnLeft(
    plat::cg::Context& context, const Rect& rect, const std::string& text,
    const KRRangeNavigatorTooltipStyle& style, bool onLeft) {
  // The box stands off the thumb line by the nose, which reaches back to it at
  // the tooltip's top edge.
  const double boxX = onLeft ? rect.origin.x - kNoseLength : rect.origin.x + kNoseLength;
  // The connector is the rectangle's top corner on the thumb line. For a thumb at 160 and a width
  // of 60, the rectangle runs from 100 to 160 on the left or from 160 to 220 on the right, and the
  // connector has x 160 both times.
  const Point connector =
      onLeft ? Point(rect.origin.x + rect.size.width, rect.origin.y) : rect.origin;
  // The background function takes no context argument, so this one is made current for the call.
  // The pop has to match the push, or later drawing would find the wrong current context.
  plat::cg::Context::push(&context);
  KRChartTrackballBehavior::drawLabelBackgroundConnectorPoint(
      {boxX, rect.origin.y, rect.size.width, rect.size.height}, connector, style.backgroundColor(),
      style.borderColor(), style.borderWidth(), onLeft ? 1 : 3, kNoseLength, kCornerRadius);
  plat::cg::Context::pop();
  // The text starts from boxX, not from the measured rectangle, so it shifts with the box when the
  // nose pushes that aside.
  drawTextInContextPointTextStyle(
      context, {boxX + style.margin().left, rect.origin.y + style.margin().top}, text, style);
}

void KRRangeNavigatorTooltipLayer::drawTextInContextPointTextStyle(
    plat::cg::Context& context, Point point, const std::string& text,
    const KRRangeNavigatorTooltipStyle& style) {
  plat::text::drawText(context, text, point, style.font().get(), style.textColor().get());
}

}  // namespace kr
