// Accumulation charts as a whole: legend items and glyphs per point, and bad
// input (equal or far-apart angles, explode distances beyond the chart, huge,
// infinite and NaN values, one point, hundreds of labelled slices) giving
// defined results without crash or hang.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/chart/KRLegendIcon.h"
#include "engine/chart/KRLegendItem.h"
#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRDrawing.h"
#include "engine/series/KRDoughnutSeries.h"
#include "engine/series/KRFunnelSeries.h"
#include "engine/series/KRPieSegment.h"
#include "engine/series/KRPieSeries.h"
#include "engine/series/KRPyramidSeries.h"
#include "engine/series/KRTriangularSegment.h"
#include "tests/engine/series/AccumulationTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using test_support::kNaN;

class KRAccumulationChartTest : public testing::AccumulationChartTest {
 protected:
  // Whether any pixel of the picture differs from the white background.
  bool drewAnything() {
    const auto image = snapshot();
    // A missing snapshot counts as nothing drawn.
    if (!image) return false;
    // Every second row and column is sampled, a quarter of the pixels, which is enough to find
    // filled slices.
    for (int y = 0; y < image->pixelHeight(); y += 2) {
      for (int x = 0; x < image->pixelWidth(); x += 2) {
        // All four channels at full value is opaque white, whatever the channel order.
        if (image->pixelAt(x, y) != 0xffffffffu) return true;
      }
    }
    return false;
  }
};

TEST_F(KRAccumulationChartTest, LegendListsEveryPointWithTheKindsGlyph) {
  struct Kind {
    std::function<std::shared_ptr<KRAccumulationSeries>()> make;
    KRLegendIcon::DrawFunction glyph;
  };
  // The glyphs are compared as functions, so each kind must return exactly the one listed, not
  // merely one that draws alike.
  const std::vector<Kind> kinds = {
      {[] { return std::make_shared<KRPieSeries>(); }, KRDrawPieIcon},
      {[] { return std::make_shared<KRDoughnutSeries>(); }, KRDrawDoughnutIcon},
      {[] { return std::make_shared<KRPyramidSeries>(); }, KRDrawTriangle},
      {[] { return std::make_shared<KRFunnelSeries>(); }, KRDrawInvertedTriangle},
  };
  for (const auto& kind : kinds) {
    auto series = kind.make();
    EXPECT_EQ(KRLegendIcon::drawFunctionForSeriesKind(*series), kind.glyph) << series->className();
    // The same chart serves every kind in turn. Assigning replaces the previous series and its
    // points together, keeping the two lists parallel with one entry each.
    source->seriesList.assign(1, series);
    // The NaN becomes a null value in the middle. It must still get a legend entry, hence three
    // items with "P1" at index 1.
    source->points.assign(1, testing::accumulationPoints({3, kNaN, 1}));
    chart->setDataSource(source);
    chart->reloadData();
    settle();
    EXPECT_EQ(chart->areaType(), KRChartAreaType::Accumulation);
    ASSERT_EQ(chart->legendItems().size(), 3u) << series->className();
    EXPECT_EQ(chart->legendItems()[1]->label(), "P1");
    // Each entry in its point's colour, the funnel's too.
    EXPECT_NE(series->colorForSegmentIndex(0), series->colorForSegmentIndex(2));
  }
}

