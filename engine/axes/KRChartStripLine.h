#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/KRChartKeyNotification.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace plat::cg {
class Context;
}  // namespace plat::cg

namespace plat::ns {
class Array;
}  // namespace plat::ns

namespace kr {

class KRAxis;
class KRStripLineLabelStyle;

// A band drawn across the plot area behind the series, attached to one axis:
// it starts at a value of that axis, is `width` wide (in the axis' units, or in
// points when isPixelWidth), may repeat every `repeatEvery` up to a limit, may
// be limited across to a segment of another axis, and may carry a text label.
//
// The axis owns its strip lines (KRAxis::addStripLine) and the strip line keeps
// a weak back reference. The bands (stripRects, in the plot area's coordinates)
// are recomputed when a geometry setting changes, when the line is added to an
// axis, when the axis' name changes and in every layout pass of the chart; the
// chart's strip-lines layer draws them.
//
// This base makes no band (it has no start); KRChartNumericalStripLine and
// KRChartDateTimeStripLine give the start and the limit. Each strip line is its
// own observer: every key it or its label style reports comes back to its
// notifyObserverForKey. Make them with the subclasses' make().
//
// Repetition always ends: when a step does not move the start on in the
// direction of the limit (a zero, non-finite or too small step, a calendar
// step that cannot be made) and after kMaxBands bands; the bands made so far
// stand.
class KRChartStripLine : public KRChartKeyNotification, public KRKeyObserver {
 public:
  static constexpr std::string_view kWidthKey = "width";
  static constexpr std::string_view kIsPixelWidthKey = "isPixelWidth";
  static constexpr std::string_view kRepeatEveryKey = "repeatEvery";
  static constexpr std::string_view kVisibleKey = "visible";
  static constexpr std::string_view kBackgroundColorKey = "backgroundColor";
  static constexpr std::string_view kBorderColorKey = "borderColor";
  static constexpr std::string_view kBorderWidthKey = "borderWidth";
  static constexpr std::string_view kCornerRadiusKey = "cornerRadius";
  static constexpr std::string_view kBorderDashesKey = "borderDashes";
  static constexpr std::string_view kEnableSegmentStripLineKey = "enableSegmentStripLine";
  static constexpr std::string_view kSegmentStartValueKey = "segmentStartValue";
  static constexpr std::string_view kSegmentEndValueKey = "segmentEndValue";
  static constexpr std::string_view kSegmentAxisNameKey = "segmentAxisName";
  static constexpr std::string_view kTextKey = "text";
  // Reported by the subclasses.
  static constexpr std::string_view kStartKey = "start";
  static constexpr std::string_view kRepeatUntilKey = "repeatUntil";

  // The most bands one computation makes.
  static constexpr std::size_t kMaxBands = 10000;
  static constexpr float kDefaultBorderWidth = 2;

  // A base strip line: it has no start, so it makes no band.
  static std::shared_ptr<KRChartStripLine> make() { return makeStripLine<KRChartStripLine>(); }

  ~KRChartStripLine() override;

  std::string className() const override { return "KRChartStripLine"; }
  // A fresh strip line of the same class with default settings.
  std::shared_ptr<KRChartKeyNotification> copy() const override;

  // ---- Settings (each compares, stores and reports its key) ----

  // In the axis' units (calendar units for date-time strip lines), or points.
  double width() const { return width_; }
  void setWidth(double width);
  bool isPixelWidth() const { return isPixelWidth_; }
  void setIsPixelWidth(bool pixelWidth);
  // Its absolute value is the step; 0 makes one band.
  double repeatEvery() const { return repeatEvery_; }
  void setRepeatEvery(double step);
  bool isVisible() const { return visible_; }
  void setVisible(bool visible);
  // Grey 0.86667 at alpha 0.9 by default.
  const plat::cg::ColorRef& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(plat::cg::ColorRef color);
  // Clear by default.
  const plat::cg::ColorRef& borderColor() const { return borderColor_; }
  void setBorderColor(plat::cg::ColorRef color);
  // Non-finite widths and radii are refused.
  float borderWidth() const { return borderWidth_; }
  void setBorderWidth(float width);
  float cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(float radius);
  // Dash and gap lengths; none draws a solid border.
  const std::shared_ptr<const plat::ns::Array>& borderDashes() const { return borderDashes_; }
  void setBorderDashes(std::shared_ptr<const plat::ns::Array> dashes);
  bool isEnableSegmentStripLine() const { return enableSegmentStripLine_; }
  void setEnableSegmentStripLine(bool enable);
  // A number, or a date (read as its seconds). Compared by value.
  const plat::ns::Value& segmentStartValue() const { return segmentStartValue_; }
  void setSegmentStartValue(plat::ns::Value value);
  const plat::ns::Value& segmentEndValue() const { return segmentEndValue_; }
  void setSegmentEndValue(plat::ns::Value value);
  // The axis that limits the band across; empty: the axis' associated axis.
  const std::string& segmentAxisName() const { return segmentAxisName_; }
  void setSegmentAxisName(std::string name);
  // Empty draws no label.
  const std::string& text() const { return text_; }
  void setText(std::string text);
  const std::shared_ptr<KRStripLineLabelStyle>& labelStyle() const { return labelStyle_; }

  // Set by the axis; reports nothing.
  std::shared_ptr<KRAxis> axis() const { return axis_.lock(); }
  void setAxis(const std::weak_ptr<KRAxis>& axis) { axis_ = axis; }

  // The bands of the last computation and the start value of each.
  const std::vector<plat::cg::Rect>& stripRects() const { return stripRects_; }
  const std::vector<double>& stripStartArray() const { return stripStartArray_; }

  // ---- Operations the subclasses give ----

