#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/KRChartKeyNotification.h"
#include "engine/core/KRDataMarkerOwner.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace plat::cg {
class Context;
}  // namespace plat::cg

namespace kr {

class KRConnectorLineStyle;
class KRDataMarkerLabelStyle;

// The shape drawn at a data point. The numbering is the marker's own (it differs
// from KRLegendIconType's); any other stored value draws no marker.
enum class KRDataMarkerType : int {
  Ellipse = 0,
  Cross = 1,
  Diamond = 2,
  Hexagon = 3,
  HorizontalLine = 4,
  InvertedTriangle = 5,
  Pentagon = 6,
  Plus = 7,
  Square = 8,
  Triangle = 9,
  VerticalLine = 10,
};

// What a data-marker label shows: the y value, or the point's share of the
// series' positive total followed by "%".
enum class KRDataMarkerLabelContent : int {
  YValue = 0,
  Percentage = 1,
};

// The connector line between a circular series' point and its label: straight
// segments, or one quadratic curve.
enum class KRConnectorLineType : int {
  Line = 0,
  Bezier = 1,
};

// The settings of the markers drawn at a series' points and of the value labels
// beside them, and the drawing of one marker, one label text, one label
// background and one connector line where the series' label pass says. The look
// of the labels is its labelStyle, that of the connectors its
// connectorLineStyle; the marker observes both and turns their changes into
// redraw requests on its series.
//
// Each series makes one with make(series); the series is its observer and
// receives the keys "dataMarker." followed by the property name. A marker made
// by the plain constructor (or copy()) is blank: no series, no styles, both
// switches and the palette switch off, sizes 0, no colours; it draws nothing
// visible.
class KRChartDataMarker : public KRChartKeyNotification, public KRKeyObserver {
 public:
  static constexpr std::string_view kShowMarkerKey = "dataMarker.showMarker";
  static constexpr std::string_view kShowLabelKey = "dataMarker.showLabel";
  static constexpr std::string_view kUseSeriesPaletteKey = "dataMarker.useSeriesPalette";
  static constexpr std::string_view kLabelStyleKey = "dataMarker.labelStyle";
  static constexpr std::string_view kMarkerTypeKey = "dataMarker.markerType";
  static constexpr std::string_view kLabelContentKey = "dataMarker.labelContent";
  static constexpr std::string_view kConnectorLineStyleKey = "dataMarker.connectorLineStyle";
  static constexpr std::string_view kMarkerHeightKey = "dataMarker.markerHeight";
  static constexpr std::string_view kMarkerWidthKey = "dataMarker.markerWidth";
  static constexpr std::string_view kMarkerColorKey = "dataMarker.markerColor";
  static constexpr std::string_view kMarkerBorderColorKey = "dataMarker.markerBorderColor";
  static constexpr std::string_view kMarkerBorderWidthKey = "dataMarker.markerBorderWidth";
  // The label text format of a new marker (both signs).
  static constexpr std::string_view kDefaultLabelFormat = "#.##";

  // The blank marker.
  KRChartDataMarker() = default;
  // The marker of a series: markers and labels hidden, a 7 x 7 blue ellipse with
  // a clear 1-point border, the y value as label content formatted with "#.##",
  // a new label style and connector line style observed by the marker, the
  // series palette used.
  static std::shared_ptr<KRChartDataMarker> make(std::weak_ptr<KRDataMarkerOwner> series);

  std::string className() const override { return "KRChartDataMarker"; }
  // A blank marker.
  std::shared_ptr<KRChartKeyNotification> copy() const override;

  // The owning series, held weakly; the series sets it with itself.
  std::shared_ptr<KRDataMarkerOwner> series() const { return series_.lock(); }
  void setSeries(std::weak_ptr<KRDataMarkerOwner> series) { series_ = std::move(series); }