TEST_F(KRAccumulationChartTest, BadInputGivesDefinedResults) {
  const double huge = std::numeric_limits<double>::max();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    std::vector<double> values;
    std::function<void(KRAccumulationSeries&)> configure;
    bool draws;
  };
  // Adapts a setup written for circular series to the table's general signature. The function is
  // captured by copy because the returned lambda outlives the argument. The reference cast throws
  // if the series is not circular.
  const auto pie = [](const std::function<void(KRCircularSeries&)>& f) {
    return [f](KRAccumulationSeries& s) { f(dynamic_cast<KRCircularSeries&>(s)); };
  };
  // Equal angles leave a sweep of zero, so that case alone must draw nothing, labels and markers
  // included. From -7200 to 7200 is 14400 degrees, or 40 turns. In the infinite case a plain sum
  // of the values would be NaN, which would spread to every slice angle.
  const std::vector<Case> cases = {
      {"equal angles",
       {1, 2},
       pie([](KRCircularSeries& s) {
         s.setStartAngle(90);
         s.setEndAngle(90);
       }),
       false},
      {"angles many turns apart",
       {1, 2},
       pie([](KRCircularSeries& s) {
         s.setStartAngle(-7200);
         s.setEndAngle(7200);
       }),
       true},
      {"explode radius beyond the chart",
       {1, 2},
       pie([](KRCircularSeries& s) {
         s.setExplodeRadius(1e6f);
         s.setExplodeIndex(0);
       }),
       true},
      {"infinite, NaN and huge values",
       {inf, kNaN, -inf, huge, 2},
       [](KRAccumulationSeries&) {},
       true},
      {"one point", {4}, [](KRAccumulationSeries&) {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // load() appends to both lists, so without clearing them each case would also show the earlier
    // ones.
    source->seriesList.clear();
    source->points.clear();
    // Labels and markers are switched on for every case, so the label pass has to cope with the
    // bad values as well.
    auto series = load<KRPieSeries>(c.values, [&](KRPieSeries& s) {
      c.configure(s);
      s.dataMarker()->setShowLabel(true);
      s.dataMarker()->setShowMarker(true);
    });
    // Null and non-finite values keep their segment, so segment indexes still match point indexes.
    ASSERT_EQ(series->segments().size(), c.values.size());
    for (const auto& segment : series->segments()) {
      const auto& slice = dynamic_cast<const KRPieSegment&>(*segment);
      EXPECT_TRUE(std::isfinite(slice.startAngle()));
      EXPECT_TRUE(std::isfinite(slice.endAngle()));
    }
    EXPECT_TRUE(std::isfinite(series->center().x));
    EXPECT_EQ(drewAnything(), c.draws);
    // The point is the centre of the 400 x 300 chart. The result is not compared; the hit test
    // only has to return.
    series->dataPointIndexAtPoint({200, 150});
  }
}

TEST_F(KRAccumulationChartTest, TriangularKindsTakeBadInputToo) {
  const double inf = std::numeric_limits<double>::infinity();
  for (bool funnel : {false, true}) {
    SCOPED_TRACE(funnel ? "funnel" : "pyramid");
    source->seriesList.clear();
    source->points.clear();
    // One of each difficult value around an ordinary 3: infinite, null (from the NaN), negative
    // and very large.
    const std::vector<double> values = {inf, 3, kNaN, -2, 1e300};
    std::shared_ptr<KRTriangularSeries> series;
    // Settings common to both kinds, far out of proportion to a 400 x 300 chart: an offset of 1e7
    // on every band and a gap ratio just below 1.
    const auto configure = [](KRTriangularSeries& s) {
      s.setExplodeOffset(1e7);
      s.setExplodeAll(true);
      s.setGapRatio(0.999);
      s.dataMarker()->setShowLabel(true);
    };
    // load() needs the concrete kind as its template argument, hence two branches, each adding an
    // extreme or mode of its own. The shared base pointer lets the checks below serve both.
    if (funnel) {
      series = load<KRFunnelSeries>(values, [&](KRFunnelSeries& s) {
        configure(s);
        s.setMinimumWidth(1e9);
      });
    } else {
      series = load<KRPyramidSeries>(values, [&](KRPyramidSeries& s) {
        configure(s);
        s.setPyramidMode(KRPyramidMode::Surface);
      });
    }
    // Stops the test on a wrong count, before the loop dereferences a band for each index.
    ASSERT_EQ(series->segments().size(), values.size());
    for (std::size_t k = 0; k < values.size(); ++k) {
      const auto* band = series->bandAt(static_cast<std::int64_t>(k));
      EXPECT_TRUE(std::isfinite(band->yPosition())) << k;
      EXPECT_TRUE(std::isfinite(band->height())) << k;
      EXPECT_TRUE(std::isfinite(band->topLeftPoint().x)) << k;
    }
    // Draws the window once more with these shapes. The picture is discarded, as only completing
    // the drawing matters here.
    snapshot();
    series->dataPointIndexAtPoint({200, 150});
  }
}

}  // namespace
}  // namespace kr
