// The engine alone: a line chart whose data source is a small class over two vectors, drawn
// off-screen and written as a PNG.
//
//   engine_to_png [PATH]     (default engine-chart.png)

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRChartDataSource.h"
#include "engine/core/KRChartTitle.h"
#include "engine/series/KRLineSeries.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Window.h"

// One line series over the points (xs[i], ys[i]). The chart holds its data source weakly: keep
// it alive as long as the chart.
class TwoVectorSource : public kr::KRChartDataSource {
 public:
  TwoVectorSource(std::vector<double> xs, std::vector<double> ys)
      : xs_(std::move(xs)), ys_(std::move(ys)) {
    series_->setLabel("Temperature");
  }

  std::int64_t numberOfSeriesInChart(kr::KRChart&) override { return 1; }
  std::shared_ptr<kr::KRSeries> chartSeriesAtIndex(kr::KRChart&, std::int64_t) override {
    return series_;
  }
  std::int64_t chartNumberOfDataPointsForSeriesAtIndex(kr::KRChart&, std::int64_t) override {
    return static_cast<std::int64_t>(std::min(xs_.size(), ys_.size()));
  }
  std::shared_ptr<kr::KRChartDataPoint> chartDataPointAtIndexForSeriesAtIndex(
      kr::KRChart&, std::int64_t i, std::int64_t) override {
    const auto at = static_cast<std::size_t>(i);
    return kr::KRChartDataPoint::makeWithXValueAndYValue(plat::ns::Value::number(xs_[at]),
                                                         plat::ns::Value::number(ys_[at]));
  }

 private:
  std::vector<double> xs_;
  std::vector<double> ys_;
  std::shared_ptr<kr::KRLineSeries> series_ = std::make_shared<kr::KRLineSeries>();
};

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "engine-chart.png";

  const plat::cg::Rect frame{0, 0, 480, 320};
  auto chart = kr::KRChart::make(frame);
  chart->setBackgroundColor(plat::cg::Color::whiteColor());
  chart->title()->setText("Temperature over a day");
  chart->setPrimaryAxis(kr::KRNumericalAxis::make());
  chart->setSecondaryAxis(kr::KRNumericalAxis::make());

  auto source =
      std::make_shared<TwoVectorSource>(std::vector<double>{0, 3, 6, 9, 12, 15, 18, 21},
                                        std::vector<double>{9, 8, 11, 16, 21, 23, 18, 12});
  chart->setDataSource(source);

  // A window that is never shown: its snapshot lays the chart out and draws it.
  auto window = std::make_shared<plat::ui::Window>(frame);
  window->addSubview(chart);
  auto image = window->snapshot();
  if (!image || !image->writePng(path)) {
    std::fprintf(stderr, "engine_to_png: cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("%s\n", path.c_str());
  return 0;
}
