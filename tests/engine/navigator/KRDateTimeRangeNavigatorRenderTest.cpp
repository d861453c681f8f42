// The navigator drawn with a line series as content at spans of a day, a
// month, a year and ten years, and in two locales: PNGs to look at, and probes
// of the overlay, the thumbs, the bands and the grid.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/chart/KRChart.h"
#include "engine/navigator/KRRangeNavigatorLayers.h"
#include "engine/navigator/KRRangeNavigatorStyles.h"
#include "engine/series/KRLineSeries.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "tests/engine/navigator/NavigatorTestSupport.h"
#include "tests/engine/series/SeriesTestSupport.h"
#include "tests/support/PixelProbes.h"

namespace kr {
namespace {

using plat::cg::Point;
using plat::cg::Rect;
using plat::ns::Date;
using testing::utcDate;

class KRDateTimeRangeNavigatorRenderTest : public testing::NavigatorFixture {
 protected:
  KRDateTimeRangeNavigatorRenderTest()
      : NavigatorFixture(Rect(10, 10, 480, 120), Rect(0, 0, 500, 140)) {
    // White fails both colour probes below, so an empty background can't count as ink.
    window->setBackgroundColor(plat::cg::Color::whiteColor());
    navigator->setTooltipDisplayMode(KRRangeNavigatorTooltipDisplayModeAlways);
  }

  // The window x of a track position.
  double trackX(double position) const {
    // Snapshots are taken of the window, so a track position is shifted by the content container's
    // origin and then by the navigator's.
    return navigator->frame().origin.x + navigator->contentContainer()->frame().origin.x + position;
  }

  // Checks what a person would: both thumb lines in accent blue beside the
  // content, and on the given scale labels drawn in blue inside the view
  // range and in black outside it.
  void expectThumbsAndLabels(const plat::cg::Image& image, bool upper) {
    const Rect content = navigator->contentContainer()->frame().offsetBy(
        navigator->frame().origin.x, navigator->frame().origin.y);
    // The probe sits 4 points above the content's lower edge, at the x of the thumb.
    for (double position : {navigator->leftThumbPosition(), navigator->rightThumbPosition()}) {
      EXPECT_TRUE(
          test_support::anyPixelNear(image, {trackX(position), content.maxY() - 4}, 1, isAccent))
          << position;
    }
    const auto& layer = upper ? navigator->upperLabelLayer() : navigator->lowerLabelLayer();
    const Rect band =
        layer->frame().offsetBy(navigator->frame().origin.x, navigator->frame().origin.y);
    // Positions and dates hold one entry more than the labels: label i covers the stretch from
    // entry i to entry i + 1. Writing the loop test as i + 1 < size also keeps it from wrapping
    // around when the list is empty.
    const auto& positions = layer->labelPositions();
    const auto style = layer->scaleStyle();
    const auto& dates = layer->labelDates();
    int selected = 0, plain = 0;
    for (std::size_t i = 0; i + 1 < positions.size(); ++i) {
      // The cell is drawn in by 1 point on every side, so ink on its borders or from a neighbour
      // isn't counted. Positions 100 and 140 give a cell 38 wide.
      const Rect cell(trackX(positions[i]) + 1, band.minY() + 1,
                      positions[i + 1] - positions[i] - 2, band.size.height - 2);
      const auto& text = layer->labels()[i]->text();
      const double textWidth =
          KRDateTimeRangeNavigator::sizeForTextForFont(text, style->labelFont().get()).width;
      // A label with less than 2 points to spare in its cell is left out of the probe and of both
      // counts.
      if (textWidth + 2 >= cell.size.width) continue;
      // A label is selected when its interval meets the view range, ends included.
      const auto within = [](Date d, Date from, Date to) { return from <= d && d < to; };
      const Date start = navigator->viewRangeStart(), end = navigator->viewRangeEnd();
      // The intervals are half-open. For a view from April 1 to August 1 over month labels, April
      // to July match by their start, and August matches because the end falls on its first day.
      // March does not, as its interval stops just short of the view's start.
      const bool inRange = within(start, dates[i], dates[i + 1]) ||
                           within(end, dates[i], dates[i + 1]) || within(dates[i], start, end);
      const auto ink = test_support::pixelBox(image, cell, inRange ? isAccent : isDark);
      EXPECT_FALSE(ink.isEmpty()) << i;
      (inRange ? selected : plain) += 1;
    }
    // Without these counts the check could pass with every label skipped, or with the view range
    // covering all or none of them.
    EXPECT_GT(selected, 0);
    EXPECT_GT(plain, 0);
  }

  // Strong blue with little red. The content's red line fails on its red part, and black text
  // fails on blue, so this and isDark can't both match one pixel.
  static bool isAccent(std::uint32_t argb) {
    const auto c = test_support::rgbOf(argb);
    return c.b > 200 && c.r < 90 && c.g > 60 && c.g < 170;
  }
  static bool isDark(std::uint32_t argb) {
    const auto c = test_support::rgbOf(argb);
    return c.r < 90 && c.g < 90 && c.b < 90;
  }

