// A model-built chart and the same chart built directly in the engine, with the same settings,
// give the same pixels: what the renderer adds of its own shows as a difference here.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/axes/KRAxisStyles.h"
#include "engine/axes/KRCategoryAxis.h"
#include "engine/axes/KRChartNumericalStripLine.h"
#include "engine/axes/KRChartTrackballAxisLabelStyle.h"
#include "engine/axes/KRDateTimeAxis.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/axes/KRStripLineLabelStyle.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRChartLegend.h"
#include "engine/core/KRChartTitle.h"
#include "engine/core/KRConnectorLineStyle.h"
#include "engine/core/KRDataMarkerLabelStyle.h"
#include "engine/core/KRLegendLabelStyle.h"
#include "engine/series/KRColumnSeries.h"
#include "engine/series/KRLineSeries.h"
#include "engine/series/KROHLCSeries.h"
#include "engine/series/KRPieSeries.h"
#include "model/chart/ChartStripLine.h"
#include "model/series/AccumulationSeries.h"
#include "model/series/CartesianSeries.h"
#include "model/series/MultiValueSeries.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/graphics/Color.h"
#include "platform/text/Font.h"
#include "tests/engine/series/SeriesTestSupport.h"
#include "tests/renderer/gallery/GallerySupport.h"

namespace Kestrune::KrChart::XForms::iOS::gallery_test {
namespace {

using plat::ns::Value;

// Both sides of the line and column tests read these six values, so a difference in pixels cannot
// come from the data.
const std::vector<double> kSales{32, 45, 38, 52, 47, 60};

// Turns 0 to 255 channels into the 0 to 1 range the platform colour takes: 255 becomes 1 and 184
// about 0.722. Alpha is fully opaque.
plat::cg::ColorRef EngineColor(int r, int g, int b) {
  return plat::cg::Color::rgba(r / 255.0, g / 255.0, b / 255.0, 1);
}

// Falls back to the system font when the named one is not available, so the result is usable on a
// machine without it. A different fallback from the renderer's would show up as differing text
// pixels.
plat::text::FontRef LabelFont(double size) {
  auto font = plat::text::Font::named("Helvetica neue", size);
  return font ? font : plat::text::Font::systemFont(size);
}

// What the renderer gives every engine chart's children before it copies the model's settings,
// as the renderer documents them: the same settings for the engine-built chart.
void TitleDefaults(kr::KRChartTitle& title) {
  title.setText("");
  title.setTextColor(plat::cg::Color::blackColor());
  title.setFont(LabelFont(15));
  title.setEdgeInsets({0, 10, 10, 10});
  title.setBorderWidth(1);
  title.setBackgroundColor(plat::cg::Color::clearColor());
  title.setBorderColor(plat::cg::Color::clearColor());
}

// Leaves the legend hidden and docked at the top, with its own title reset like the chart's. A
// caller that wants the legend shown has to say so after this call.
void LegendDefaults(kr::KRChartLegend& legend) {
  legend.setIsIconVisible(true);
  legend.setIconHeight(10);
  legend.setIconWidth(10);
  legend.setItemMargin({0, 3, 10, 3});
  legend.setOrientation(static_cast<kr::KRLegendOrientation>(0));
  legend.setToggleSeriesVisibility(false);
  legend.setOffsetX(0);
  legend.setOffsetY(0);
  legend.setDockPosition(kr::KRLegendDockPosition::Top);
  legend.setVisible(false);
  auto& label = *legend.labelStyle();
  label.setColor(plat::cg::Color::blackColor());
  label.setFont(LabelFont(9));
  label.setMargin({0, 5, 0, 0});
  TitleDefaults(*legend.title());
}

plat::cg::ColorRef AxisLineColour() {
  return EngineColor(184, 184, 184);
}

// Sets width and colour only. Dashes are left to the caller, since the tick styles that also come
// through here are given none.
void LineDefaults(kr::KRLineStyle& style, double width) {
  style.setLineWidth(Value::number(width));
  style.setLineColor(AxisLineColour());
}

// Common ground for axis titles and axis labels. The background is null while the border is a
// clear colour, and the two are kept distinct just as the renderer is expected to set them.
void LabelDefaults(kr::KRLabelStyle& style) {
  style.setColor(plat::cg::Color::blackColor());
  style.setFont(LabelFont(9));
  style.setMargin({1, 1, 1, 1});
  style.setBorderWidth(1);
  style.setBackgroundColor(nullptr);
  style.setBorderColor(plat::cg::Color::clearColor());
}

// Order matters within this function: the shared label defaults go on first, then the axis labels
// get their own grey and the system font. Swapped round, the labels would end up black in the
// named font like the title.
void AxisDefaults(kr::KRAxis& axis) {
  axis.title()->setText("");
  LabelDefaults(*axis.title());
  LabelDefaults(*axis.labelStyle());
  axis.labelStyle()->setLabelsPosition(kr::KRAxisLabelsPosition::Outside);
  axis.labelStyle()->setColor(EngineColor(0x66, 0x66, 0x66));
  axis.labelStyle()->setFont(plat::text::Font::systemFont(9));
  LineDefaults(*axis.axisLineStyle(), 1);
  // Each line style gets an empty dash array of its own, so no two styles share one that could be
  // changed later.
  axis.axisLineStyle()->setDashes(std::make_shared<plat::ns::Array>());
  LineDefaults(*axis.majorGridLineStyle(), 0.2);
  axis.majorGridLineStyle()->setDashes(std::make_shared<plat::ns::Array>());
  LineDefaults(*axis.majorTickStyle(), 1);
  axis.majorTickStyle()->setLineSize(Value::number(5));
  axis.majorTickStyle()->setTickPosition(kr::KRAxisTickPosition::Outside);
  // Minor grid lines and ticks are reachable only through the range axis base, so an axis of
  // another kind skips this part. The minor lines are half the width of the major ones, 0.1
  // against 0.2, and the minor ticks half as long, 2.5 against 5.
  if (auto* range = dynamic_cast<kr::KRRangeAxisBase*>(&axis)) {
    LineDefaults(*range->minorGridLineStyle(), 0.1);
    range->minorGridLineStyle()->setDashes(std::make_shared<plat::ns::Array>());
    LineDefaults(*range->minorTickStyle(), 1);
    range->minorTickStyle()->setLineSize(Value::number(2.5));
    range->minorTickStyle()->setTickPosition(kr::KRAxisTickPosition::Outside);
  }
}

// A series' marker as the renderer resets it, with its labels shown as a model marker with the
// default ShowLabel asks.
void ShownLabels(kr::KRChartDataMarker& marker) {
  // The label is switched off with the rest of the reset and on again as the last step, when its
  // font, margins and formatter are in place. The marker symbol itself stays off.
  marker.setShowLabel(false);
  marker.setShowMarker(false);
  marker.setUseSeriesPalette(true);
  marker.setMarkerType(kr::KRDataMarkerType::Square);
  marker.setMarkerWidth(7);
  marker.setMarkerHeight(7);
  marker.setMarkerColor(plat::cg::Color::rgba(0, 0, 1, 1));
  marker.setMarkerBorderColor(plat::cg::Color::rgba(0, 0, 0, 0));
  marker.setMarkerBorderWidth(1);
  marker.setLabelContent(static_cast<kr::KRDataMarkerLabelContent>(0));
  auto& connector = *marker.connectorLineStyle();
  connector.setConnectorHeight(0);
  connector.setConnectorRotationAngle(90);
  connector.setLineWidth(Value::number(1));
  connector.setDashes(std::make_shared<plat::ns::Array>());
  auto& label = *marker.labelStyle();
  label.setFont(LabelFont(11)->withSymbolicTraits(true, false));
  label.setMargin({1, 1, 1, 1});
  label.setBorderWidth(1);
  label.setBorderColor(plat::cg::Color::rgba(0, 0, 0, 0));
  auto formatter = plat::ns::NumberFormatter::make();
  // The pattern shows at most two decimals and no trailing zeros, so 47 is labelled 47 and not
  // 47.00.
  formatter->setPositiveFormat("#.##");
  formatter->setNegativeFormat("#.##");
  label.setLabelFormatter(formatter);
  marker.setShowLabel(true);
}

// A band with a text, its label style as the renderer resets it.
std::shared_ptr<kr::KRChartNumericalStripLine> Band(double start, double width,
                                                    plat::cg::ColorRef fill, std::string text) {
  // The label style is reset before the band gets its position and text; nothing in the reset
  // touches those, so the arguments are what remains on the band.
  auto band = kr::KRChartNumericalStripLine::make();
  auto& label = *band->labelStyle();
  label.setColor(plat::cg::Color::blackColor());
  label.setFont(LabelFont(9));
  label.setMargin({2, 2, 2, 2});
  label.setBorderWidth(2);
  label.setBackgroundColor(plat::cg::Color::clearColor());
  label.setBorderColor(plat::cg::Color::clearColor());
  label.setVerticalAlignment(kr::KRStripLineLabelAlignment::Center);
  label.setHorizontalAlignment(kr::KRStripLineLabelAlignment::Center);
  label.setAngle(0);
  band->setStart(start);
  band->setWidth(width);
  band->setBackgroundColor(std::move(fill));
  band->setText(std::move(text));
  return band;
}

// The engine chart in a window of the gallery's size, drawn as the gallery draws.
class EngineChart {
 public:
  EngineChart() { source_ = std::make_shared<kr::testing::FakeDataSource>(); }

