/*
 * Attaches charts that carry a technical indicator through the renderer, draws them in a 320 by
 * 240 window and checks both the pixels and the engine objects behind the model. Closes and Prices
 * sample one shared wave, so the series and the indicator over it belong together. The fixture's
 * Draw creates the renderer, lets the virtual run loop finish and takes the snapshot; a test can
 * then change the model, run the loop again and take another. The first test follows a colour and
 * a tick position to the engine, the second feeds in values that are not finite numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "binding/generated/AxesProxies.h"
#include "binding/generated/ChartProxies.h"
#include "binding/generated/IndicatorsProxies.h"
#include "model/chart/ChartDataPoint.h"
#include "model/chart/RangeAxisBase.h"
#include "model/control/KrChart.h"
#include "model/series/CartesianSeries.h"
#include "model/series/TechnicalIndicator.h"
#include "platform/forms/Collections.h"
#include "platform/formsui/Platform.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "renderer/chart/KrChartRenderer.h"
#include "renderer/core/ChartContext.h"
#include "tests/support/PixelProbes.h"

namespace Kestrune::KrChart::XForms::iOS::test {
namespace {

using Renderers::KrChartRenderer;
using Items = xf::ObservableCollection<std::shared_ptr<ChartDataPoint>>;

// Swings between 30 and 70 and repeats after about 25 points, so 40 points show more than one full
// wave.
double CloseAt(int i) {
  return 50 + 20 * std::sin(i / 4.0);
}

// Points of the closes, for the series the indicator is drawn over.
std::shared_ptr<Items> Closes(int count) {
  // The points lie 10 under the closes, which keeps the series line apart from the indicator: at i
  // = 0 the close is 50 and the point 40.
  auto items = std::make_shared<Items>();
  for (int i = 0; i < count; ++i)
    items->Add(std::make_shared<ChartDataPoint>(xf::Object::From(double(i)), CloseAt(i) - 10));
  return items;
}

std::shared_ptr<Items> Prices(int count) {
  auto items = std::make_shared<Items>();
  for (int i = 0; i < count; ++i) {
    const double close = CloseAt(i);
    // Four values a point, with the second the highest and the third the lowest. At i = 0 they are
    // 48, 54, 46 and 50.
    items->Add(std::make_shared<ChartDataPoint>(xf::Object::From(double(i)), close - 2, close + 4,
                                                close - 4, close));
  }
  return items;
}

// A model-built chart with its axes and an indicator, attached through the renderer and drawn.
class AxisIndicatorChart : public ::testing::Test {
 protected:
  // Runs once before the first test, so that the renderer is set up when Draw asks the platform
  // for one.
  static void SetUpTestSuite() { KrChartRenderer::Init(); }

  std::shared_ptr<plat::cg::Image> Draw(const std::shared_ptr<KrChart>& chart,
                                        const std::string& file) {
    renderer_ = std::dynamic_pointer_cast<KrChartRenderer>(xf::Platform::CreateRenderer(*chart));
    // Null also covers a renderer of another class, since the cast above then fails; callers
    // assert on the result.
    if (!renderer_) return nullptr;
    auto view = renderer_->NativeView();
    view->setFrame({0, 0, 320, 240});
    window_->addSubview(view);
    // Work queued by attaching the view has to run before the snapshot, or the picture could miss
    // it.
    loop_->runUntilIdle();
    auto image = window_->snapshot();
    const auto dir = std::filesystem::path(KR_TEST_OUTPUT_DIR) / "renderer";
    std::filesystem::create_directories(dir);
    if (image) image->writePng((dir / file).string());
    return image;
  }

  void TearDown() override {
    // The renderer is disposed while the window and the loop still exist. It is null when a test
    // stopped before Draw made one.
    if (renderer_) renderer_->Dispose();
  }

  // Declared first, so it is built before the window and destroyed after the window and the
  // renderer.
  plat::ns::ScopedVirtualRunLoop loop_;
  std::shared_ptr<plat::ui::Window> window_ =
      std::make_shared<plat::ui::Window>(plat::cg::Rect(0, 0, 320, 240));
  std::shared_ptr<KrChartRenderer> renderer_;
};

// Samples the middle of each unit cell of the 320 by 240 window, so the limits here must change
// with the window size.
int CountPixels(const plat::cg::Image& image, bool (*test)(test_support::Rgb)) {
  int count = 0;
  for (int y = 0; y < 240; y += 1)
    for (int x = 0; x < 320; x += 1)
      if (test(test_support::rgbOf(image.pixelAtPoint({x + 0.5, y + 0.5})))) ++count;
  return count;
}

// Accepts nearly pure red only. Pure red passes, but red blended half with white, about (255, 128,
// 128), does not, so soft line edges are left out of the count.
bool Red(test_support::Rgb c) {
  return c.r > 200 && c.g < 60 && c.b < 60;
}

TEST_F(AxisIndicatorChart, AnIndicatorOnTheChartsAxesIsDrawnInItsModelColour) {
  auto chart = std::make_shared<KrChart>();
  chart->SetPrimaryAxis(std::make_shared<NumericalAxis>());
  auto y = std::make_shared<NumericalAxis>();
  // A fixed range of 0 to 100 holds both the indicator's prices, 26 to 74, and the series, 20 to
  // 60.
  y->SetMinimum(0.0);
  y->SetMaximum(100.0);
  y->SetTickPosition(AxisElementPosition::Inside);
  chart->SetSecondaryAxis(y);
  auto series = std::make_shared<LineSeries>();
  series->SetItemsSource(Closes(40));
  chart->Series()->Add(series);
  auto items = Prices(40);
  auto sma = std::make_shared<SMAIndicator>();
  sma->SetItemsSource(items);
  // An average over 5 points needs five closes first, so 40 prices give 36 averages, enough to
  // leave a long red line.
  sma->SetPeriod(5);
  sma->SetSignalLineColor(xf::Color(1, 0, 0, 1));
  sma->SetXAxis(nullptr);  // recorded: the indicator uses the chart's axes
  chart->TechnicalIndicators()->Add(sma);

  auto image = Draw(chart, "axes_sma_indicator.png");
  ASSERT_TRUE(image);
  auto engine = std::dynamic_pointer_cast<proxy::KRSMAIndicator>(sma->NativePeer().Ref());
  ASSERT_TRUE(engine) << "the data source made the engine indicator";
  EXPECT_EQ(engine->XAxis(), nullptr);
  auto engineY = std::dynamic_pointer_cast<proxy::KRNumericalAxis>(y->NativePeer().Ref());
  ASSERT_TRUE(engineY);
  // Inside on the model is 0 on the engine.
  EXPECT_EQ(engineY->MajorTickStyle()->TickPosition(), 0);
  EXPECT_GT(CountPixels(*image, &Red), 40) << "the red signal line shows";

  // A later colour change reaches the engine indicator through the data source.
  sma->SetSignalLineColor(xf::Color(0, 0, 1, 1));
  // The new colour shows only after the loop has run and a fresh snapshot is taken; the first
  // image does not change.
  loop_->runUntilIdle();
  auto after = window_->snapshot();
  ASSERT_TRUE(after);
  // None at all may be left: the line is recoloured, not drawn a second time over the old one.
  EXPECT_EQ(CountPixels(*after, &Red), 0);
}

TEST_F(AxisIndicatorChart, AxesWithValuesThatAreNotNumbersStillDraw) {
  auto chart = std::make_shared<KrChart>();
  auto x = std::make_shared<NumericalAxis>();
  // From here on, values that are not finite go to both axes, a tick style, a line style and the
  // indicator. The test asks only that an image comes back, not what it looks like.
  x->SetInterval(std::numeric_limits<double>::quiet_NaN());
  x->SetLabelRotationAngle(std::numeric_limits<double>::infinity());
  x->SetZoomFactor(std::numeric_limits<double>::quiet_NaN());
  chart->SetPrimaryAxis(x);
  auto y = std::make_shared<NumericalAxis>();
  y->SetMinimum(std::numeric_limits<double>::quiet_NaN());
  y->SetMaximum(std::numeric_limits<double>::infinity());
  y->SetAutoScrollingDelta(std::numeric_limits<double>::infinity());
  y->MajorTickStyle()->SetLineSize(std::numeric_limits<double>::quiet_NaN());
  y->AxisLineStyle()->SetStrokeWidth(-std::numeric_limits<double>::infinity());
  chart->SetSecondaryAxis(y);
  auto series = std::make_shared<LineSeries>();
  series->SetItemsSource(Closes(10));
  chart->Series()->Add(series);
  auto items = Prices(10);
  auto bands = std::make_shared<BBIndicator>();
  bands->SetItemsSource(items);
  bands->SetYAxis(std::make_shared<RangeAxisBase>());  // of no kind: the chart's axis
  bands->SetStrokeWidth(std::numeric_limits<double>::quiet_NaN());
  chart->TechnicalIndicators()->Add(bands);
  EXPECT_TRUE(Draw(chart, "axes_not_numbers.png"));
}

}  // namespace
}  // namespace Kestrune::KrChart::XForms::iOS::test
