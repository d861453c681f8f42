// The accumulation gallery: pie, doughnut, pyramid (both modes) and funnel
// charts with inside, outside and outside-extended labels, exploded and not,
// smart labels on crowded pies, each with its legend, rendered with their
// animations run to their end and laid out on one contact sheet
// (build/test-output/series_gallery_accumulation.png). Each chart is probed:
// every drawn point's colour shows inside its slice or band where the series
// says it is, the missing point draws nothing, and the legend lists a row per
// point.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/chart/KRChart.h"
#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRChartLegend.h"
#include "engine/core/KRConnectorLineStyle.h"
#include "engine/core/KRDataMarkerLabelStyle.h"
#include "engine/series/KRDoughnutSeries.h"
#include "engine/series/KRFunnelSeries.h"
#include "engine/series/KRPieSegment.h"
#include "engine/series/KRPieSeries.h"
#include "engine/series/KRPyramidSeries.h"
#include "engine/series/KRTriangularSegment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/engine/series/SeriesGallerySupport.h"
#include "tests/engine/series/SeriesTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using plat::cg::Point;
using plat::cg::Rect;
using plat::ns::Value;
using test_support::kNaN;
using testing::GalleryRgb;
using testing::GallerySheet;

// Builds a live chart for each case, plays it to its end on a virtual clock and checks the picture
// against the geometry the series itself reports. AccumulationChart does all this in its
// constructor and keeps the finished image. The two probe functions then turn slice and band
// positions into window points through inWindow and compare colours there. The one test runs
// circular, triangular and crowded cases in turn on the fixture's run loop, adds each image to a
// common sheet and writes that sheet once, after the last case.
constexpr double kAccumulationWidth = 420;
constexpr double kAccumulationHeight = 300;

// Names pair with kShares by index. The five present values add up to 77, so the first slice takes
// 28/77, about 36 percent or 131 degrees.
const std::vector<const char*> kFruit = {"Apples", "Pears", "Plums", "Figs", "Kiwis", "Limes"};
// The fourth point is missing: it takes no part of the whole.
const std::vector<double> kShares = {28, 20, 14, kNaN, 9, 6};

GalleryRgb rgbOfColor(const plat::cg::ColorRef& c) {
  // Components from 0 to 1 become 0 to 255, rounded to the nearest: 0.5 gives 127.5 and so 128,
  // where a plain cast would cut it to 127.
  return {static_cast<int>(std::lround(c->red() * 255)),
          static_cast<int>(std::lround(c->green() * 255)),
          static_cast<int>(std::lround(c->blue() * 255))};
}

// An accumulation chart in its own window with its legend below.
class AccumulationChart {
 public:
  // The chart is ready to probe when the constructor returns. The caller keeps its own pointer to
  // the same series and reads segments and colours from it afterwards.
  AccumulationChart(plat::ns::RunLoop& loop, std::shared_ptr<KRAccumulationSeries> series,
                    const std::vector<double>& values,
                    const std::function<void(KRAccumulationSeries&)>& configure)
      : series_(std::move(series)) {
    chart_->setBackgroundColor(plat::cg::Color::whiteColor());
    chart_->legend()->setVisible(true);
    chart_->legend()->setDockPosition(KRLegendDockPosition::Bottom);
    series_->setEnableAnimation(true);
    series_->setAnimationDuration(0.5);
    series_->dataMarker()->setShowLabel(true);
    // Runs after the defaults above, so a case can override them, and before the data source is
    // set, so the first load already sees its settings.
    configure(*series_);
    std::vector<std::shared_ptr<KRChartDataPoint>> points;
    for (std::size_t i = 0; i < values.size(); ++i) {
      // Lists longer than the six names go on with made-up ones: index 6 becomes "P6".
      const std::string name = i < kFruit.size() ? kFruit[i] : "P" + std::to_string(i);
      points.push_back(testing::point(
          Value::string(name), std::isnan(values[i]) ? Value::null() : Value::number(values[i])));
    }
    source_->seriesList.push_back(series_);
    source_->points.push_back(std::move(points));
    window_->addSubview(chart_);
    window_->makeKeyAndVisible();
    // Set only once the series and its points are both in the source under the same index, and the
    // chart is in a visible window.
    chart_->setDataSource(source_);
    loop.runUntilIdle();
    // Eight times the animation duration of 0.5, so the snapshot shows the end state. The loop is
    // drained before, to get the work queued by the load done, and after, to finish what the
    // animations leave behind.
    loop.advance(4);
    loop.runUntilIdle();
    image_ = window_->snapshot();
  }

