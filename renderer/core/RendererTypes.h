#pragma once

// The names every renderer file shares. The renderer lives in Kestrune::KrChart::XForms::iOS,
// where `iOS::` would name this very namespace, so the binding's proxies are reached through
// the alias `proxy::` (proxy::KRChart is Kestrune::KrChart::iOS::KRChart).

namespace Kestrune::KrChart::iOS {
class NSObject;
class UIColor;
class KRChart;
class KRAxis;
class KRRangeAxisBase;
class KRChartColorModel;
class KRChartStripLine;
class KRChartDataPoint;
class KRChartDelegate;
class KRChartDataSource;
class UIView;
}  // namespace Kestrune::KrChart::iOS

namespace Kestrune::KrChart::XForms {
class KrChart;
class ChartAxis;
class ChartSeries;
class TechnicalIndicator;
class ChartBehavior;
class ChartStripLine;
class ChartColorModel;
class ChartDataMarker;
class ChartLegend;
}  // namespace Kestrune::KrChart::XForms

namespace Kestrune::KrChart::XForms::iOS {
namespace proxy = ::Kestrune::KrChart::iOS;
}  // namespace Kestrune::KrChart::XForms::iOS
