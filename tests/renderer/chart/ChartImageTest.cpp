// A chart drawn into an image off-screen, while the same model chart is shown (or not) by a
// renderer: the image shows the chart, and the model is left exactly as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include "model/chart/ChartDataPoint.h"
#include "model/chart/RangeAxisBase.h"
#include "model/control/KrChart.h"
#include "model/series/CartesianSeries.h"
#include "model/series/ChartZoomPanBehavior.h"
#include "platform/forms/Collections.h"
#include "platform/formsui/Platform.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "renderer/chart/ChartDataSource.h"
#include "renderer/chart/ChartPlatformBridge.h"
#include "renderer/chart/KrChartRenderer.h"
#include "renderer/core/ChartContext.h"
#include "renderer/core/ModelAccess.h"
#include "tests/support/PixelProbes.h"

namespace Kestrune::KrChart::XForms::iOS {
namespace {

using Renderers::KrChartRenderer;
using Items = xf::ObservableCollection<std::shared_ptr<ChartDataPoint>>;

// Points (0, 10), (1, 15) and so on; the twelve used by the fixture end at (11, 65), a steadily
// rising line.
std::shared_ptr<Items> Rising(int count) {
  auto items = std::make_shared<Items>();
  for (int i = 0; i < count; ++i)
    items->Add(std::make_shared<ChartDataPoint>(xf::Object::From(double(i)), 10.0 + 5 * i));
  return items;
}

// Everything of the model that drawing an image could change: peers, recorded names and the
// handlers on each object, one line per object.
std::string ModelState(KrChart& chart) {
  // The result is compared as text before and after drawing. Peers appear as addresses, so one
  // that was replaced and not put back shows up; handlers appear as counts, or as a yes or no for
  // the data point events.
  std::ostringstream out;
  // Joins the names recorded for one object in the order they are returned, so a changed order
  // counts as a difference too.
  auto names = [&](const xf::RefObject* o) {
    for (const auto& n : GetPendingChanges(o))
      out << n << ",";
  };
  out << "chart " << chart.NativePeer().Get() << " " << chart.PropertyChanging().Count() << " "
      << chart.PropertyChanged().Count() << " ";
  names(&chart);
  // Both axes are converted to the base pointer type so that they fit one list. They are
  // dereferenced without a check, so a chart passed here must have both set, as the fixture's has.
  for (const std::shared_ptr<ChartAxis>& axis :
       {std::shared_ptr<ChartAxis>(chart.PrimaryAxis()),
        std::shared_ptr<ChartAxis>(chart.SecondaryAxis())}) {
    out << "\naxis " << axis->NativePeer().Get() << " " << axis->PropertyChanged().Count() << " "
        << axis->PropertyChanging().Count() << " ";
    names(axis.get());
  }
  out << "\nseries list " << chart.Series()->CollectionChanged().Count();
  for (const auto& s : chart.Series()->Items()) {
    out << "\nseries " << s->NativePeer().Get() << " " << s->PropertyChanged().Count() << " "
        << s->PropertyChanging().Count() << " " << s->DataPointsChanged.HasHandlers() << " "
        << s->DataPointChanged.HasHandlers() << " ";
    names(s.get());
  }
  out << "\nbehaviours " << chart.ChartBehaviors()->CollectionChanged().Count();
  for (const auto& b : chart.ChartBehaviors()->Items())
    out << "\nbehaviour " << b->NativePeer().Get() << " " << b->PropertyChanged().Count();
  return out.str();
}

// Samples the middle of each one-unit cell of the image's size, so a 320 by 200 image gives 64000
// samples. The count is in those units, not in device pixels.
int CountPixels(const plat::cg::Image& image, bool (*test)(test_support::Rgb)) {
  int count = 0;
  const plat::cg::Size size = image.size();
  for (double y = 0.5; y < size.height; y += 1)
    for (double x = 0.5; x < size.width; x += 1)
      if (test(test_support::rgbOf(image.pixelAtPoint({x, y})))) ++count;
  return count;
}

// The low limits on green and blue keep out the white ground and also pale edge pixels: half red
// over white is about (255, 128, 128) and is not counted.
bool Red(test_support::Rgb c) {
  return c.r > 200 && c.g < 60 && c.b < 60;
}

// Every test starts from a fresh chart of known size with one thick, pure red line, so finding red
// in the image means that the series was drawn. No renderer exists until a test creates one.
class ChartImage : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite, and not for each chart.
  static void SetUpTestSuite() { KrChartRenderer::Init(); }

  // The members below have initialisers, so the chart and the series already exist when this body
  // fills them.
  ChartImage() {
    chart->SetPrimaryAxis(std::make_shared<NumericalAxis>());
    chart->SetSecondaryAxis(std::make_shared<NumericalAxis>());
    series->SetItemsSource(Rising(12));
    series->SetColor(xf::Color(1, 0, 0, 1));
    series->SetStrokeWidth(4);
    chart->Series()->Add(series);
    chart->ChartBehaviors()->Add(std::make_shared<ChartZoomPanBehavior>());
    chart->SetWidthRequest(320);
    chart->SetHeightRequest(200);
  }