  bool showMarker() const { return showMarker_; }
  void setShowMarker(bool show);
  bool showLabel() const { return showLabel_; }
  void setShowLabel(bool show);
  // A label background and a connector without a colour of their own take the
  // point's colour.
  bool useSeriesPalette() const { return useSeriesPalette_; }
  void setUseSeriesPalette(bool use);
  // Null on a blank marker.
  const std::shared_ptr<KRDataMarkerLabelStyle>& labelStyle() const { return labelStyle_; }
  // Replaces the style (identity compare) and reports; the marker does not
  // become the new style's observer.
  void setLabelStyle(std::shared_ptr<KRDataMarkerLabelStyle> style);
  KRDataMarkerType markerType() const { return markerType_; }
  void setMarkerType(KRDataMarkerType type);
  KRDataMarkerLabelContent labelContent() const { return labelContent_; }
  void setLabelContent(KRDataMarkerLabelContent content);
  // Null on a blank marker.
  const std::shared_ptr<KRConnectorLineStyle>& connectorLineStyle() const {
    return connectorLineStyle_;
  }
  // As setLabelStyle.
  void setConnectorLineStyle(std::shared_ptr<KRConnectorLineStyle> style);
  // Points; non-finite sizes are refused.
  float markerHeight() const { return markerHeight_; }
  void setMarkerHeight(float height);
  float markerWidth() const { return markerWidth_; }
  void setMarkerWidth(float width);
  const plat::cg::ColorRef& markerColor() const { return markerColor_; }
  void setMarkerColor(plat::cg::ColorRef color);
  const plat::cg::ColorRef& markerBorderColor() const { return markerBorderColor_; }
  void setMarkerBorderColor(plat::cg::ColorRef color);
  float markerBorderWidth() const { return markerBorderWidth_; }
  void setMarkerBorderWidth(float width);

  // The fill of the last label background drawn (none before the first, and
  // after a background drawn without fill).
  const plat::cg::ColorRef& actualBackgroundColor() const { return actualBackgroundColor_; }

  // The keys of the two styles: the formatter, the background colour, the
  // angle, the line colour and width (and any other key) make the series lay
  // out and redraw; the text colour, font, margin, offsets, padding, border,
  // placement, dashes, connector height and angle redraw its markers only.
  void notifyObserverForKey(std::string_view key) override;

  // ---- Drawing ----

  // The marker shape in the markerWidth x markerHeight rectangle centred on the
  // point.
  void drawMarkerInContextWithCenterXAndCenterY(plat::cg::Context& context, double x,
                                                double y) const;
  // The marker shape in the rectangle, by markerType.
  void drawMarkerInContextInRect(plat::cg::Context& context, const plat::cg::Rect& rect) const;
  // The text with its top-left corner at (x + (left - right)/2, y + (top -
  // bottom)/2) of the margin, in the style's font and colour; without a style
  // colour, in the contrast colour of the last background drawn.
  void drawLabelInContextWithXAndY(const std::string& text, plat::cg::Context& context, double x,
                                   double y) const;
  // Remembers the fill, then draws the rectangle grown by the margin with the
  // fill, the border colour and the style's border width. None fills or
  // strokes nothing.
  void drawLabelBackgroundInContextInRectColorBorderColor(plat::cg::Context& context,
                                                          const plat::cg::Rect& rect,
                                                          const plat::cg::ColorRef& fill,
                                                          const plat::cg::ColorRef& border);
  // A straight connector in the colour, the connector style's width and dashes.
  void drawConnectorLineInContextWithX1Y1X2Y2LineColor(plat::cg::Context& context, double x1,
                                                       double y1, double x2, double y2,
                                                       const plat::cg::ColorRef& color) const;
  // A connector through points 0 to `count` of the two lists: straight lines
  // for Line, one quadratic curve to point `count` controlled by point 1 for
  // any other type. Only the points both lists hold take part; fewer than two
  // draw nothing.
  void drawConnectorLineInContextWithXPointsAndYPointsLineColorLineTypeAndCount(
      plat::cg::Context& context, std::span<const double> xPoints, std::span<const double> yPoints,
      const plat::cg::ColorRef& color, KRConnectorLineType lineType, std::size_t count) const;

 private:
  // Sets the connector's colour, width and dashes on the context.
  void applyConnectorStroke(plat::cg::Context& context, const plat::cg::ColorRef& color) const;

  std::weak_ptr<KRDataMarkerOwner> series_;
  bool showMarker_ = false;
  bool showLabel_ = false;
  bool useSeriesPalette_ = false;
  std::shared_ptr<KRDataMarkerLabelStyle> labelStyle_;
  KRDataMarkerType markerType_ = KRDataMarkerType::Ellipse;
  KRDataMarkerLabelContent labelContent_ = KRDataMarkerLabelContent::YValue;
  std::shared_ptr<KRConnectorLineStyle> connectorLineStyle_;
  float markerHeight_ = 0;
  float markerWidth_ = 0;
  plat::cg::ColorRef markerColor_;
  plat::cg::ColorRef markerBorderColor_;
  float markerBorderWidth_ = 0;
  plat::cg::ColorRef actualBackgroundColor_;
};

}  // namespace kr
