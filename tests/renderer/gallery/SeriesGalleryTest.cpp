// Every series kind of the model, built as an application would build it (axes with titles, a
// title, a legend, data labels, strip lines), attached through the renderer and drawn: one PNG a
// kind under test-output/renderer/gallery_<kind>.png and one contact sheet a group. The probes
// are cheap (the series drew in colour); the pictures are for looking at.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/chart/ChartStripLine.h"
#include "model/series/AccumulationSeries.h"
#include "model/series/CartesianSeries.h"
#include "model/series/MultiValueSeries.h"
#include "tests/engine/series/SeriesGallerySupport.h"
#include "tests/renderer/gallery/GallerySupport.h"

namespace Kestrune::KrChart::XForms::iOS::gallery_test {
namespace {

const std::vector<double> kFirst{32, 45, 38, 52, 47, 60};
const std::vector<double> kSecond{24, 30, 41, 35, 44, 39};
const std::vector<double> kThird{12, 18, 15, 22, 19, 25};
const std::vector<double> kSizes{3, 6, 2, 8, 5, 4};
const std::vector<double> kLows{18, 26, 22, 30, 28, 35};

// A category x axis and a numerical y axis with a band across it.
void MonthAxes(KrChart& chart, bool band = true) {
  chart.SetPrimaryAxis(std::make_shared<CategoryAxis>());
  auto y = std::make_shared<NumericalAxis>();
  if (band) {
    auto target = std::make_shared<ChartNumericalStripLine>();
    target->SetStart(40);
    target->SetWidth(8);
    target->SetFillColor(Rgb(255, 236, 179));
    target->SetText("Target");
    y->StripLines()->Add(target);
  }
  chart.SetSecondaryAxis(y);
  NameAxes(chart, "Month", "Sales");
}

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
  series->SetMinimumRadius(6);
  series->SetMaximumRadius(18);
  ShowDataLabels(*series);
  return chart;
}

std::shared_ptr<KrChart> Scatter() {
  auto chart = TwoYears<ScatterSeries>("Scatter");
  for (const auto& series : chart->Series()->Items()) {
    auto scatter = std::static_pointer_cast<ScatterSeries>(series);
    scatter->SetScatterWidth(12);
    scatter->SetScatterHeight(12);
  }
  return chart;
}

std::shared_ptr<KrChart> FastLine() {
  auto chart = std::make_shared<KrChart>();
  Decorate(*chart, "Fast line");
  chart->SetPrimaryAxis(std::make_shared<NumericalAxis>());
  chart->SetSecondaryAxis(std::make_shared<NumericalAxis>());
  NameAxes(*chart, "Sample", "Signal");
  auto wave = std::make_shared<Items>();
  auto echo = std::make_shared<Items>();
  for (int i = 0; i < 400; ++i) {
    wave->Add(std::make_shared<ChartDataPoint>(xf::Object::From(double(i)),
                                               50 + 30 * std::sin(i / 25.0)));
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
  ShowDataLabels(*Add<LineSeries>(*chart, "Users", MonthItems({3, 20, 150, 900, 4000, 25000})),
                 true);
  return chart;
}

template <class S>
std::shared_ptr<KrChart> Ranges(const std::string& title) {
  auto chart = std::make_shared<KrChart>();
  Decorate(*chart, title);
  MonthAxes(*chart);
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
  series->SetBullFillColor(Rgb(46, 160, 67));
  series->SetBearFillColor(Rgb(214, 57, 57));
  return chart;
}

template <class S>
std::shared_ptr<KrChart> Budget(const std::string& title) {
  auto chart = std::make_shared<KrChart>();
  Decorate(*chart, title);
  auto series = Add<S>(*chart, "Budget", Shares());
  ShowDataLabels(*series);
  return chart;
}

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

struct Picture {
  const char* file;
  std::function<std::shared_ptr<KrChart>()> build;
};

class SeriesGallery : public ModelChartGallery {
 protected:
  // Draws each picture, checks that its series drew in colour, and lays them out on a sheet.
  void DrawAll(const std::string& sheet, const std::vector<Picture>& pictures) {
    kr::testing::GallerySheet contact(sheet, 3, {kWidth, kHeight});
    for (const auto& picture : pictures) {
      SCOPED_TRACE(picture.file);
      auto image = Draw(picture.build(), std::string("gallery_") + picture.file + ".png");
      ASSERT_TRUE(image);
      EXPECT_GT(SaturatedPixels(*image), 400);
      contact.add(picture.file, image);
    }
    EXPECT_TRUE(contact.write((OutputDir() / ("gallery_sheet_" + sheet + ".png")).string()));
  }
};

TEST_F(SeriesGallery, LinesAndAreas) {
  DrawAll("lines_and_areas",
          {{"line", [] { return TwoYears<LineSeries>("Line", true); }},
           {"spline", [] { return TwoYears<SplineSeries>("Spline", true); }},
           {"step_line", [] { return TwoYears<StepLineSeries>("Step line"); }},
           {"fast_line", &FastLine},
           {"line_logarithmic", &Growth},
           {"area", [] { return TwoYears<AreaSeries>("Area"); }},
           {"spline_area", [] { return TwoYears<SplineAreaSeries>("Spline area"); }},
           {"step_area", [] { return TwoYears<StepAreaSeries>("Step area"); }}});
}

TEST_F(SeriesGallery, ColumnsBarsAndPoints) {
  DrawAll("columns_and_points",
          {{"column", [] { return TwoYears<ColumnSeries>("Column"); }},
           {"bar", [] { return TwoYears<BarSeries>("Bar"); }},
           {"scatter", &Scatter},
           {"bubble", &Bubbles},
           {"range_area", [] { return Ranges<RangeAreaSeries>("Range area"); }},
           {"range_column", [] { return Ranges<RangeColumnSeries>("Range column"); }}});
}

TEST_F(SeriesGallery, Stacking) {
  DrawAll(
      "stacking",
      {{"stacking_column", [] { return Stacked<StackingColumnSeries>("Stacking column"); }},
       {"stacking_column100",
        [] { return Stacked<StackingColumn100Series>("Stacking column 100"); }},
       {"stacking_bar", [] { return Stacked<StackingBarSeries>("Stacking bar"); }},
       {"stacking_bar100", [] { return Stacked<StackingBar100Series>("Stacking bar 100"); }},
       {"stacking_area", [] { return Stacked<StackingAreaSeries>("Stacking area"); }},
       {"stacking_area100", [] { return Stacked<StackingArea100Series>("Stacking area 100"); }}});
}

TEST_F(SeriesGallery, Financial) {
  DrawAll("financial", {{"candle", [] { return Prices<CandleSeries>("Candle"); }},
                        {"ohlc", [] { return Prices<OHLCSeries>("OHLC"); }}});
}

TEST_F(SeriesGallery, CircularAndTriangular) {
  DrawAll("circular", {{"pie", [] { return Budget<PieSeries>("Pie"); }},
                       {"doughnut", [] { return Budget<DoughnutSeries>("Doughnut"); }},
                       {"pyramid", [] { return Budget<PyramidSeries>("Pyramid"); }},
                       {"funnel", [] { return Budget<FunnelSeries>("Funnel"); }}});
}

TEST_F(SeriesGallery, PolarAndRadar) {
  DrawAll(
      "polar",
      {{"polar_line", [] { return Winds<PolarSeries>("Polar", PolarChartDrawType::Line); }},
       {"polar_area", [] { return Winds<PolarSeries>("Polar area", PolarChartDrawType::Area); }},
       {"radar_line", [] { return Winds<RadarSeries>("Radar", PolarChartDrawType::Line); }},
       {"radar_area", [] { return Winds<RadarSeries>("Radar area", PolarChartDrawType::Area); }}});
}

}  // namespace
}  // namespace Kestrune::KrChart::XForms::iOS::gallery_test