  // Returns null both when no image was produced and when the bytes cannot be decoded, so callers
  // need one check. Decoding uses the main screen's scale, which makes the size come out in the
  // units of the width and height requests. A copy is written to the test output folder, which is
  // created if needed.
  std::shared_ptr<plat::cg::Image> Decode(const std::optional<std::vector<std::uint8_t>>& png,
                                          const std::string& file) {
    if (!png) return nullptr;
    auto image = plat::cg::Image::fromPngData(*png, plat::ui::Screen::main().scale());
    const auto dir = std::filesystem::path(KR_TEST_OUTPUT_DIR) / "renderer";
    std::filesystem::create_directories(dir);
    if (image) image->writePng((dir / file).string());
    return image;
  }

  std::shared_ptr<KrChart> chart = std::make_shared<KrChart>();
  std::shared_ptr<LineSeries> series = std::make_shared<LineSeries>();
  ChartPlatformBridge bridge;
};

TEST_F(ChartImage, AShownChartIsDrawnWithoutTouchingWhatItsRendererHooked) {
  // Created before the snapshot, so the peers and handlers of the live renderer are part of the
  // state that drawing must preserve.
  auto renderer = std::dynamic_pointer_cast<KrChartRenderer>(xf::Platform::CreateRenderer(*chart));
  ASSERT_TRUE(renderer);
  // The model's own counts do not cover the renderer's record of what it hooked, so that number is
  // compared separately.
  const size_t hooked = renderer->Context()->Handlers().Count();
  const std::string before = ModelState(*chart);

  auto image = Decode(bridge.GetChartImage(chart), "chart_image_shown.png");
  ASSERT_TRUE(image);
  EXPECT_DOUBLE_EQ(image->size().width, 320);
  EXPECT_DOUBLE_EQ(image->size().height, 200);
  EXPECT_GT(CountPixels(*image, &Red), 100) << "the red line is drawn";
  // The chart has no background: the image is white under it, not black.
  EXPECT_EQ(image->pixelAtPoint({1.5, 1.5}) & 0xffffff, 0xffffffu);

  EXPECT_EQ(ModelState(*chart), before);
  EXPECT_EQ(renderer->Context()->Handlers().Count(), hooked);
  // The renderer still follows the model.
  auto engineSeries = renderer->Context()->PeerAs<proxy::NSObject>(series.get());
  ASSERT_TRUE(engineSeries);
  const auto source = KrChartRenderer::DataSourceOf(*renderer->Context());
  // Asks for the points first so that the source has the twelve of them cached; the item added
  // next must then raise the cached count to 13, which needs the renderer's collection handler to
  // be still in place.
  source->ChartDataPointsForSeriesAtIndex(renderer->NativeChart(), 0);
  std::dynamic_pointer_cast<Items>(series->ItemsSource())
      ->Add(std::make_shared<ChartDataPoint>(xf::Object::From(12.0), 1.0));
  EXPECT_EQ(source->CachedPointCount(series.get()), 13);
  renderer->Dispose();
}

TEST_F(ChartImage, AChartNobodyShowsKeepsNoPeerAndNoHandler) {
  // Taken with no renderer at all, so any peer or handler that the drawing sets up for itself must
  // be gone again afterwards.
  const std::string before = ModelState(*chart);
  auto image = Decode(bridge.GetChartImage(chart), "chart_image_unshown.png");
  ASSERT_TRUE(image);
  EXPECT_GT(CountPixels(*image, &Red), 100);
  EXPECT_EQ(ModelState(*chart), before);
  EXPECT_TRUE(chart->NativePeer().IsNull());
  EXPECT_TRUE(series->NativePeer().IsNull());
  // Drawing again gives the same picture: nothing was left behind that changes it.
  auto again = Decode(bridge.GetChartImage(chart), "chart_image_again.png");
  ASSERT_TRUE(again);
  // Compares the amount of red, not the images pixel by pixel.
  EXPECT_EQ(CountPixels(*again, &Red), CountPixels(*image, &Red));
}

TEST_F(ChartImage, SizesComeFromTheRequestOrTheScreenAndUnusableOnesGiveNoImage) {
  EXPECT_FALSE(bridge.GetChartImage(nullptr));
  // A request of -1 stands for no request; with both unset the image takes the size of the main
  // screen.
  chart->SetWidthRequest(-1);
  chart->SetHeightRequest(-1);
  auto screen = Decode(bridge.GetChartImage(chart), "chart_image_screen.png");
  ASSERT_TRUE(screen);
  EXPECT_DOUBLE_EQ(screen->size().width, plat::ui::Screen::main().bounds().size.width);
  EXPECT_DOUBLE_EQ(screen->size().height, plat::ui::Screen::main().bounds().size.height);
  const std::string before = ModelState(*chart);
  // Zero, infinite, and finite but far too large. The height is still unset, so the width alone
  // makes the size unusable, and each case must give an empty result and not throw.
  for (double bad : {0.0, std::numeric_limits<double>::infinity(), 1e9}) {
    chart->SetWidthRequest(bad);
    EXPECT_FALSE(bridge.GetChartImage(chart)) << bad;
  }
  // Returns to the request in force when the snapshot was taken, so the comparison covers only
  // what the three refused drawings might have left behind.
  chart->SetWidthRequest(-1);
  EXPECT_EQ(ModelState(*chart), before) << "a chart that could not be drawn is left too";
}

}  // namespace
}  // namespace Kestrune::KrChart::XForms::iOS