  // The start and the limit as doubles (seconds since 1970 for dates); not a
  // number when unset (always, in this base).
  virtual double convertStartToDouble() const;
  virtual double convertRepeatUntilToDouble() const;
  // The date at the end of a band starting at the date, and the date one
  // signed step further, in the strip line's calendar units. None here: the
  // strip line then computes in plain numbers.
  virtual std::optional<plat::ns::Date> addWidthDate(plat::ns::Date date, double width) const;
  virtual std::optional<plat::ns::Date> addRepeatEveryDate(plat::ns::Date date, double step) const;

  // ---- Change routing, bands, drawing ----

  // Appearance keys redisplay; geometry keys recompute the bands, then
  // redisplay; other keys do nothing.
  void notifyObserverForKey(std::string_view key) override;
  // Asks the chart's strip-lines layer to redisplay (nothing without an axis
  // in a chart).
  void setNeedsDisplay();
  // Recomputes stripRects and stripStartArray.
  void updateStripLine();
  // The axis named segmentAxisName in the chart, else the axis' associated
  // axis; none without either.
  std::shared_ptr<KRAxis> getSegmentAxis() const;
  // The extent of a band along a horizontal axis: x2 from x1 (already set),
  // the start value and the width; afterwards x1 <= x2.
  void calculateHorizontalStripLinePosition(double& x1, double& x2, double start,
                                            double width) const;
  // The same along a vertical axis; a pixel width goes upwards from y1.
  void calculateVerticalStripLinePosition(double& y1, double& y2, double start, double width) const;
  static void swapWithStartAndEnd(double& start, double& end);

  // Every band (and its label) in a cartesian chart; the polar shapes in a
  // polar chart; nothing in an accumulation chart or without a chart.
  void drawInContext(plat::cg::Context& context);
  // One cartesian band.
  void drawInRect(plat::cg::Context& context, const plat::cg::Rect& rect) const;
  // The label of a band, placed by the label style's alignments and rotated
  // about its own centre.
  void drawLabelInRect(plat::cg::Context& context, const std::string& text,
                       const plat::cg::Rect& band) const;
  // The label box: (x, y) and the text size; nothing without a background or
  // border colour.
  void drawLabelBackground(plat::cg::Context& context, const plat::cg::Rect& rect) const;
  // The text with its top-left corner of the label box at (x, y).
  void drawLabelAt(plat::cg::Context& context, const std::string& text, double x, double y) const;

  // ---- Polar and radar charts ----
  //
  // The bands keep their computation; drawInContext draws them as shapes
  // about the chart's polar centre instead, without labels. A band whose end
  // (start + width) lies beyond the end of the axis' actual range is left out.

  // A band of the radial axis, already moved into the circle's frame (its top
  // edge lies the outer radius above the polar centre): a ring between the
  // band's two radii, circular when the chart's first series is a polar
  // series and a polygon through the angular axis' spokes otherwise. The part
  // of a band below the centre is left out.
  void drawPolarCircularStripLineInRect(plat::cg::Context& context,
                                        const plat::cg::Rect& rect) const;
  // A band of the angular axis from the value startStrip, width wide (its end
  // lowered to the visible end): a circular sector to the radial axis' visible
  // end for a polar series, the slice of the outer radar polygon between the
  // band's edges for a radar series; nothing for any other first series.
  // A radar band on an angular axis whose visible interval is below 1 cannot
  // walk the polygon's corners and is not drawn. The rectangle is not used:
  // the shape comes from the values.
  void drawPolarVerticalStripLineInRect(plat::cg::Context& context, const plat::cg::Rect& rect,
                                        double startStrip) const;
  // Where the segment p->q crosses the segment r->t (ends included); the zero
  // point when they are parallel or do not reach each other.
  static plat::cg::Point pointOfIntersectionForLine(plat::cg::Point p, plat::cg::Point q,
                                                    plat::cg::Point r, plat::cg::Point t);

 protected:
  KRChartStripLine();

  // Makes a strip line of class T and makes it (and its label style) observe
  // itself.
  template <class T>
  static std::shared_ptr<T> makeStripLine() {
    struct Made final : T {};
    std::shared_ptr<T> line = std::make_shared<Made>();
    KRChartStripLine& base = *line;
    base.labelStyleObserve(line);
    return line;
  }

  // Hooks around one band computation (a subclass may resolve settings once).
  virtual void willUpdateBands() {}
  virtual void didUpdateBands() {}
  // The bands in a polar chart: rings on the radial axis, sectors on the
  // angular axis (numerical strip lines only).
  virtual void drawPolarInContext(plat::cg::Context& context);

 private:
  void labelStyleObserve(const std::shared_ptr<KRChartStripLine>& self);
  // The end value of a band, by the strip line's date arithmetic when it has
  // one.
  double bandEndValue(double start, double width) const;
  // The next start one step on; answers the start itself when no step can be
  // made.
  double nextStart(double start, double step, bool forwards) const;

  double width_ = 0;
  bool isPixelWidth_ = false;
  double repeatEvery_ = 0;
  bool visible_ = true;
  plat::cg::ColorRef backgroundColor_;
  plat::cg::ColorRef borderColor_;
  float borderWidth_ = kDefaultBorderWidth;
  float cornerRadius_ = 0;
  std::shared_ptr<const plat::ns::Array> borderDashes_;
  bool enableSegmentStripLine_ = false;
  plat::ns::Value segmentStartValue_;
  plat::ns::Value segmentEndValue_;
  std::string segmentAxisName_;
  std::string text_;
  std::shared_ptr<KRStripLineLabelStyle> labelStyle_;
  std::weak_ptr<KRAxis> axis_;

  std::vector<plat::cg::Rect> stripRects_;
  std::vector<double> stripStartArray_;
};

}  // namespace kr
