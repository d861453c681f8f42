/*
 * Shows a legend for three series and puts out its frames, its number of visible cells and a
 * snapshot. The body itself asserts only the item count and that a collection view exists, so the
 * printed layout is there to be read by eye.
 */
#include "engine/core/KRLegendView.h"

#include <gtest/gtest.h>

#include "engine/core/KRLegendCell.h"
#include "engine/core/KRLegendIcon.h"
#include "tests/engine/core/LegendTestSupport.h"

namespace kr {
namespace {

using plat::cg::Color;
using plat::cg::Point;
using plat::cg::Rect;
using plat::cg::Size;
using testing::makeLegendSeries;

class KRLegendViewTest : public testing::LegendChartTest {};

TEST_F(KRLegendViewTest, Smoke) {
  legend().setVisible(true);
  showSeries({makeLegendSeries("Sales", Color::redColor()),
              makeLegendSeries("Profit", Color::greenColor()),
              makeLegendSeries("Costs", Color::blueColor())});
  EXPECT_EQ(chart->legendItems().size(), 3u);
  PrintTo(legendView->frame(), &std::cout);
  std::cout << "\n";
  // Stops the test on null, since the next lines dereference the view.
  ASSERT_TRUE(legendView->collectionView());
  PrintTo(legendView->collectionView()->frame(), &std::cout);
  std::cout << "\n" << legendView->collectionView()->visibleCells().size() << "\n";
  snapshot("legend_smoke.png");
}

}  // namespace
}  // namespace kr
