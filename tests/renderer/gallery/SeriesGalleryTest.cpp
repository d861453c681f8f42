// Every series kind of the model, built as an application would build it (axes with titles, a
// title, a legend, data labels, strip lines), attached through the renderer and drawn: one PNG a
// kind under test-output/renderer/gallery_<kind>.png and one contact sheet a group. Each picture
// names the engine class every series must be shown by, and the kinds whose outline tells them
// apart (a pie from a doughnut, a funnel from a pyramid) are probed where the shape must be.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "binding/generated/SeriesProxies.h"
#include "model/chart/ChartStripLine.h"
#include "model/series/AccumulationSeries.h"
#include "model/series/CartesianSeries.h"
#include "model/series/MultiValueSeries.h"
#include "tests/engine/series/SeriesGallerySupport.h"
#include "tests/renderer/gallery/GallerySupport.h"

namespace Kestrune::KrChart::XForms::iOS::gallery_test {
namespace {

// Six values, one for each name in Months(). MonthItems stops at the shorter of the two lists, so
// a seventh value would be dropped without an error. The same numbers serve as the highs in Ranges
// and as the y values in Bubbles.
const std::vector<double> kFirst{32, 45, 38, 52, 47, 60};
const std::vector<double> kSecond{24, 30, 41, 35, 44, 39};
const std::vector<double> kThird{12, 18, 15, 22, 19, 25};
// MonthPairs joins these to kFirst by index and stops at the shorter list, so a missing size would
// also remove its month from the bubble chart. January becomes the point 32 with size 3.
const std::vector<double> kSizes{3, 6, 2, 8, 5, 4};
// Each low lies under the kFirst value of the same month, January 18 under 32 and June 35 under
// 60, so no range in Ranges is empty or upside down.
const std::vector<double> kLows{18, 26, 22, 30, 28, 35};

// A category x axis and a numerical y axis with a band across it.
void MonthAxes(KrChart& chart, bool band = true) {
  chart.SetPrimaryAxis(std::make_shared<CategoryAxis>());
  auto y = std::make_shared<NumericalAxis>();
  if (band) {
    // The band starts at 40 and is 8 wide, so it covers 40 to 48 on the y axis. Of the kFirst
    // values, 45 and 47 fall inside it.
    auto target = std::make_shared<ChartNumericalStripLine>();
    target->SetStart(40);
    target->SetWidth(8);
    target->SetFillColor(Rgb(255, 236, 179));
    target->SetText("Target");
    y->StripLines()->Add(target);
  }
  // NameAxes is given only the chart and the two texts, so both axes have to be on the chart
  // before it is called.
  chart.SetSecondaryAxis(y);
  NameAxes(chart, "Month", "Sales");
}

// S appears in none of the arguments, so a caller must name it. The returned pointer is the same
// object the chart now holds, with its own type kept, which lets callers set properties that only
// that kind has after it was added.
template <class S>
std::shared_ptr<S> Add(KrChart& chart, const std::string& label, std::shared_ptr<Items> items) {
  auto series = std::make_shared<S>();
  series->SetLabel(label);
  series->SetItemsSource(items);
  chart.Series()->Add(series);
  return series;
}

// Two years of monthly sales, the first labelled.
template <class S>
std::shared_ptr<KrChart> TwoYears(const std::string& title, bool markers = false) {
  auto chart = std::make_shared<KrChart>();
  Decorate(*chart, title);
  MonthAxes(*chart);
  auto first = Add<S>(*chart, "2024", MonthItems(kFirst));
  ShowDataLabels(*first, markers);
  Add<S>(*chart, "2025", MonthItems(kSecond));
  return chart;
}

// Three products stacked on one another, the top one labelled.
template <class S>
std::shared_ptr<KrChart> Stacked(const std::string& title) {
  auto chart = std::make_shared<KrChart>();
  Decorate(*chart, title);
  // The band is left out here. A stack is read by its totals, which for January come to 32 + 24 +
  // 12 = 68, past the 40 to 48 that the band covers.
  MonthAxes(*chart, false);
  Add<S>(*chart, "North", MonthItems(kFirst));
  Add<S>(*chart, "South", MonthItems(kSecond));
  ShowDataLabels(*Add<S>(*chart, "East", MonthItems(kThird)));
  return chart;
}

std::shared_ptr<KrChart> Bubbles() {
  auto chart = std::make_shared<KrChart>();
  Decorate(*chart, "Bubble");
  MonthAxes(*chart);
  auto series = Add<BubbleSeries>(*chart, "Deals", MonthPairs(kFirst, kSizes));
  // These bounds belong to the whole series, while the sizes, 2 to 8, come from the single points.
  series->SetMinimumRadius(6);
  series->SetMaximumRadius(18);
  ShowDataLabels(*series);
  return chart;
}

std::shared_ptr<KrChart> Scatter() {
  auto chart = TwoYears<ScatterSeries>("Scatter");
  // The chart hands its series back as base pointers. The unchecked cast holds because
  // TwoYears<ScatterSeries> adds nothing but scatter series; a series of another kind in that
  // chart would make it undefined behaviour.
  for (const auto& series : chart->Series()->Items()) {
    auto scatter = std::static_pointer_cast<ScatterSeries>(series);
    scatter->SetScatterWidth(12);
    scatter->SetScatterHeight(12);
  }
  return chart;
}

// Both axes are numerical because the x values are sample numbers rather than month names. The two
// curves hold 400 points each, and only the second is dashed, so one picture shows the kind both
// with and without a dash array.
std::shared_ptr<KrChart> FastLine() {
  auto chart = std::make_shared<KrChart>();
  Decorate(*chart, "Fast line");
  chart->SetPrimaryAxis(std::make_shared<NumericalAxis>());
  chart->SetSecondaryAxis(std::make_shared<NumericalAxis>());
  NameAxes(*chart, "Sample", "Signal");
  auto wave = std::make_shared<Items>();
  auto echo = std::make_shared<Items>();
  for (int i = 0; i < 400; ++i) {
    // The x value is boxed as a double, not as the int of the loop. The wave swings between 20 and
    // 80 and repeats after about 157 samples (25 times two pi), so 400 samples show some two and a
    // half waves.
    wave->Add(std::make_shared<ChartDataPoint>(xf::Object::From(double(i)),
                                               50 + 30 * std::sin(i / 25.0)));
    // Swings between 25 and 65 and repeats after about 113 samples, so the two curves cross
    // instead of running in step.
    echo->Add(std::make_shared<ChartDataPoint>(xf::Object::From(double(i)),
                                               45 + 20 * std::cos(i / 18.0)));
  }
  Add<FastLineSeries>(*chart, "Wave", wave);
  auto dashed = Add<FastLineSeries>(*chart, "Echo", echo);
  auto dashes = std::make_shared<DoubleArray>();
  dashes->Add(6);
  dashes->Add(3);
  dashed->SetStrokeDashArray(dashes);
  return chart;
}

// Growth over four orders of magnitude on a logarithmic y axis.
std::shared_ptr<KrChart> Growth() {
  auto chart = std::make_shared<KrChart>();
  Decorate(*chart, "Line, logarithmic axis");
  chart->SetPrimaryAxis(std::make_shared<CategoryAxis>());
  chart->SetSecondaryAxis(std::make_shared<LogarithmicAxis>());
  NameAxes(*chart, "Month", "Users");
  // A logarithmic axis has no place for zero or negative values, so each value here must stay
  // above zero. From 3 to 25000 the base-ten logarithm goes from about 0.5 to 4.4.
  ShowDataLabels(*Add<LineSeries>(*chart, "Users", MonthItems({3, 20, 150, 900, 4000, 25000})),
                 true);
  return chart;
}

template <class S>
std::shared_ptr<KrChart> Ranges(const std::string& title) {
  auto chart = std::make_shared<KrChart>();
  Decorate(*chart, title);
  MonthAxes(*chart);
  // The first list gives the highs and the second the lows, so January spans 18 to 32.
  auto series = Add<S>(*chart, "Spread", MonthPairs(kFirst, kLows));
  ShowDataLabels(*series);
  return chart;
}

// Six weeks of prices on a date-time axis, with a band over one week.
template <class S>
std::shared_ptr<KrChart> Prices(const std::string& title) {
  auto chart = std::make_shared<KrChart>();
  Decorate(*chart, title);
  auto x = std::make_shared<DateTimeAxis>();
  auto week = std::make_shared<ChartDateTimeStripLine>();
  // The width of 7 means a week only together with the Days type set below. The band runs from
  // Monday 15 January to 22 January 2024, inside the prices, which begin on 2 January.
  week->SetStart(xf::DateTime(2024, 1, 15, 0, 0, 0, 0, xf::DateTimeKind::Utc));
  week->SetWidth(7);
  week->SetWidthType(StripLineIntervalType::Days);
  week->SetFillColor(Rgb(220, 235, 250));
  week->SetText("Earnings");
  x->StripLines()->Add(week);
  chart->SetPrimaryAxis(x);
  chart->SetSecondaryAxis(std::make_shared<NumericalAxis>());
  NameAxes(*chart, "Day", "Price");
  auto series = Add<S>(*chart, "Stock", DailyPrices(30));
  // These two setters limit S to kinds that have rising and falling colours; any other series type
  // fails to compile here.
  series->SetBullFillColor(Rgb(46, 160, 67));
  series->SetBearFillColor(Rgb(214, 57, 57));
  return chart;
}

// No axes are set on this chart, and ShapeBounds counts on that: axis lines and labels would widen
// the box from which Centre and WideAt take their sample points.
template <class S>
std::shared_ptr<KrChart> Budget(const std::string& title) {
  auto chart = std::make_shared<KrChart>();
  Decorate(*chart, title);
  auto series = Add<S>(*chart, "Budget", Shares());
  ShowDataLabels(*series);
  return chart;
}

// The eight values of each list belong to the eight compass points. Both series get the same draw
// type, so the line and area pictures of one kind differ in nothing but this argument and the
// title.
template <class S>
std::shared_ptr<KrChart> Winds(const std::string& title, PolarChartDrawType drawType) {
  auto chart = std::make_shared<KrChart>();
  Decorate(*chart, title);
  chart->SetPrimaryAxis(std::make_shared<CategoryAxis>());
  chart->SetSecondaryAxis(std::make_shared<NumericalAxis>());
  auto first = Add<S>(*chart, "Winter", Compass({8, 6, 4, 5, 7, 9, 12, 10}));
  first->SetDrawType(drawType);
  ShowDataLabels(*first, true);
  Add<S>(*chart, "Summer", Compass({4, 7, 9, 8, 5, 3, 4, 5}))->SetDrawType(drawType);
  return chart;
}

// Whether the picture shows something at a point of the chart rather than the bare ground.
bool Filled(const plat::cg::Image& image, plat::cg::Point p) {
  const std::uint32_t argb = image.pixelAtPoint(p);
  const int a = (argb >> 24) & 0xff, r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff,
            b = argb & 0xff;
  // The lowest channel decides, so a pale tint counts as drawn while near-white does not. The band
  // colour (255, 236, 179) has 179 as its lowest channel and is filled; (240, 240, 240) is ground.
  // Anything at most half opaque is ground too.
  return a > 128 && std::min({r, g, b}) < 235;
}

// The box of what is drawn between the title and the legend: the shape of a chart without axes.
plat::cg::Rect ShapeBounds(const plat::cg::Image& image) {
  // The box starts inside out, so the first filled pixel sets all four edges. Rows 45 to 231 are
  // scanned, which keeps the title above and the legend below out of the box.
  double left = kWidth, right = 0, top = kHeight, bottom = 0;
  for (double y = 45; y < kHeight - 28; y += 1)
    for (double x = 0; x < kWidth; x += 1)
      if (Filled(image, {x + 0.5, y + 0.5})) {
        // The far edges lie one past the pixel. A single filled pixel at (10, 50) gives a box at
        // (10, 50) of size 1 by 1, not of size 0.
        left = std::min(left, x), right = std::max(right, x + 1);
        top = std::min(top, y), bottom = std::max(bottom, y + 1);
      }
  // With no filled pixel the edges are still inside out, and the result is an empty box.
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

// Where a kind's outline must show (or must not), inside the box of its shape.
using Probe = std::function<void(const plat::cg::Image&, const plat::cg::Rect& shape)>;

// A pie is filled near its centre; a doughnut has its hole there.
Probe Centre(bool filled) {
  // The flag is captured by value because the probe runs later, from DrawAll, when this call has
  // long returned.
  return [filled](const plat::cg::Image& image, const plat::cg::Rect& shape) {
    const double side = std::min(shape.size.width, shape.size.height);
    // The sample sits a little off the exact centre, the one point where all slices of a pie meet.
    // In a box of 160 by 120 at the origin the smaller side is 120, so the sample is at (80 + 9.6,
    // 60 + 6) = (89.6, 66).
    const plat::cg::Point nearCentre(shape.origin.x + shape.size.width / 2 + side * 0.08,
                                     shape.origin.y + shape.size.height / 2 + side * 0.05);
    EXPECT_EQ(Filled(image, nearCentre), filled) << "near the centre of the shape";
  };
}

// A funnel is wide at its top and narrow at its bottom; a pyramid the other way round.
Probe WideAt(bool top) {
  return [top](const plat::cg::Image& image, const plat::cg::Rect& shape) {
    // A quarter across tells the two shapes apart. A triangle with its tip at the top spans only
    // 47% to 53% of its width at 6% of its height, so the sample misses it; at 94% it spans 3% to
    // 97%, so the sample hits. A funnel gives the opposite pair of answers.
    const double x = shape.origin.x + shape.size.width * 0.25;
    const double nearTop = shape.origin.y + shape.size.height * 0.06;
    const double nearBottom = shape.origin.y + shape.size.height * 0.94;
    EXPECT_EQ(Filled(image, {x, nearTop}), top) << "a quarter across, near the top";
    EXPECT_EQ(Filled(image, {x, nearBottom}), !top) << "a quarter across, near the bottom";
  };
}

// One row of a gallery. The tests fill it by position, so the order of the fields is part of its
// use. The file text names the PNG, the failure trace and the entry on the contact sheet.
struct Picture {
  const char* file;
  std::function<std::shared_ptr<KrChart>()> build;
  // The engine class of each series, in order.
  std::vector<std::string> engineClasses;
  // An empty function tests as false, and DrawAll then skips the probe.
  Probe probe = nullptr;
};

// Turns each table row into a chart, a PNG and a set of checks. The tests below consist only of
// such tables; what is done with a row is decided here.
class SeriesGallery : public ModelChartGallery {
 protected:
  // Draws each picture, checks that its series drew in colour, and lays them out on a sheet.
  void DrawAll(const std::string& sheet, const std::vector<Picture>& pictures) {
    kr::testing::GallerySheet contact(sheet, 3, {kWidth, kHeight});
    for (const auto& picture : pictures) {
      SCOPED_TRACE(picture.file);
      auto chart = picture.build();
      auto image = Draw(chart, std::string("gallery_") + picture.file + ".png");
      // A missing picture ends DrawAll at once: the rows after it are not drawn and the contact
      // sheet is not written.
      ASSERT_TRUE(image);
      // A low floor that catches a chart whose series drew nothing in colour. It does not judge
      // the shape; the probes do that for the kinds that have one.
      EXPECT_GT(SaturatedPixels(*image), 400);
      const auto& series = chart->Series()->Items();
      // The loop indexes both lists together, so their lengths must agree before it starts.
      ASSERT_EQ(series.size(), picture.engineClasses.size());
      for (std::size_t i = 0; i < series.size(); ++i) {
        // The engine series is read from the model's peer while this chart is still attached. The
        // next Draw lets go of it, so these checks cannot move behind the loop.
        auto native = std::dynamic_pointer_cast<proxy::KRSeries>(series[i]->NativePeer().Ref());
        ASSERT_TRUE(native) << "series " << i;
        EXPECT_EQ(native->className(), picture.engineClasses[i]) << "series " << i;
      }
      if (picture.probe) picture.probe(*image, ShapeBounds(*image));
      contact.add(picture.file, image);
    }
    EXPECT_TRUE(contact.write((OutputDir() / ("gallery_sheet_" + sheet + ".png")).string()));
  }
};

TEST_F(SeriesGallery, LinesAndAreas) {
  DrawAll("lines_and_areas",
          {{"line",
            [] { return TwoYears<LineSeries>("Line", true); },
            {"KRLineSeries", "KRLineSeries"}},
           {"spline",
            [] { return TwoYears<SplineSeries>("Spline", true); },
            {"KRSplineSeries", "KRSplineSeries"}},
           {"step_line",
            [] { return TwoYears<StepLineSeries>("Step line"); },
            {"KRStepLineSeries", "KRStepLineSeries"}},
           {"fast_line", &FastLine, {"KRFastLineSeries", "KRFastLineSeries"}},
           {"line_logarithmic", &Growth, {"KRLineSeries"}},
           {"area", [] { return TwoYears<AreaSeries>("Area"); }, {"KRAreaSeries", "KRAreaSeries"}},
           {"spline_area",
            [] { return TwoYears<SplineAreaSeries>("Spline area"); },
            {"KRSplineAreaSeries", "KRSplineAreaSeries"}},
           {"step_area",
            [] { return TwoYears<StepAreaSeries>("Step area"); },
            {"KRStepAreaSeries", "KRStepAreaSeries"}}});
}

// Range kinds and bubbles carry one series and so list one engine class; the kinds built by
// TwoYears list two.
TEST_F(SeriesGallery, ColumnsBarsAndPoints) {
  DrawAll(
      "columns_and_points",
      {{"column",
        [] { return TwoYears<ColumnSeries>("Column"); },
        {"KRColumnSeries", "KRColumnSeries"}},
       {"bar", [] { return TwoYears<BarSeries>("Bar"); }, {"KRBarSeries", "KRBarSeries"}},
       {"scatter", &Scatter, {"KRScatterSeries", "KRScatterSeries"}},
       {"bubble", &Bubbles, {"KRBubbleSeries"}},
       {"range_area", [] { return Ranges<RangeAreaSeries>("Range area"); }, {"KRRangeAreaSeries"}},
       {"range_column",
        [] { return Ranges<RangeColumnSeries>("Range column"); },
        {"KRRangeColumnSeries"}}});
}

// Stacked adds three series, so each row names its engine class three times. The stacked and the
// 100 kinds have different engine classes, and a mix-up between them fails by name.
TEST_F(SeriesGallery, Stacking) {
  DrawAll(
      "stacking",
      {{"stacking_column",
        [] { return Stacked<StackingColumnSeries>("Stacking column"); },
        {"KRStackingColumnSeries", "KRStackingColumnSeries", "KRStackingColumnSeries"}},
       {"stacking_column100",
        [] { return Stacked<StackingColumn100Series>("Stacking column 100"); },
        {"KRStackingColumn100Series", "KRStackingColumn100Series", "KRStackingColumn100Series"}},
       {"stacking_bar",
        [] { return Stacked<StackingBarSeries>("Stacking bar"); },
        {"KRStackingBarSeries", "KRStackingBarSeries", "KRStackingBarSeries"}},
       {"stacking_bar100",
        [] { return Stacked<StackingBar100Series>("Stacking bar 100"); },
        {"KRStackingBar100Series", "KRStackingBar100Series", "KRStackingBar100Series"}},
       {"stacking_area",
        [] { return Stacked<StackingAreaSeries>("Stacking area"); },
        {"KRStackingAreaSeries", "KRStackingAreaSeries", "KRStackingAreaSeries"}},
       {"stacking_area100",
        [] { return Stacked<StackingArea100Series>("Stacking area 100"); },
        {"KRStackingArea100Series", "KRStackingArea100Series", "KRStackingArea100Series"}}});
}

TEST_F(SeriesGallery, Financial) {
  DrawAll("financial",
          {{"candle", [] { return Prices<CandleSeries>("Candle"); }, {"KRCandleSeries"}},
           {"ohlc", [] { return Prices<OHLCSeries>("OHLC"); }, {"KROHLCSeries"}}});
}

// These rows carry probes because the class name alone does not show that the outline is right.
// Centre(true) expects colour near the middle, and WideAt(false) expects a shape that is narrow at
// its top.
TEST_F(SeriesGallery, CircularAndTriangular) {
  DrawAll("circular",
          {{"pie", [] { return Budget<PieSeries>("Pie"); }, {"KRPieSeries"}, Centre(true)},
           {"doughnut",
            [] { return Budget<DoughnutSeries>("Doughnut"); },
            {"KRDoughnutSeries"},
            Centre(false)},
           {"pyramid",
            [] { return Budget<PyramidSeries>("Pyramid"); },
            {"KRPyramidSeries"},
            WideAt(false)},
           {"funnel",
            [] { return Budget<FunnelSeries>("Funnel"); },
            {"KRFunnelSeries"},
            WideAt(true)}});
}

// Line and area share one engine class within a kind, so the class check cannot tell them apart;
// the draw type shows only in the pictures.
TEST_F(SeriesGallery, PolarAndRadar) {
  DrawAll("polar", {{"polar_line",
                     [] { return Winds<PolarSeries>("Polar", PolarChartDrawType::Line); },
                     {"KRPolarSeries", "KRPolarSeries"}},
                    {"polar_area",
                     [] { return Winds<PolarSeries>("Polar area", PolarChartDrawType::Area); },
                     {"KRPolarSeries", "KRPolarSeries"}},
                    {"radar_line",
                     [] { return Winds<RadarSeries>("Radar", PolarChartDrawType::Line); },
                     {"KRRadarSeries", "KRRadarSeries"}},
                    {"radar_area",
                     [] { return Winds<RadarSeries>("Radar area", PolarChartDrawType::Area); },
                     {"KRRadarSeries", "KRRadarSeries"}}});
}

}  // namespace
}  // namespace Kestrune::KrChart::XForms::iOS::gallery_test
