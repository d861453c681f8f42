#include "engine/chart/KRLegendIcon.h"

#include <cmath>

#include "engine/core/KRDrawing.h"
#include "engine/core/KRLegendTypes.h"
#include "engine/series/KRSeries.h"
#include "platform/ui/Screen.h"

namespace kr {

namespace {

bool isDrawableIconRect(const plat::cg::Rect& r) {
  return r.isFinite() && r.size.width != 0 && r.size.height != 0;
}

}  // namespace

KRLegendIcon::KRLegendIcon() {
  setContentsScale(plat::ui::Screen::main().scale());
}

KRLegendIcon::~KRLegendIcon() = default;

KRLegendIcon::DrawFunction KRLegendIcon::drawFunctionForSeries(const KRSeries& series) {
  switch (series.legendIcon()) {
    case KRLegendIconType::None:
      return nullptr;
    case KRLegendIconType::SeriesType:
      return drawFunctionForSeriesKind(series);
    case KRLegendIconType::Rectangle:
      return KRDrawRectangle;
    case KRLegendIconType::HorizontalLine:
      return KRDrawHorizontalLine;
    case KRLegendIconType::Circle:
      return KRDrawEllipse;
    case KRLegendIconType::Diamond:
      return KRDrawDiamond;
    case KRLegendIconType::Pentagon:
      return KRDrawPentagon;
    case KRLegendIconType::Triangle:
      return KRDrawTriangle;
    case KRLegendIconType::InvertedTriangle:
      return KRDrawInvertedTriangle;
    case KRLegendIconType::Cross:
      return KRDrawCross;
    case KRLegendIconType::Plus:
      return KRDrawPlus;
    case KRLegendIconType::VerticalLine:
      return KRDrawVerticalLine;
    case KRLegendIconType::Hexagon:
      return KRDrawHexagon;
  }
  return nullptr;
}

KRLegendIcon::DrawFunction KRLegendIcon::drawFunctionForSeriesKind(const KRSeries& series) {
  return series.legendGlyph();
}

void KRLegendIcon::drawInContext(plat::cg::Context& context) {
  // Follows the screen: a scale change draws again at the new scale.
  setContentsScale(plat::ui::Screen::main().scale());
  if (!series_ || !isDrawableIconRect(iconRect_)) return;
  const DrawFunction draw = drawFunctionForSeries(*series_);
  if (!draw) return;
  draw(context, iconFillColor_, iconBorderColor_, iconRect_, iconBorderWidth_);
}

}  // namespace kr