  const std::shared_ptr<plat::cg::Image>& image() const { return image_; }
  const std::shared_ptr<KRChart>& chart() const { return chart_; }
  // A layer point of the series in window points.
  Point inWindow(Point p) const {
    // Segment geometry is relative to the series layer, so the layer's origin is added first to
    // get chart points. The null view then asks for window coordinates, which are those of the
    // snapshot.
    const Rect frame = series_->layerFrame();
    return chart_->convertPointToView({p.x + frame.origin.x, p.y + frame.origin.y}, nullptr);
  }

 private:
  std::shared_ptr<KRAccumulationSeries> series_;
  std::shared_ptr<plat::ui::Window> window_ =
      std::make_shared<plat::ui::Window>(Rect(0, 0, kAccumulationWidth, kAccumulationHeight));
  std::shared_ptr<KRChart> chart_ =
      KRChart::make(Rect(0, 0, kAccumulationWidth, kAccumulationHeight));
  std::shared_ptr<testing::FakeDataSource> source_ = std::make_shared<testing::FakeDataSource>();
  std::shared_ptr<plat::cg::Image> image_;
};

// Every drawn slice shows its colour between the hole and the rim on its mid
// angle; a slice of a missing value is empty.
void probeCircular(const AccumulationChart& g, const KRPieSeries& series) {
  // A failed ASSERT leaves only this helper; the test itself goes on.
  ASSERT_TRUE(g.image());
  // A series kept off the legend must add no rows. Otherwise missing points count too, since the
  // comparison is with all data points, not just the drawn ones.
  EXPECT_EQ(g.chart()->legendItems().size(),
            series.visibleOnLegend() ? series.dataPointCount() : 0);
  std::size_t drawn = 0;
  for (std::size_t k = 0; k < series.segments().size(); ++k) {
    const auto* slice = dynamic_cast<const KRPieSegment*>(series.segments()[k].get());
    ASSERT_TRUE(slice);
    if (slice->isEmpty()) {
      EXPECT_TRUE(series.isYValueMissingAtIndex(static_cast<std::int64_t>(k)));
      continue;
    }
    ++drawn;
    const double mid = slice->angleOfSlice();
    // A little outside the middle of the ring: with radius 100 a pie is probed at 60, and a ring
    // with a hole of 50 at 85. The point stays inside the rim while the hole is less than 0.8 of
    // the radius.
    const double depth = (slice->radius() + slice->innerRadius()) / 2 + slice->radius() * 0.1;
    const Point p = g.inWindow(
        {slice->center().x + depth * std::cos(mid), slice->center().y + depth * std::sin(mid)});
    EXPECT_TRUE(testing::galleryNear(*g.image(), p, rgbOfColor(slice->color()), 3))
        << "slice " << k;
  }
  // Without this a series whose slices were all empty would pass, as the loop would have compared
  // no colour.
  EXPECT_GT(drawn, 0u);
}

