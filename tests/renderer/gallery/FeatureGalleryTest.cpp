// Model-built charts showing what goes over the series: an indicator drawn over the financial
// series it reads, and a trackball driven by scripted touches through the window.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "binding/generated/ChartProxies.h"
#include "model/series/CartesianSeries.h"
#include "model/series/ChartTrackballBehavior.h"
#include "model/series/MultiValueSeries.h"
#include "model/series/TechnicalIndicator.h"
#include "platform/ui/TouchScript.h"
#include "tests/renderer/gallery/GallerySupport.h"
#include "tests/support/PixelProbes.h"

namespace Kestrune::KrChart::XForms::iOS::gallery_test {
namespace {

// Tests each pixel at device resolution, so the count grows with the image's scale. The test is a
// plain function pointer, which takes a named function or a lambda without captures.
int CountPixels(const plat::cg::Image& image, bool (*test)(test_support::Rgb)) {
  int count = 0;
  for (int y = 0; y < image.pixelHeight(); ++y)
    for (int x = 0; x < image.pixelWidth(); ++x)
      if (test(test_support::rgbOf(image.pixelAt(x, y)))) ++count;
  return count;
}

// The indicator's colour (150, 30, 200) lies well inside these limits, which leaves room for edge
// pixels slightly blended with what is behind them.
bool Purple(test_support::Rgb c) {
  return c.r > 120 && c.r < 200 && c.g < 60 && c.b > 150;
}

using FeatureGallery = ModelChartGallery;

TEST_F(FeatureGallery, AnIndicatorIsDrawnOverTheFinancialSeriesItNames) {
  auto chart = std::make_shared<KrChart>();
  Decorate(*chart, "Candle with SMA");
  chart->SetPrimaryAxis(std::make_shared<DateTimeAxis>());
  chart->SetSecondaryAxis(std::make_shared<NumericalAxis>());
  NameAxes(*chart, "Day", "Price");
  auto prices = DailyPrices(40);
  auto candles = std::make_shared<CandleSeries>();
  // The indicator below refers to the series by this same string; rename one and the other has to
  // change too.
  candles->SetName("Stock");
  candles->SetLabel("Stock");
  candles->SetItemsSource(prices);
  chart->Series()->Add(candles);
  auto sma = std::make_shared<SMAIndicator>();
  sma->SetSeriesName("Stock");
  // The indicator gets the same items as the candles, so its dates line up with theirs.
  sma->SetItemsSource(prices);
  // Forty days hold 35 full windows of six days, enough for a line across most of the plot.
  sma->SetPeriod(6);
  sma->SetSignalLineColor(Rgb(150, 30, 200));
  sma->SetStrokeWidth(2);
  chart->TechnicalIndicators()->Add(sma);

  auto image = Draw(chart, "gallery_indicator_sma_candle.png");
  ASSERT_TRUE(image);
  EXPECT_GT(SaturatedPixels(*image), 1000) << "the candles";
  EXPECT_GT(CountPixels(*image, &Purple), 150) << "the average's line";
}

TEST_F(FeatureGallery, AScriptedTrackballShowsItsLineMarkersAndGroupedLabel) {
  auto chart = std::make_shared<KrChart>();
  Decorate(*chart, "Trackball");
  chart->SetPrimaryAxis(std::make_shared<CategoryAxis>());
  chart->SetSecondaryAxis(std::make_shared<NumericalAxis>());
  NameAxes(*chart, "Month", "Sales");
  // The first entry spells out its pair type and the second takes it from there. Each has six
  // values, one a month.
  for (const auto& [label, ys] :
       {std::pair<const char*, std::vector<double>>{"2024", {32, 45, 38, 52, 47, 60}},
        {"2025", {24, 30, 41, 35, 44, 39}}}) {
    auto line = std::make_shared<LineSeries>();
    line->SetLabel(label);
    line->SetStrokeWidth(2);
    line->SetItemsSource(MonthItems(ys));
    chart->Series()->Add(line);
  }
  auto trackball = std::make_shared<ChartTrackballBehavior>();
  trackball->SetLabelDisplayMode(TrackballLabelDisplayMode::Grouped);
  chart->ChartBehaviors()->Add(trackball);

  // Taken before any touch, as the reference the held picture is compared with.
  auto before = Draw(chart, "gallery_trackball_before.png");
  ASSERT_TRUE(before);
  // The peer is read after Draw, which creates the renderer; the touch positions below depend on
  // its plot rectangle.
  auto native = std::dynamic_pointer_cast<proxy::KRChart>(chart->NativePeer().Ref());
  ASSERT_TRUE(native);
  const plat::cg::Rect plot = native->SeriesClipRect();
  ASSERT_FALSE(plot.isEmpty());

  // A long press activates the trackball; the finger then slides to the fourth month and stays.
  plat::ui::TouchScript touches(window_);
  const double y = plot.midY();
  touches.down(0, {plot.minX() + plot.width() * 0.2, y}).wait(0.8);
  // Five steps of 0.08 bring the finger from 20% to 60% of the plot's width. That is the fourth of
  // six months, whether they take equal slots (50% to 66.7%) or run from edge to edge (3/5).
  for (int step = 1; step <= 5; ++step)
    touches.move(0, {plot.minX() + plot.width() * (0.2 + 0.08 * step), y}).wait(0.02);
  // Snapshot and not Draw, which would replace the window and renderer and lose the touch still
  // held down.
  auto held = Snapshot("gallery_trackball.png");
  ASSERT_TRUE(held);
  EXPECT_GT(DifferingPixels(*before, *held), 200) << "line, markers and label show";

  // Ends the touch and lets the loop handle the lift before the fixture goes.
  touches.up(0).wait(0.5);
}

}  // namespace
}  // namespace Kestrune::KrChart::XForms::iOS::gallery_test