  // The two lists run in parallel: the points at an index belong to the series at the same index.
  // Push to both or neither, or later series would be drawn with the wrong data.
  void Add(std::shared_ptr<kr::KRSeries> series,
           std::vector<std::shared_ptr<kr::KRChartDataPoint>> points) {
    source_->seriesList.push_back(std::move(series));
    source_->points.push_back(std::move(points));
  }
  // The title and bottom legend every gallery chart has.
  void Decorate(const std::string& title) {
    // Defaults come first, as they blank the title text, hide the legend and dock it at the top;
    // called after the settings below they would undo them.
    TitleDefaults(*chart->title());
    LegendDefaults(*chart->legend());
    chart->title()->setText(title);
    chart->legend()->setVisible(true);
    chart->legend()->setDockPosition(kr::KRLegendDockPosition::Bottom);
  }

  // Applies the defaults to the axes handed in, so a title or line style set by the caller
  // beforehand is overwritten. Strip lines are not among the defaults, and a band added before
  // this call stays.
  void SetAxes(std::shared_ptr<kr::KRAxis> x, std::shared_ptr<kr::KRRangeAxisBase> y) {
    AxisDefaults(*x);
    AxisDefaults(*y);
    chart->setPrimaryAxis(std::move(x));
    chart->setSecondaryAxis(std::move(y));
  }