// Every drawn band shows its colour at its centre; the bands stack without
// overlapping.
void probeTriangular(const AccumulationChart& g, const KRTriangularSeries& series) {
  ASSERT_TRUE(g.image());
  EXPECT_EQ(g.chart()->legendItems().size(), series.dataPointCount());
  // End of the last drawn band, as a share of the whole height. A band from 0 to 0.3 lets the next
  // start at 0.3 or later, so gaps pass and overlaps fail; 1e-9 absorbs rounding. This relies on
  // segments coming in order of position.
  double bottom = 0;
  for (std::size_t k = 0; k < series.segments().size(); ++k) {
    const auto* band = series.bandAt(static_cast<std::int64_t>(k));
    ASSERT_TRUE(band);
    if (band->isEmpty()) continue;
    EXPECT_GE(band->yPosition(), bottom - 1e-9) << "band " << k;
    bottom = band->yPosition() + band->height();
    const Point tl = band->topLeftPoint(), br = band->bottomRightPoint();
    // Midpoint of two opposite corners, which is the middle of the band whatever its slant, moved
    // 4 points along y.
    const Point centre = g.inWindow({(tl.x + br.x) / 2, (tl.y + br.y) / 2 + 4});
    EXPECT_TRUE(testing::galleryNear(*g.image(), centre, rgbOfColor(band->color()), 4))
        << "band " << k;
  }
  EXPECT_LE(bottom, 1 + 1e-9);
}

class KRAccumulationGalleryTest : public ::testing::Test {
 protected:
  // At scale 1 a point is one pixel. It is set before any window exists, and the reset keeps it
  // from reaching other tests.
  void SetUp() override { plat::ui::Screen::main().setScale(1); }
  void TearDown() override { plat::ui::Screen::main().reset(); }

  plat::ns::ScopedVirtualRunLoop loop;
};

// Styles the connectors and the text only. Where the labels go is left to the caller, which lets
// pies and funnels share it.
void outsideLabels(KRSeries& series) {
  series.dataMarker()->connectorLineStyle()->setConnectorHeight(16);
  series.dataMarker()->connectorLineStyle()->setLineColor(plat::cg::Color::grayColor());
  series.dataMarker()->labelStyle()->setColor(plat::cg::Color::blackColor());
}