  // A red line through `count` points spread over the span as the content.
  void showLine(Date minimum, Date maximum, int count) {
    setSpan(minimum, maximum);
    auto series = std::make_shared<KRLineSeries>();
    series->setColor(plat::cg::Color::rgba(0.85, 0.1, 0.1));
    std::vector<std::shared_ptr<KRChartDataPoint>> points;
    const double step = maximum.secondsSince(minimum) / (count - 1);
    for (int i = 0; i < count; ++i) {
      // The two waves stay within 30 and 10 of 50, so y lies between 10 and 90 and the curve is
      // the same on every run.
      const double y = 50 + 30 * std::sin(i * 0.45) + 10 * std::cos(i * 1.7);
      points.push_back(
          testing::point(plat::ns::Value::date(minimum.byAddingSeconds(step * i).secondsSince1970),
                         plat::ns::Value::number(y)));
    }
    source->seriesList = {series};
    source->points = {std::move(points)};
    // The content must be a KRChart: the cast gives null for anything else, and the next line uses
    // the result.
    auto chart = std::dynamic_pointer_cast<KRChart>(navigator->content());
    chart->setDataSource(source);
    // The source object is the same for every span and just its contents are swapped, so the chart
    // is told to read them again.
    chart->reloadData();
  }

  std::shared_ptr<plat::cg::Image> render(const std::string& name) {
    // Pending layout has to finish before the snapshot, as callers change the view range just
    // before this. A missing image is returned as null for the caller to assert on.
    settle();
    auto image = window->snapshot();
    if (image) image->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/navigator_" + name + ".png");
    return image;
  }

  std::shared_ptr<testing::FakeDataSource> source = std::make_shared<testing::FakeDataSource>();
};

TEST_F(KRDateTimeRangeNavigatorRenderTest, SpansOfADayAMonthAYearAndTenYears) {
  // Each view range lies strictly inside its span, which leaves labels both inside and outside it
  // for the probe to count.
  const struct {
    const char* name;
    Date minimum, maximum, start, end;
  } spans[] = {
      {"day", utcDate(2021, 3, 8), utcDate(2021, 3, 9), utcDate(2021, 3, 8, 6),
       utcDate(2021, 3, 8, 14)},
      {"month", utcDate(2021, 3, 1), utcDate(2021, 4, 1), utcDate(2021, 3, 8),
       utcDate(2021, 3, 20)},
      {"year", utcDate(2021, 1, 1), utcDate(2022, 1, 1), utcDate(2021, 4, 1), utcDate(2021, 8, 1)},
      {"ten_years", utcDate(2010, 1, 1), utcDate(2020, 1, 1), utcDate(2013, 1, 1),
       utcDate(2016, 6, 1)},
  };
  for (const auto& s : spans) {
    SCOPED_TRACE(s.name);
    showLine(s.minimum, s.maximum, 60);
    navigator->setViewRangeStart(s.start);
    navigator->setViewRangeEnd(s.end);
    auto image = render(std::string("span_") + s.name);
    ASSERT_TRUE(image);
    EXPECT_FALSE(navigator->upperLabelTextContainer().empty());
    // Ten years of quarters do not fit: the years go above and nothing below.
    EXPECT_EQ(navigator->lowerLabelTextContainer().empty(), std::string(s.name) == "ten_years");
    // Ten years leave the lower scale empty, so the upper one is probed there and the lower one
    // for the other spans.
    expectThumbsAndLabels(*image, std::string(s.name) == "ten_years");
  }
}

TEST_F(KRDateTimeRangeNavigatorRenderTest, ScalesInTwoLocales) {
  auto& bundle = plat::ns::Bundle::main();
  const auto saved = bundle.root();
  bundle.setRoot(std::string(KR_TEST_DATA_DIR) + "/navigator");
  const struct {
    const char* locale;
    Date minimum, maximum;
    // An empty lower list means the lower texts are not compared in the loop, rather than that
    // none are expected.
    std::vector<std::string> upper, lower;
  } cases[] = {
      {"en_US",
       utcDate(2021, 1, 1),
       utcDate(2022, 1, 1),
       {"1st quarter 2021", "2nd quarter 2021", "3rd quarter 2021", "4th quarter 2021"},
       {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}},
      {"de_DE", utcDate(2021, 3, 1), utcDate(2021, 4, 1), {"März, 2021"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    navigator->setLocale(plat::ns::Locale(c.locale));
    showLine(c.minimum, c.maximum, 60);
    // The view runs from 8 to 20 days after the minimum, such as January 9 to January 21 for the
    // first case.
    navigator->setViewRangeStart(c.minimum.byAddingSeconds(86400 * 8));
    navigator->setViewRangeEnd(c.minimum.byAddingSeconds(86400 * 20));
    auto image = render(std::string("locale_") + c.locale);
    ASSERT_TRUE(image);
    EXPECT_EQ(texts(navigator->upperLabelTextContainer()), c.upper);
    if (!c.lower.empty()) {
      EXPECT_EQ(texts(navigator->lowerLabelTextContainer()), c.lower);
    }
  }
  // Week labels in German use the bundle's week word.
  const auto lower = texts(navigator->lowerLabelTextContainer());
  ASSERT_FALSE(lower.empty());
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test; the week number after the word is left open.
  EXPECT_EQ(lower.front().rfind("Woche ", 0), 0u) << lower.front();
  bundle.setRoot(saved);
}

}  // namespace
}  // namespace kr
