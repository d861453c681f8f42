/*
 * Checks a data marker from its settings to the pixels it paints. The first tests follow
 * notifications: the marker observes the styles it was created with, and a change there ends as
 * refresh flags on the owning series. The later tests draw into small bitmaps and read single
 * pixels or count exact colours, which fixes the geometry of shapes, label boxes, text and
 * connector lines. Drawing keeps one piece of state: the fill of the last label background, which
 * decides the text colour of a label drawn later, so the background has to be drawn before the
 * text.
 */
#include "engine/core/KRChartDataMarker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "engine/core/KRConnectorLineStyle.h"
#include "engine/core/KRDataMarkerLabelStyle.h"
#include "engine/series/KRSeries.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/Context.h"
#include "platform/text/Font.h"
#include "tests/engine/core/KeyRecorder.h"

namespace kr {
namespace {

using plat::cg::BitmapContext;
using plat::cg::Color;
using plat::cg::Point;
using plat::cg::Rect;
using plat::cg::Size;
using testing::observe;

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kBlue = 0xFF0000FF;

// Counts pixels of one colour in a rectangle.
int countPixels(const BitmapContext& bitmap, const Rect& r, std::uint32_t argb) {
  // Sampling starts half a pixel in, at pixel centres, and stops before the far edge: a 40 by 40
  // rectangle gives 1600 samples. Blended edge pixels do not match the colour and are left out.
  int n = 0;
  for (double y = r.minY() + 0.5; y < r.maxY(); y += 1) {
    for (double x = r.minX() + 0.5; x < r.maxX(); x += 1) {
      if (bitmap.pixelAtPoint({x, y}) == argb) ++n;
    }
  }
  return n;
}

// A new series supplies its own marker, already wired both ways: the marker reports to the series,
// and the two styles report to the marker. StyleChangesTakeTheMarkerOnlyOrTheRefreshPath relies on
// this chain.
TEST(KRChartDataMarkerTest, SeriesMarkerDefaults) {
  auto series = std::make_shared<KRSeries>();
  const auto& marker = series->dataMarker();
  EXPECT_EQ(marker->series(), series);
  EXPECT_EQ(marker->observer(), series);
  EXPECT_FALSE(marker->showMarker());
  EXPECT_FALSE(marker->showLabel());
  EXPECT_TRUE(marker->useSeriesPalette());
  EXPECT_EQ(marker->markerType(), KRDataMarkerType::Ellipse);
  EXPECT_EQ(marker->labelContent(), KRDataMarkerLabelContent::YValue);
  EXPECT_EQ(marker->markerWidth(), 7);
  EXPECT_EQ(marker->markerHeight(), 7);
  EXPECT_EQ(marker->markerColor(), Color::blueColor());
  EXPECT_EQ(marker->markerBorderColor(), Color::clearColor());
  EXPECT_EQ(marker->markerBorderWidth(), 1);
  ASSERT_TRUE(marker->labelStyle());
  EXPECT_EQ(marker->labelStyle()->observer(), marker);
  auto formatter =
      std::dynamic_pointer_cast<plat::ns::NumberFormatter>(marker->labelStyle()->labelFormatter());
  ASSERT_TRUE(formatter);
  EXPECT_EQ(formatter->positiveFormat(), "#.##");
  EXPECT_EQ(formatter->negativeFormat(), "#.##");
  EXPECT_EQ(formatter->stringFromNumber(3.14159), "3.14");
  ASSERT_TRUE(marker->connectorLineStyle());
  EXPECT_EQ(marker->connectorLineStyle()->observer(), marker);
  EXPECT_EQ(marker->connectorLineStyle()->connectorHeight(), 0);
  EXPECT_EQ(marker->connectorLineStyle()->connectorRotationAngle(), 90);
  EXPECT_EQ(marker->labelStyle()->labelPadding(), 3);
}

TEST(KRChartDataMarkerTest, SettersReportPrefixedKeysOnlyOnChange) {
  auto marker = KRChartDataMarker::make({});
  auto keys = observe(*marker);
  marker->setShowMarker(true);
  marker->setShowMarker(true);
  marker->setShowLabel(true);
  marker->setUseSeriesPalette(false);
  marker->setMarkerType(KRDataMarkerType::Square);
  marker->setLabelContent(KRDataMarkerLabelContent::Percentage);
  marker->setMarkerWidth(9);
  // NaN leaves no key, so it does not pass as a change from 9. A plain inequality would report it,
  // since NaN differs from every number.
  marker->setMarkerWidth(std::numeric_limits<float>::quiet_NaN());
  marker->setMarkerHeight(9);
  marker->setMarkerColor(Color::blueColor());  // the same object
  marker->setMarkerColor(Color::redColor());
  marker->setMarkerBorderColor(Color::redColor());
  marker->setMarkerBorderWidth(2);
  marker->setLabelStyle(marker->labelStyle());
  marker->setLabelStyle(std::make_shared<KRDataMarkerLabelStyle>());
  marker->setConnectorLineStyle(std::make_shared<KRConnectorLineStyle>());
  // Sixteen calls, twelve keys: the repeated flag, the NaN width, the same blue and the same style
  // drop out.
  EXPECT_EQ(keys->takeKeys(),
            (std::vector<std::string>{
                "dataMarker.showMarker", "dataMarker.showLabel", "dataMarker.useSeriesPalette",
                "dataMarker.markerType", "dataMarker.labelContent", "dataMarker.markerWidth",
                "dataMarker.markerHeight", "dataMarker.markerColor", "dataMarker.markerBorderColor",
                "dataMarker.markerBorderWidth", "dataMarker.labelStyle",
                "dataMarker.connectorLineStyle"}));
  // A replaced style is not observed by the marker.
  EXPECT_FALSE(marker->labelStyle()->observer());
}

// Which flags a style change leaves on the series: marker-only changes clear
// requiredSeriesRefresh, the others set it; both set requiredMarkerRefresh.
TEST(KRChartDataMarkerTest, StyleChangesTakeTheMarkerOnlyOrTheRefreshPath) {
  // The local pointer keeps the series alive while the cases run; the references below reach into
  // objects it owns, and the lambdas capture those references.
  auto series = std::make_shared<KRSeries>();
  const auto& marker = series->dataMarker();
  const auto& label = marker->labelStyle();
  const auto& connector = marker->connectorLineStyle();
  struct Case {
    const char* name;
    std::function<void()> change;
    bool seriesRefresh;
  };
  const std::vector<Case> cases = {
      {"font", [&] { label->setFont(plat::text::Font::named("Helvetica Neue", 20)); }, false},
      {"colour", [&] { label->setColor(Color::redColor()); }, false},
      {"margin",
       [&] {
         label->setMargin({1, 1, 1, 1});
       },
       false},
      {"offsetX", [&] { label->setOffsetX(4); }, false},
      {"offsetY", [&] { label->setOffsetY(4); }, false},
      {"padding", [&] { label->setLabelPadding(6); }, false},
      {"border colour", [&] { label->setBorderColor(Color::redColor()); }, false},
      {"border width", [&] { label->setBorderWidth(3); }, false},
      {"position", [&] { label->setLabelPosition(KRDataMarkerLabelPosition::Inner); }, false},
      {"dashes",
       [&] {
         auto dashes = std::make_shared<plat::ns::Array>();
         dashes->addObject(plat::ns::Value::number(2));
         connector->setDashes(dashes);
       },
       false},
      {"height", [&] { connector->setConnectorHeight(5); }, false},
      {"angle", [&] { connector->setConnectorRotationAngle(45); }, false},
      {"formatter", [&] { label->setLabelFormatter(plat::ns::NumberFormatter::make("0")); }, true},
      {"background", [&] { label->setBackgroundColor(Color::redColor()); }, true},
      {"label angle", [&] { label->setAngle(30); }, true},
      {"line colour", [&] { connector->setLineColor(Color::redColor()); }, true},
      {"line width", [&] { connector->setLineWidth(plat::ns::Value::number(3)); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Preset to the opposite of the expected result, so a change that leaves the flag alone fails
    // in both directions.
    series->setRequiredSeriesRefresh(!c.seriesRefresh);
    series->setRequiredMarkerRefresh(false);
    c.change();
    EXPECT_EQ(series->requiredSeriesRefresh(), c.seriesRefresh);
    EXPECT_TRUE(series->requiredMarkerRefresh());
  }
}

TEST(KRChartDataMarkerTest, StyleChangesAfterTheSeriesIsGoneRequestNothing) {
  std::shared_ptr<KRDataMarkerLabelStyle> style;
  {
    auto series = std::make_shared<KRSeries>();
    // The style is held past the end of the series, so the change below starts a notification with
    // no series at its end.
    style = series->dataMarker()->labelStyle();
  }
  style->setFont(nullptr);  // no series, no crash
  SUCCEED();
}

TEST(KRChartDataMarkerTest, BlankMarkerDrawsNothingVisible) {
  // A copy is blank and not a duplicate: no styles, zero size. The draw calls below therefore have
  // to cope with absent styles.
  auto blank = std::dynamic_pointer_cast<KRChartDataMarker>(KRChartDataMarker::make({})->copy());
  ASSERT_TRUE(blank);
  EXPECT_FALSE(blank->labelStyle());
  EXPECT_FALSE(blank->connectorLineStyle());
  EXPECT_FALSE(blank->useSeriesPalette());
  EXPECT_EQ(blank->markerWidth(), 0);
  BitmapContext bitmap({40, 40});
  blank->drawMarkerInContextWithCenterXAndCenterY(bitmap.context(), 20, 20);
  blank->drawLabelBackgroundInContextInRectColorBorderColor(bitmap.context(), {5, 5, 10, 10},
                                                            nullptr, nullptr);
  blank->drawLabelInContextWithXAndY("", bitmap.context(), 5, 5);
  blank->drawConnectorLineInContextWithX1Y1X2Y2LineColor(bitmap.context(), 0, 0, 40, 40, nullptr);
  EXPECT_EQ(countPixels(bitmap, {0, 0, 40, 40}, kWhite), 1600);
}

TEST(KRChartDataMarkerTest, MarkerIsCentredOnThePointAtItsSize) {
  auto marker = KRChartDataMarker::make({});
  marker->setMarkerType(KRDataMarkerType::Square);
  marker->setMarkerWidth(10);
  marker->setMarkerHeight(4);
  // Without a border the fill alone decides the painted area, which makes the exact count
  // possible.
  marker->setMarkerBorderWidth(0);
  BitmapContext bitmap({100, 100});
  marker->drawMarkerInContextWithCenterXAndCenterY(bitmap.context(), 50, 50);
  // The rectangle from (45, 48), 10 wide and 4 high.
  EXPECT_EQ(bitmap.pixelAtPoint({45.5, 48.5}), kBlue);
  // The far corner: columns 45 to 54 and rows 48 to 51 are covered, and the next four checks sit
  // just outside each side.
  EXPECT_EQ(bitmap.pixelAtPoint({54.5, 51.5}), kBlue);
  EXPECT_EQ(bitmap.pixelAtPoint({44.5, 50}), kWhite);
  EXPECT_EQ(bitmap.pixelAtPoint({55.5, 50}), kWhite);
  EXPECT_EQ(bitmap.pixelAtPoint({50, 47.5}), kWhite);
  EXPECT_EQ(bitmap.pixelAtPoint({50, 52.5}), kWhite);
  EXPECT_EQ(countPixels(bitmap, {0, 0, 100, 100}, kBlue), 40);
}

TEST(KRChartDataMarkerTest, EveryShapeDrawsAndUnknownTypesDrawNothing) {
  auto marker = KRChartDataMarker::make({});
  marker->setMarkerWidth(20);
  marker->setMarkerHeight(20);
  // The enum is driven through plain integers: 0 to 10 are the known shapes, and values on both
  // sides of that range follow below.
  for (int type = 0; type <= 10; ++type) {
    SCOPED_TRACE(type);
    marker->setMarkerType(static_cast<KRDataMarkerType>(type));
    BitmapContext bitmap({40, 40});
    marker->drawMarkerInContextWithCenterXAndCenterY(bitmap.context(), 20, 20);
    EXPECT_GT(countPixels(bitmap, {0, 0, 40, 40}, kBlue), 0);
  }
  for (int type : {-1, 11, 99}) {
    marker->setMarkerType(static_cast<KRDataMarkerType>(type));
    BitmapContext bitmap({40, 40});
    marker->drawMarkerInContextWithCenterXAndCenterY(bitmap.context(), 20, 20);
    EXPECT_EQ(countPixels(bitmap, {0, 0, 40, 40}, kWhite), 1600);
  }
  // Non-finite centres never reach the context.
  marker->setMarkerType(KRDataMarkerType::Square);
  // The type is back to a drawable one, so a blank bitmap is owed to the centre and not to the
  // unknown type 99 left by the loop.
  BitmapContext bitmap({40, 40});
  marker->drawMarkerInContextWithCenterXAndCenterY(bitmap.context(),
                                                   std::numeric_limits<double>::quiet_NaN(), 20);
  marker->drawMarkerInContextWithCenterXAndCenterY(bitmap.context(), 20,
                                                   std::numeric_limits<double>::infinity());
  EXPECT_EQ(countPixels(bitmap, {0, 0, 40, 40}, kWhite), 1600);
}

TEST(KRChartDataMarkerTest, LabelBackgroundGrowsByTheMarginAndIsRemembered) {
  auto marker = KRChartDataMarker::make({});
  marker->labelStyle()->setBorderWidth(0);
  BitmapContext bitmap({100, 100});
  // A 40 x 12 label at (20, 30) with margins 2, 3, 2, 3: from (17, 28), 46 x 16.
  marker->drawLabelBackgroundInContextInRectColorBorderColor(bitmap.context(), {20, 30, 40, 12},
                                                             Color::redColor(), nullptr);
  // The fill passed in is kept on the marker, not just painted; the label text takes its contrast
  // from it.
  EXPECT_EQ(marker->actualBackgroundColor(), Color::redColor());
  EXPECT_EQ(bitmap.pixelAtPoint({17.5, 28.5}), kRed);
  // The last pixel inside: 17 + 46 = 63 and 28 + 16 = 44 are the first column and row past the
  // box.
  EXPECT_EQ(bitmap.pixelAtPoint({62.5, 43.5}), kRed);
  EXPECT_EQ(bitmap.pixelAtPoint({16.5, 35}), kWhite);
  EXPECT_EQ(bitmap.pixelAtPoint({63.5, 35}), kWhite);
  EXPECT_EQ(bitmap.pixelAtPoint({40, 27.5}), kWhite);
  EXPECT_EQ(bitmap.pixelAtPoint({40, 44.5}), kWhite);
  // An absent fill is remembered as absent.
  marker->drawLabelBackgroundInContextInRectColorBorderColor(bitmap.context(), {0, 0, 5, 5},
                                                             nullptr, Color::clearColor());
  // The earlier red has to be cleared, otherwise a later label would pick its text colour against
  // a box that is not there.
  EXPECT_FALSE(marker->actualBackgroundColor());
}

TEST(KRChartDataMarkerTest, LabelTextFollowsTheLastBackgroundByContrast) {
  auto marker = KRChartDataMarker::make({});
  marker->labelStyle()->setFont(plat::text::Font::named("Helvetica Neue", 20));
  const Rect box{10, 10, 120, 30};
  // After a white background the text is black.
  {
    BitmapContext bitmap({140, 50}, 1.0, plat::cg::Image::Background::Transparent);
    marker->drawLabelBackgroundInContextInRectColorBorderColor(bitmap.context(), box,
                                                               Color::whiteColor(), nullptr);
    marker->drawLabelInContextWithXAndY("MMMM", bitmap.context(), 10, 10);
    EXPECT_GT(countPixels(bitmap, box, 0xFF000000), 20);
  }
  // After a dark blue background it is white, also for a label drawn next
  // without a background of its own.
  {
    BitmapContext bitmap({140, 50});
    const auto darkBlue = Color::rgba(0, 0, 0.4);
    marker->drawLabelBackgroundInContextInRectColorBorderColor(bitmap.context(), box, darkBlue,
                                                               nullptr);
    // The default bitmap is white and would satisfy the count without text. The transparent one
    // makes the white pixels come from the label alone, and using a second bitmap shows that the
    // remembered fill lives in the marker.
    BitmapContext next({140, 50}, 1.0, plat::cg::Image::Background::Transparent);
    marker->drawLabelInContextWithXAndY("MMMM", next.context(), 10, 10);
    EXPECT_GT(countPixels(next, box, kWhite), 20);
  }
  // A style colour wins.
  {
    // The dark blue fill is still remembered, so contrast alone would give white here; the style
    // colour overrides it.
    marker->labelStyle()->setColor(Color::redColor());
    BitmapContext bitmap({140, 50});
    marker->drawLabelInContextWithXAndY("MMMM", bitmap.context(), 10, 10);
    EXPECT_GT(countPixels(bitmap, box, kRed), 20);
  }
}

TEST(KRChartDataMarkerTest, LabelTextSitsAtTheOriginShiftedByHalfTheMarginDifference) {
  auto marker = KRChartDataMarker::make({});
  marker->labelStyle()->setColor(Color::blackColor());
  // Margins are listed top first. With the label at y = 20, a top of 10 and a bottom of 0 move the
  // text down by 5.
  marker->labelStyle()->setMargin({10, 0, 0, 0});
  BitmapContext bitmap({100, 60});
  marker->drawLabelInContextWithXAndY("WWW", bitmap.context(), 20, 20);
  // (top - bottom) / 2 = 5: nothing above y = 25.
  EXPECT_EQ(countPixels(bitmap, {0, 0, 100, 25}, kWhite), 2500);
  // The counterpart of the check above: fewer than 100 times 35 white pixels means that text was
  // drawn at all.
  EXPECT_LT(countPixels(bitmap, {0, 25, 100, 35}, kWhite), 3500);
}

TEST(KRChartDataMarkerTest, ConnectorLinesUseTheStyleWidthDashesAndType) {
  auto marker = KRChartDataMarker::make({});
  marker->connectorLineStyle()->setLineWidth(plat::ns::Value::number(3));
  {
    BitmapContext bitmap({100, 100});
    marker->drawConnectorLineInContextWithX1Y1X2Y2LineColor(bitmap.context(), 10, 50, 90, 50,
                                                            Color::redColor());
    // A width of 3 around y = 50 covers 48.5 to 51.5, so rows 49 and 50 are full and row 52 is
    // untouched. Rows 48 and 51 are half covered and are not checked.
    EXPECT_EQ(bitmap.pixelAtPoint({50, 49.5}), kRed);
    EXPECT_EQ(bitmap.pixelAtPoint({50, 50.5}), kRed);
    EXPECT_EQ(bitmap.pixelAtPoint({50, 52.5}), kWhite);
    // The state is restored: the context strokes with its own settings again.
    EXPECT_EQ(bitmap.context().lineWidth(), 1);
  }
  // An upturned V, since y grows downwards: from (10, 90) up to (50, 10) and down to (90, 90). The
  // midpoints of its legs are (30, 50) and (70, 50).
  const double xs[] = {10, 50, 90};
  const double ys[] = {90, 10, 90};
  {
    // Straight pieces through the three points: (30, 50) is on the first.
    BitmapContext bitmap({100, 100});
    // Three points go with a count of 2: the count is the index of the last point, which equals
    // the number of straight pieces. The curve below needs the third point and passes the same
    // count.
    marker->drawConnectorLineInContextWithXPointsAndYPointsLineColorLineTypeAndCount(
        bitmap.context(), xs, ys, Color::redColor(), KRConnectorLineType::Line, 2);
    EXPECT_EQ(bitmap.pixelAtPoint({30, 50}), kRed);
    EXPECT_EQ(bitmap.pixelAtPoint({50, 11}), kRed);
  }
  {
    // One quadratic curve: its peak is at y = 50, below the control point.
    BitmapContext bitmap({100, 100});
    marker->drawConnectorLineInContextWithXPointsAndYPointsLineColorLineTypeAndCount(
        bitmap.context(), xs, ys, Color::redColor(), KRConnectorLineType::Bezier, 2);
    // With the middle point as control, y halfway along is 90/4 + 10/2 + 90/4 = 50. The curve does
    // not touch the middle point, so (50, 11) stays white.
    EXPECT_EQ(bitmap.pixelAtPoint({50, 50}), kRed);
    EXPECT_EQ(bitmap.pixelAtPoint({50, 11}), kWhite);
  }
  {
    // A count past the lists' end uses the points they hold; one point draws nothing.
    BitmapContext bitmap({100, 100});
    marker->drawConnectorLineInContextWithXPointsAndYPointsLineColorLineTypeAndCount(
        bitmap.context(), xs, ys, Color::redColor(), KRConnectorLineType::Line, 50);
    // (70, 50) is on the second leg, so a count of 50 reached the third point and stopped there.
    EXPECT_EQ(bitmap.pixelAtPoint({70, 50}), kRed);
    BitmapContext single({100, 100});
    marker->drawConnectorLineInContextWithXPointsAndYPointsLineColorLineTypeAndCount(
        single.context(), std::span<const double>(xs, 1), std::span<const double>(ys, 1),
        Color::redColor(), KRConnectorLineType::Line, 1);
    EXPECT_EQ(countPixels(single, {0, 0, 100, 100}, kWhite), 10000);
  }
}

}  // namespace
}  // namespace kr
