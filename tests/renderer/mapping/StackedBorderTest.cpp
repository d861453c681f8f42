// A stacked column's border set on the model reaches the engine series and shows around each
// column. The stacked column and bar kinds keep their border in the column base of the engine,
// not where the stacked area keeps it, so the border crosses by a path of its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "binding/NativeMessaging.h"
#include "binding/generated/ChartProxies.h"
#include "binding/generated/SeriesProxies.h"
#include "engine/series/KRColumnSeriesBase.h"
#include "model/chart/ChartDataPoint.h"
#include "model/chart/RangeAxisBase.h"
#include "model/series/CartesianSeries.h"
#include "platform/forms/Collections.h"
#include "platform/graphics/Image.h"
#include "tests/renderer/mapping/MappingRowTables.h"
#include "tests/support/PixelProbes.h"

namespace Kestrune::KrChart::XForms::iOS::test {
namespace stacked_border {

using Items = xf::ObservableCollection<std::shared_ptr<ChartDataPoint>>;

// The engine object behind a proxy.
template <class E, class P>
std::shared_ptr<E> EngineOf(const P& p) {
  auto root =
      std::static_pointer_cast<typename P::NativeRoot>(proxy::detail::Access::Handle(p).object);
  return std::dynamic_pointer_cast<E>(root);
}

bool Red(test_support::Rgb c) {
  return c.r > 200 && c.g < 80 && c.b < 80;
}
bool Blue(test_support::Rgb c) {
  return c.b > 200 && c.r < 80 && c.g < 80;
}

class StackedBorder : public ShownChartTest {};

TEST_F(StackedBorder, AStackedColumn100SeriesShowsItsModelBorder) {
  auto chart = std::make_shared<KrChart>();
  chart->SetPrimaryAxis(std::make_shared<CategoryAxis>());
  chart->SetSecondaryAxis(std::make_shared<NumericalAxis>());
  auto items = std::make_shared<Items>();
  for (const char* month : {"Jan", "Feb", "Mar"})
    items->Add(std::make_shared<ChartDataPoint>(xf::Object::From(std::string(month)), 10.0));
  auto series = std::make_shared<StackingColumn100Series>();
  series->SetItemsSource(items);
  series->SetColor(xf::Color(0, 0, 1, 1));
  series->SetStrokeColor(xf::Color(1, 0, 0, 1));
  series->SetStrokeWidth(1.5);
  chart->Series()->Add(series);
  Show(chart);

  auto native = PeerOf<proxy::KRStackingColumn100Series>(*series);
  ASSERT_TRUE(native);
  auto engine = EngineOf<kr::KRColumnSeriesBase>(*native);
  ASSERT_TRUE(engine);
  EXPECT_EQ(engine->borderWidth(), 1.5);
  ASSERT_TRUE(engine->borderColor());
  EXPECT_EQ(engine->borderColor()->components(), (std::array<double, 4>{1, 0, 0, 1}));
  EXPECT_EQ(native->BorderWidth(), 1.5) << "read back through the proxy";
  EXPECT_EQ(EngineRgba(native->BorderColor()), (std::array<double, 4>{1, 0, 0, 1}));

  // Across the middle of the plot, the first blue column pixel has the red border beside it.
  auto image = window_->snapshot();
  ASSERT_TRUE(image);
  const auto plot = EngineChart()->SeriesClipRect();
  const double y = plot.origin.y + plot.size.height / 2;
  double firstBlue = -1;
  for (double x = plot.origin.x; x < plot.origin.x + plot.size.width; x += 1)
    if (Blue(test_support::rgbOf(image->pixelAtPoint({x + 0.5, y})))) {
      firstBlue = x;
      break;
    }
  ASSERT_GE(firstBlue, 0) << "no column across the middle of the plot";
  bool edge = false;
  for (double x = firstBlue - 3; x < firstBlue; x += 1)
    edge = edge || Red(test_support::rgbOf(image->pixelAtPoint({x + 0.5, y})));
  EXPECT_TRUE(edge) << "the column's left edge at x " << firstBlue << " has no red border";
}

}  // namespace stacked_border
}  // namespace Kestrune::KrChart::XForms::iOS::test
