#include "engine/chart/KRLegendIcon.h"

#include <cmath>

#include "engine/core/KRDrawing.h"
#include "engine/core/KRLegendTypes.h"
#include "engine/series/KRAreaSeries.h"
#include "engine/series/KRBarSeries.h"
#include "engine/series/KRBubbleSeries.h"
#include "engine/series/KRColumnSeries.h"
#include "engine/series/KRLineSeries.h"
#include "engine/series/KROHLCSeries.h"
#include "engine/series/KRPolarSeries.h"
#include "engine/series/KRRadarSeries.h"
#include "engine/series/KRRangeAreaSeries.h"
#include "engine/series/KRRangeColumnSeries.h"
#include "engine/series/KRScatterSeries.h"
#include "engine/series/KRSeries.h"
#include "engine/series/KRSplineAreaSeries.h"
#include "engine/series/KRSplineSeries.h"
#include "engine/series/KRStackingBarSeries.h"
#include "engine/series/KRStackingColumnSeries.h"
#include "engine/series/KRStepAreaSeries.h"
#include "engine/series/KRStepLineSeries.h"
#include "platform/ui/Screen.h"

namespace kr {

namespace {

// Whether the series is of one of the kinds (or derives from one of them).
template <class... Kinds>
[[maybe_unused]] bool isLegendSeriesKind(const KRSeries& series) {
  return (... || (dynamic_cast<const Kinds*>(&series) != nullptr));
}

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
  // Tested in this order because several kinds derive from others: a spline,
  // a step line and a fast line are lines, a step area and a spline area are
  // areas, a candle is an OHLC, a doughnut is a pie. Each series kind adds its test here when it is
  // built, with isLegendSeriesKind<...>(series):
  //
  if (isLegendSeriesKind<KRCandleSeries>(series)) return KRDrawCandleIcon;
  if (isLegendSeriesKind<KROHLCSeries>(series)) return KRDrawOHLCIcon;
  if (isLegendSeriesKind<KRColumnSeries, KRBarSeries, KRRangeColumnSeries, KRStackingColumnSeries,
                         KRStackingBarSeries>(series)) {
    return KRDrawRectangle;
  }
  if (isLegendSeriesKind<KRSplineSeries>(series)) return KRDrawSplineIcon;
  if (isLegendSeriesKind<KRStepLineSeries>(series)) return KRDrawStepLineIcon;
  if (isLegendSeriesKind<KRLineSeries>(series)) return KRDrawLineIcon;
  if (isLegendSeriesKind<KRBubbleSeries, KRScatterSeries>(series)) return KRDrawEllipse;
  if (isLegendSeriesKind<KRStepAreaSeries>(series)) return KRDrawStepAreaIcon;
  if (isLegendSeriesKind<KRSplineAreaSeries>(series)) return KRDrawSplineAreaIcon;
  if (isLegendSeriesKind<KRAreaSeries, KRRangeAreaSeries>(series)) return KRDrawAreaIcon;
  if (isLegendSeriesKind<KRPolarSeries>(series)) return KRDrawPolarIcon;
  if (isLegendSeriesKind<KRRadarSeries>(series)) return KRDrawRadarIcon;
  //
  // PENDING KINDS (not built yet):
  //  8. KRDoughnutSeries -> KRDrawDoughnutIcon
  //  9. KRPieSeries -> KRDrawPieIcon
  // 13. KRPyramidSeries -> KRDrawTriangle
  // 14. KRFunnelSeries -> KRDrawInvertedTriangle
  // Any other kind (the plain series among them) draws no glyph.
  return nullptr;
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
