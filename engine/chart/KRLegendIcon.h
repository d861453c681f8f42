#pragma once

#include <memory>

#include "platform/animation/Layer.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace plat::cg {
class Context;
}  // namespace plat::cg

namespace kr {

class KRSeries;

// The layer that draws a legend entry's icon: the shape its series' legendIcon
// names, or for KRLegendIconType::SeriesType a glyph chosen by the series kind,
// into iconRect in the icon's fill colour, outlined in its border colour.
//
// The legend sets only the fill colour: with no border colour (or a width that
// is negative or not finite) the shape is filled and not outlined. Nothing is
// drawn without a series, for an icon type outside the enumeration, for a
// series kind without a glyph, or for an iconRect that is empty or not finite.
class KRLegendIcon : public plat::ca::Layer {
 public:
  // The shape functions of KRDrawing share this signature.
  using DrawFunction = void (*)(plat::cg::Context&, const plat::cg::ColorRef& fill,
                                const plat::cg::ColorRef& stroke, const plat::cg::Rect& rect,
                                float lineWidth);

  // Content drawn at the main screen's scale.
  KRLegendIcon();
  ~KRLegendIcon() override;

  const std::shared_ptr<KRSeries>& series() const { return series_; }
  void setSeries(std::shared_ptr<KRSeries> series) { series_ = std::move(series); }
  const plat::cg::ColorRef& iconFillColor() const { return iconFillColor_; }
  void setIconFillColor(plat::cg::ColorRef color) { iconFillColor_ = std::move(color); }
  const plat::cg::ColorRef& iconBorderColor() const { return iconBorderColor_; }
  void setIconBorderColor(plat::cg::ColorRef color) { iconBorderColor_ = std::move(color); }
  float iconBorderWidth() const { return iconBorderWidth_; }
  void setIconBorderWidth(float width) { iconBorderWidth_ = width; }
  // In the layer's own coordinates.
  const plat::cg::Rect& iconRect() const { return iconRect_; }
  void setIconRect(const plat::cg::Rect& rect) { iconRect_ = rect; }

  void drawInContext(plat::cg::Context& context) override;

  // The shape the series' legendIcon names (for SeriesType, by the series kind);
  // null when nothing is drawn.
  static DrawFunction drawFunctionForSeries(const KRSeries& series);
  // The glyph of a series kind, tested from the most derived kinds down (a
  // step line is a line, a doughnut a pie); null for a kind without a glyph.
  static DrawFunction drawFunctionForSeriesKind(const KRSeries& series);

 private:
  std::shared_ptr<KRSeries> series_;
  plat::cg::ColorRef iconFillColor_;
  plat::cg::ColorRef iconBorderColor_;
  float iconBorderWidth_ = 0;
  plat::cg::Rect iconRect_{};
};

}  // namespace kr
