/*
 * Defines the properties and defaults of the series that read several numbers from one item, and
 * tells the data binding where those numbers are. The path properties hold names to look up in an
 * item, not values. Each Shape reads them when it is called, so its result follows the paths set
 * at that moment.
 */
#include "model/series/MultiValueSeries.h"

namespace Kestrune::KrChart::XForms {

// The default is itself a path: an item with a public property called Size needs no setup.
KR_RECORDED(BubbleSeries, std::string, Size, std::string("Size"))
KR_RECORDED(BubbleSeries, double, MinimumRadius, PlatformSelect(10.0, 20.0, 10.0))
KR_RECORDED(BubbleSeries, double, MaximumRadius, PlatformSelect(30.0, 40.0, 30.0))
KR_RECORDED(BubbleSeries, xf::Color, StrokeColor, xf::Color())

std::optional<PointShape> BubbleSeries::Shape() const {
  return PointShapes::Bubble(XValuePath(), YValuePath(), Size());
}

KR_RECORDED(RangeSeries, std::string, High, std::string("High"))
KR_RECORDED(RangeSeries, std::string, Low, std::string("Low"))

std::optional<PointShape> RangeSeries::Shape() const {
  // High goes before Low. Both are strings, so the compiler would not notice a swap.
  return PointShapes::Range(XValuePath(), High(), Low());
}

KR_RECORDED(RangeAreaSeries, xf::Color, StrokeColor, xf::Color())

RangeAreaSeries::RangeAreaSeries() {
  // Opacity is inherited, so this type's own starting value is set here.
  SetOpacity(0.6);
}

KR_RECORDED(RangeColumnSeries, xf::Color, StrokeColor, xf::Color())
KR_RECORDED(RangeColumnSeries, double, Spacing, 0.0)
KR_RECORDED(RangeColumnSeries, double, Width, 0.8)

KR_RECORDED(FinancialSeriesBase, std::string, High, std::string("High"))
KR_RECORDED(FinancialSeriesBase, std::string, Low, std::string("Low"))
KR_RECORDED(FinancialSeriesBase, std::string, Open, std::string("Open"))
KR_RECORDED(FinancialSeriesBase, std::string, Close, std::string("Close"))
KR_RECORDED(FinancialSeriesBase, xf::Color, BullFillColor, xf::Color())
KR_RECORDED(FinancialSeriesBase, xf::Color, BearFillColor, xf::Color())
KR_RECORDED(FinancialSeriesBase, std::string, Name, std::string("Name"))

std::optional<PointShape> FinancialSeriesBase::Shape() const {
  // The order is high, low, open, close, not the open-first order of the type's description. Name
  // takes no part in the shape.
  return PointShapes::Financial(XValuePath(), High(), Low(), Open(), Close());
}

// Spacing and Width repeat the defaults of RangeColumnSeries but are separate properties, so
// changing one type leaves the other alone.
KR_RECORDED(OHLCSeries, double, Spacing, 0.0)
KR_RECORDED(OHLCSeries, double, Width, 0.8)
KR_RECORDED(CandleSeries, xf::Color, StrokeColor, xf::Color())

KR_REGISTER_MODEL_TYPE(BubbleSeries, XyDataSeries)
KR_REGISTER_MODEL_TYPE(RangeSeries, CartesianSeries)
KR_REGISTER_MODEL_TYPE(RangeAreaSeries, RangeSeries)
KR_REGISTER_MODEL_TYPE(RangeColumnSeries, RangeSeries)
KR_REGISTER_MODEL_TYPE(FinancialSeriesBase, CartesianSeries)
KR_REGISTER_MODEL_TYPE(OHLCSeries, FinancialSeriesBase)
KR_REGISTER_MODEL_TYPE(CandleSeries, OHLCSeries)

}  // namespace Kestrune::KrChart::XForms