  // Follows the same steps as the gallery's own drawing: show the window, let the loop settle,
  // move time on by 4, settle again, then take the picture. Changing the wait on one side only
  // could catch the two charts at different stages. A null image is handed back without writing a
  // file.
  std::shared_ptr<plat::cg::Image> Draw(plat::ns::RunLoop& loop, const std::string& file) {
    window_->addSubview(chart);
    window_->makeKeyAndVisible();
    // The data source goes in last, when Add has filled it and the chart is already in a visible
    // window.
    chart->setDataSource(source_);
    loop.runUntilIdle();
    loop.advance(4);
    loop.runUntilIdle();
    auto image = window_->snapshot();
    if (image) image->writePng((OutputDir() / file).string());
    return image;
  }

  // Has the same size as the window below and as the gallery's window; the pixel comparison needs
  // images of equal dimensions.
  std::shared_ptr<kr::KRChart> chart = kr::KRChart::make({0, 0, kWidth, kHeight});

 private:
  std::shared_ptr<plat::ui::Window> window_ =
      std::make_shared<plat::ui::Window>(plat::cg::Rect(0, 0, kWidth, kHeight));
  std::shared_ptr<kr::testing::FakeDataSource> source_;
};

// Pairs each value with the month at the same index, so 32, the first of kSales, goes to
// Months()[0]. The list must not be longer than Months(), as the index is not checked.
std::vector<std::shared_ptr<kr::KRChartDataPoint>> EngineMonths(const std::vector<double>& ys) {
  std::vector<std::shared_ptr<kr::KRChartDataPoint>> points;
  for (std::size_t i = 0; i < ys.size(); ++i)
    points.push_back(kr::KRChartDataPoint::makeWithXValueAndYValue(Value::string(Months()[i]),
                                                                   Value::number(ys[i])));
  return points;
}

// The base class supplies the run loop and the model drawing; both charts are drawn one after the
// other on that same loop, each in its own window.
class EngineEquality : public ModelChartGallery {
 protected:
  // Draws both, writes both and a picture of where they differ, and compares every pixel.
  void ExpectSamePixels(const std::shared_ptr<KrChart>& model, EngineChart& engine,
                        const std::string& name) {
    // For the name "line" the files are equal_line_model.png, equal_line_engine.png and
    // equal_line_difference.png.
    auto fromModel = Draw(model, "equal_" + name + "_model.png");
    auto fromEngine = engine.Draw(loop_.loop(), "equal_" + name + "_engine.png");
    // Everything below dereferences both images, so a missing one has to end the comparison here.
    ASSERT_TRUE(fromModel);
    ASSERT_TRUE(fromEngine);
    // Two blank charts would be equal as well. More than 400 strongly coloured pixels shows that
    // something was drawn to compare.
    EXPECT_GT(SaturatedPixels(*fromEngine), 400) << "the engine chart drew its series";
    // Zero also proves equal dimensions, since DifferingPixels gives -1 for images of different
    // size. This is an EXPECT so that a mismatch still goes on to write the difference picture.
    EXPECT_EQ(DifferingPixels(*fromModel, *fromEngine), 0);
    WriteDifference(*fromModel, *fromEngine, "equal_" + name + "_difference.png");
    // Compared as a plain bool: EXPECT_EQ on the vectors would try to print their contents on
    // failure.
    EXPECT_TRUE(PixelsOf(*fromModel) == PixelsOf(*fromEngine));
  }
};

TEST_F(EngineEquality, Line) {
  auto model = std::make_shared<KrChart>();
  Decorate(*model, "Line");
  model->SetPrimaryAxis(std::make_shared<CategoryAxis>());
  auto y = std::make_shared<NumericalAxis>();
  auto band = std::make_shared<ChartNumericalStripLine>();
  // The band starts at 40 and is 8 wide, so it covers 40 to 48, inside the 32 to 60 span of the
  // data, where both its fill and its text are in view.
  band->SetStart(40);
  band->SetWidth(8);
  band->SetFillColor(Rgb(255, 236, 179));
  band->SetText("Target");
  y->StripLines()->Add(band);
  model->SetSecondaryAxis(y);
  auto line = std::make_shared<LineSeries>();
  line->SetLabel("2024");
  line->SetColor(Rgb(200, 40, 40));
  line->SetStrokeWidth(3);
  line->SetItemsSource(MonthItems(kSales));
  model->Series()->Add(line);

  EngineChart engine;
  engine.Decorate("Line");
  auto engineY = kr::KRNumericalAxis::make();
  // Added before SetAxes, which leaves strip lines alone. The arguments repeat the model band's
  // start, width, colour and text; change one side and the other must follow.
  engineY->addStripLine(Band(40, 8, EngineColor(255, 236, 179), "Target"));
  engine.SetAxes(kr::KRCategoryAxis::make(), engineY);
  auto series = std::make_shared<kr::KRLineSeries>();
  series->setLabel("2024");
  series->setColor(EngineColor(200, 40, 40));
  series->setLineWidth(3);
  engine.Add(series, EngineMonths(kSales));

  ExpectSamePixels(model, engine, "line");
}

TEST_F(EngineEquality, Column) {
  auto model = std::make_shared<KrChart>();
  Decorate(*model, "Column");
  model->SetPrimaryAxis(std::make_shared<CategoryAxis>());
  model->SetSecondaryAxis(std::make_shared<NumericalAxis>());
  auto column = std::make_shared<ColumnSeries>();
  column->SetLabel("2024");
  column->SetColor(Rgb(40, 110, 200));
  column->SetItemsSource(MonthItems(kSales));
  // The model asks for labels through its data marker; the engine series below gets the equivalent
  // state spelled out by ShownLabels.
  ShowDataLabels(*column);
  model->Series()->Add(column);

  EngineChart engine;
  engine.Decorate("Column");
  engine.SetAxes(kr::KRCategoryAxis::make(), kr::KRNumericalAxis::make());
  auto series = std::make_shared<kr::KRColumnSeries>();
  series->setLabel("2024");
  series->setColor(EngineColor(40, 110, 200));
  ShownLabels(*series->dataMarker());
  engine.Add(series, EngineMonths(kSales));

  ExpectSamePixels(model, engine, "column");
}

TEST_F(EngineEquality, Pie) {
  auto model = std::make_shared<KrChart>();
  Decorate(*model, "Pie");
  // A pie has no axes, so neither side sets any and the comparison rests on title, legend, slices
  // and the palette colours both leave at their defaults.
  auto pie = std::make_shared<PieSeries>();
  pie->SetLabel("Budget");
  pie->SetItemsSource(Shares());
  model->Series()->Add(pie);

  EngineChart engine;
  engine.Decorate("Pie");
  auto series = std::make_shared<kr::KRPieSeries>();
  series->setLabel("Budget");
  std::vector<std::shared_ptr<kr::KRChartDataPoint>> points;
  // Held in a named variable because the loop walks a list inside the object; a temporary could be
  // destroyed before the loop is done with it.
  const auto shares = Shares();
  for (const auto& item : shares->Items())
    points.push_back(kr::KRChartDataPoint::makeWithXValueAndYValue(
        Value::string(item->XValue().As<std::string>()), Value::number(item->YValue())));
  engine.Add(series, points);

  ExpectSamePixels(model, engine, "pie");
}

TEST_F(EngineEquality, Candle) {
  auto model = std::make_shared<KrChart>();
  Decorate(*model, "Candle");
  model->SetPrimaryAxis(std::make_shared<DateTimeAxis>());
  model->SetSecondaryAxis(std::make_shared<NumericalAxis>());
  auto candle = std::make_shared<CandleSeries>();
  candle->SetLabel("Stock");
  candle->SetBullFillColor(Rgb(46, 160, 67));
  candle->SetBearFillColor(Rgb(214, 57, 57));
  // One list feeds both charts: the model takes it as it is and the engine points are copied from
  // it below, so the prices cannot drift apart.
  auto prices = DailyPrices(30);
  candle->SetItemsSource(prices);
  model->Series()->Add(candle);

  EngineChart engine;
  engine.Decorate("Candle");
  engine.SetAxes(kr::KRDateTimeAxis::make(), kr::KRNumericalAxis::make());
  auto series = std::make_shared<kr::KRCandleSeries>();
  series->setLabel("Stock");
  series->setBullFillColor(EngineColor(46, 160, 67));
  series->setBearFillColor(EngineColor(214, 57, 57));
  std::vector<std::shared_ptr<kr::KRChartDataPoint>> points;
  // 2024-01-02 00:00 UTC, a day a point, as the model's prices.
  constexpr double kStart = 1704153600;
  // Counts the days while the loop copies prices. The first point falls on kStart, the second
  // 86400 seconds later at 1704240000, and the thirtieth 29 days after the start, on 31 January.
  int day = 0;
  for (const auto& p : prices->Items())
    points.push_back(kr::KRChartDataPoint::makeWithXValueOpenHighLowAndClose(
        Value::date(kStart + 86400.0 * day++), Value::number(p->Open()), Value::number(p->High()),
        Value::number(p->Low()), Value::number(p->Close())));
  engine.Add(series, points);

  ExpectSamePixels(model, engine, "candle");
}

}  // namespace
}  // namespace Kestrune::KrChart::XForms::iOS::gallery_test
