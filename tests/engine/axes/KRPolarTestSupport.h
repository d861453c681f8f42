#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/axes/KRAxis.h"
#include "engine/axes/KRAxisLabel.h"
#include "engine/axes/KRAxisStyles.h"
#include "engine/axes/KRPolarAxisLayout.h"
#include "engine/chart/KRChart.h"
#include "engine/series/KRPolarSeries.h"
#include "engine/series/KRRadarSeries.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/Color.h"
#include "tests/engine/axes/KRAxisTestSupport.h"
#include "tests/support/PixelProbes.h"

namespace kr::testing {

// An axis that is no value axis (as a category axis) whose labels are the
// texts given, at positions 0, 1, 2, ... Records the sizes it is measured at.
class LabelledAxis : public KRAxis {
 public:
  static std::shared_ptr<LabelledAxis> make(std::vector<std::string> texts) {
    auto axis = makeAxis<LabelledAxis>();
    axis->texts = std::move(texts);
    return axis;
  }
  // A label box of width x height from the tick, border and margin alone
  // (empty texts measure nothing).
  void setEmptyLabelBox(double width, double height) {
    majorTickStyle()->setLineSize(plat::ns::Value::number(10));
    labelStyle()->setBorderWidth(0);
    labelStyle()->setMargin(
        {(height - 10) / 2, (width - 10) / 2, (height - 10) / 2, (width - 10) / 2});
  }
  void generateVisibleLabels() override {
    for (std::size_t i = 0; i < texts.size(); ++i) {
      visibleLabels().push_back(std::make_shared<KRAxisLabel>(static_cast<double>(i), texts[i]));
    }
  }
  void computeDesiredSize(plat::cg::Size size) override {
    measuredAt.push_back(size);
    KRAxis::computeDesiredSize(size);
  }

  std::vector<std::string> texts;
  std::vector<plat::cg::Size> measuredAt;
};

inline bool polarIsRed(std::uint32_t argb) {
  const test_support::Rgb c = test_support::rgbOf(argb);
  return c.r > 150 && c.g < 120 && c.b < 120;
}
inline bool polarIsBlue(std::uint32_t argb) {
  const test_support::Rgb c = test_support::rgbOf(argb);
  return c.b > 150 && c.b > c.r + 60 && c.b > c.g + 60;
}
// Outside the image (0) is not dark.
inline bool polarIsDark(std::uint32_t argb) {
  const test_support::Rgb c = test_support::rgbOf(argb);
  return (argb >> 24) != 0 && c.r < 110 && c.g < 110 && c.b < 110;
}
// A polar chart without a view pass: the chart's own polar layout measures an
// angular axis (numbers 0 to 100 every 25 unless replaced) and a radial one
// (0 to 10 every 2) in a clip rectangle at the origin, the centre in its
// middle; the first visible series is a polar or a radar series. Ticks are
// red, grid lines blue, labels black.
struct PolarChartFixture {
  explicit PolarChartFixture(bool radar = false, plat::cg::Size size = plat::cg::Size(300, 300),
                             std::shared_ptr<KRAxis> angularAxis = nullptr)
      : size(size),
        chart(KRChart::make(plat::cg::Rect(0, 0, size.width, size.height))),
        x(angularAxis ? std::move(angularAxis)
                      : FixedRangeAxis::make(KRDoubleRange(0, 100), KRAxisOrientation::Horizontal)),
        y(FixedRangeAxis::make(KRDoubleRange(0, 10), KRAxisOrientation::Vertical)) {
    if (auto numeric = std::dynamic_pointer_cast<FixedRangeAxis>(x)) {
      numeric->setInterval(plat::ns::Value::number(25));
    }
    y->setInterval(plat::ns::Value::number(2));
    for (const auto& axis : {x, std::static_pointer_cast<KRAxis>(y)}) {
      axis->majorTickStyle()->setLineColor(plat::cg::Color::rgba(1, 0, 0));
      axis->majorTickStyle()->setLineWidth(plat::ns::Value::number(2));
      axis->majorGridLineStyle()->setLineColor(plat::cg::Color::rgba(0, 0, 1));
      axis->majorGridLineStyle()->setLineWidth(plat::ns::Value::number(1));
      axis->labelStyle()->setColor(plat::cg::Color::blackColor());
    }
    y->minorGridLineStyle()->setLineColor(plat::cg::Color::rgba(0, 0, 1));
    y->minorGridLineStyle()->setLineWidth(plat::ns::Value::number(1));
    chart->setPrimaryAxis(x);
    chart->setSecondaryAxis(y);
    chart->setAreaType(KRChartAreaType::Polar);
    if (radar) {
      chart->visibleSeries().push_back(std::make_shared<KRRadarSeries>());
    } else {
      chart->visibleSeries().push_back(std::make_shared<KRPolarSeries>());
    }
    layout = std::dynamic_pointer_cast<KRPolarAxisLayout>(chart->polarAxisLayout());
  }

  // The chart's layout pass for polar charts, then the grid lines and the axes
  // drawn as the chart and its layout layer draw them, into a white image.
  std::shared_ptr<plat::cg::Image> render(const std::string& name) {
    chart->setChartClipRect(plat::cg::Rect(0, 0, size.width, size.height));
    chart->setPolarSeriesCenter(center());
    layout->measure(size);
    plat::cg::BitmapContext bitmap(size, 1.0, plat::cg::Image::Background::White);
    for (const auto& axis : chart->axes())
      axis->drawGridLinesInContext(bitmap.context());
    layout->drawInContext(bitmap.context());
    bitmap.savePng(std::string(KR_TEST_OUTPUT_DIR) + "/" + name + ".png");
    return bitmap.image();
  }

  plat::cg::Point center() const { return {size.width / 2, size.height / 2}; }
  double radius() const { return y->desiredSize().height; }
  // The point at the radius and the angle (degrees clockwise from straight up).
  plat::cg::Point at(double radius, double degrees) const {
    const double a = (degrees - 90) * M_PI / 180;
    return {center().x + radius * std::cos(a), center().y + radius * std::sin(a)};
  }

  plat::cg::Size size;
  std::shared_ptr<KRChart> chart;
  std::shared_ptr<KRAxis> x;
  std::shared_ptr<FixedRangeAxis> y;
  std::shared_ptr<KRPolarAxisLayout> layout;
};

}  // namespace kr::testing