TEST_F(KRAccumulationGalleryTest, PieDoughnutPyramidAndFunnel) {
  GallerySheet sheet("Accumulation series", 2, {kAccumulationWidth, kAccumulationHeight});
  using Configure = std::function<void(KRCircularSeries&)>;
  struct Circular {
    const char* caption;
    bool doughnut;
    // Takes the common circular base, so one table serves pies and doughnuts.
    Configure configure;
  };
  const std::vector<Circular> circular = {
      {"Pie, inside labels", false, [](KRCircularSeries&) {}},
      {"Pie, outside labels, second slice exploded", false,
       [](KRCircularSeries& s) {
         s.setDataMarkerPosition(KRCircularDataMarkerPosition::Outside);
         // Indices start at 0, so this is the second slice.
         s.setExplodeIndex(1);
         outsideLabels(s);
       }},
      {"Pie, outside-extended labels, percentages", false,
       [](KRCircularSeries& s) {
         s.setDataMarkerPosition(KRCircularDataMarkerPosition::OutsideExtended);
         s.dataMarker()->setLabelContent(KRDataMarkerLabelContent::Percentage);
         outsideLabels(s);
       }},
      {"Pie, upper half (180 to 360 degrees)", false,
       [](KRCircularSeries& s) {
         // With y growing downwards, angles from 180 to 360 degrees have a negative sine and lie
         // above the centre: 270 points straight up.
         s.setStartAngle(180);
         s.setEndAngle(360);
       }},
      {"Doughnut, inside labels, all exploded", true,
       [](KRCircularSeries& s) { s.setExplodeAll(true); }},
      {"Doughnut, outside labels, curved connectors", true,
       [](KRCircularSeries& s) {
         s.setDataMarkerPosition(KRCircularDataMarkerPosition::Outside);
         s.setConnectorLineType(KRConnectorLineType::Bezier);
         s.dataMarker()->setShowMarker(true);
         outsideLabels(s);
       }},
  };
  for (const auto& c : circular) {
    SCOPED_TRACE(c.caption);
    // Held as a pie in both cases, since a doughnut is one too; probeCircular tells them apart
    // only by the inner radius.
    std::shared_ptr<KRPieSeries> series;
    if (c.doughnut) {
      series = std::make_shared<KRDoughnutSeries>();
    } else {
      series = std::make_shared<KRPieSeries>();
    }
    // The lambda ignores its argument and uses the captured pointer, which already has the type
    // the case needs, so no downcast is required.
    AccumulationChart chart(loop.loop(), series, kShares,
                            [&](KRAccumulationSeries&) { c.configure(*series); });
    probeCircular(chart, *series);
    sheet.add(c.caption, chart.image());
  }

  struct Triangular {
    const char* caption;
    // Each case builds and configures its own series. The settings last, because AccumulationChart
    // later touches only animation and label visibility.
    std::function<std::shared_ptr<KRTriangularSeries>()> make;
  };
  const std::vector<Triangular> triangular = {
      {"Pyramid, linear, third band exploded",
       [] {
         auto s = std::make_shared<KRPyramidSeries>();
         s->setExplodeIndex(2);
         return s;
       }},
      {"Pyramid, surface, gaps of 0.1",
       [] {
         auto s = std::make_shared<KRPyramidSeries>();
         s->setPyramidMode(KRPyramidMode::Surface);
         s->setGapRatio(0.1);
         return s;
       }},
      {"Funnel, top band exploded, labels above",
       [] {
         auto s = std::make_shared<KRFunnelSeries>();
         s->setExplodeIndex(0);
         s->setGapRatio(0.04);
         s->dataMarker()->labelStyle()->setLabelPosition(KRDataMarkerLabelPosition::Outer);
         return s;
       }},
      {"Funnel, connectors, markers",
       [] {
         auto s = std::make_shared<KRFunnelSeries>();
         s->dataMarker()->setShowMarker(true);
         outsideLabels(*s);
         return s;
       }},
  };
  for (const auto& t : triangular) {
    SCOPED_TRACE(t.caption);
    auto series = t.make();
    AccumulationChart chart(loop.loop(), series, kShares, [](KRAccumulationSeries&) {});
    probeTriangular(chart, *series);
    sheet.add(t.caption, chart.image());
  }

  // Crowded pies: many thin slices whose labels would overlap.
  std::vector<double> crowded;
  // Four large values, 40, 35, 30 and 25, then 36 small ones cycling through 2, 3 and 1. The total
  // is 202, so a value of 1 gets under 2 degrees.
  for (int i = 0; i < 40; ++i)
    crowded.push_back(i < 4 ? 40 - 5 * i : 1 + i % 3);
  for (auto mode :
       {KRCircularDataMarkerPosition::Outside, KRCircularDataMarkerPosition::OutsideExtended}) {
    const std::string caption =
        std::string("Crowded pie, smart labels, ") +
        (mode == KRCircularDataMarkerPosition::Outside ? "outside" : "outside extended");
    SCOPED_TRACE(caption);
    auto series = std::make_shared<KRPieSeries>();
    AccumulationChart chart(loop.loop(), series, crowded, [&](KRAccumulationSeries&) {
      series->setDataMarkerPosition(mode);
      series->setEnableSmartLabels(true);
      series->setCircularCoefficient(0.6f);
      outsideLabels(*series);
      // probeCircular then expects an empty legend instead of 40 rows.
      series->setVisibleOnLegend(false);
    });
    probeCircular(chart, *series);
    // No two smart labels overlap.
    const auto& placed = series->bounds();
    for (std::size_t a = 0; a < placed.size(); ++a) {
      // Starting at a + 1 tests each pair once and never a label against itself.
      for (std::size_t b = a + 1; b < placed.size(); ++b) {
        EXPECT_FALSE(placed[a].intersects(placed[b])) << a << " and " << b;
      }
    }
    sheet.add(caption, chart.image());
  }
  // Failed colour checks do not stop the test, so the sheet is still written and shows the chart
  // at fault.
  EXPECT_TRUE(sheet.write(std::string(KR_TEST_OUTPUT_DIR) + "/series_gallery_accumulation.png"));
}

}  // namespace
}  // namespace kr
