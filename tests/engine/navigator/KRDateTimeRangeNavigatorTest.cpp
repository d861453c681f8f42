// The navigator view: defaults, the date setters and their mends, layout of
// the content and the bands, the value mapping, localised week words, the
// delegate's label lists, and ownership.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/axes/KRDateTimeAxis.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRChart.h"
#include "engine/navigator/KRRangeNavigatorLayers.h"
#include "engine/navigator/KRRangeNavigatorStyles.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "tests/engine/navigator/NavigatorTestSupport.h"

namespace kr {
namespace {

using plat::cg::Rect;
using plat::ns::Date;
using testing::utcDate;

class KRDateTimeRangeNavigatorTest : public testing::NavigatorFixture {};

// A navigator placed without a frame.
class KRDateTimeRangeNavigatorDefaultTest : public testing::NavigatorFixture {
 protected:
  KRDateTimeRangeNavigatorDefaultTest() : NavigatorFixture(Rect()) {}
};

TEST_F(KRDateTimeRangeNavigatorDefaultTest, DefaultNavigatorDatesFramesZoomAndTooltips) {
  EXPECT_EQ(navigator->minimum(), Date(0));
  EXPECT_EQ(navigator->maximum(), utcDate(1971, 1, 1));
  EXPECT_EQ(navigator->viewRangeStart(), utcDate(1970, 6, 1));
  // Four months, a day and a minute before the maximum, in one step.
  EXPECT_EQ(navigator->viewRangeEnd(), utcDate(1970, 8, 30, 23, 59));
  EXPECT_EQ(navigator->intervals(), (std::vector<int>{0, 3, 1, 2, 5, 4}));
  EXPECT_EQ(navigator->tooltipDisplayMode(), KRRangeNavigatorTooltipDisplayModeOnTouch);
  EXPECT_TRUE(navigator->showTooltip());
  EXPECT_TRUE(navigator->enableDeferredUpdate());
  EXPECT_FALSE(navigator->allowSnapping());
  EXPECT_DOUBLE_EQ(navigator->overlayColor()->alpha(), 0.5);
  EXPECT_FALSE(navigator->majorScaleStyle()->showGridLines());
  EXPECT_FLOAT_EQ(navigator->majorScaleStyle()->gridLineWidth(), 0.2f);
  EXPECT_TRUE(navigator->minorScaleStyle()->showGridLines());
  EXPECT_FALSE(navigator->isTooltipVisible());
  ASSERT_TRUE(navigator->tapGestureRecognizer());
  EXPECT_EQ(navigator->tapGestureRecognizer()->numberOfTapsRequired(), 1);
  EXPECT_EQ(navigator->tapGestureRecognizer()->viewPointer(), navigator.get());

  auto chart = std::dynamic_pointer_cast<KRChart>(navigator->content());
  ASSERT_TRUE(chart);
  EXPECT_EQ(chart->edgeInsets(), plat::cg::EdgeInsets::zero());
  auto x = std::dynamic_pointer_cast<KRDateTimeAxis>(chart->primaryAxis());
  auto y = std::dynamic_pointer_cast<KRNumericalAxis>(chart->secondaryAxis());
  ASSERT_TRUE(x && y);
  EXPECT_FALSE(x->isVisible());
  EXPECT_FALSE(x->showMajorGridLines());
  EXPECT_FALSE(y->isVisible());
  EXPECT_FALSE(y->showMajorGridLines());
  EXPECT_FALSE(y->showMinorGridLines());
  EXPECT_TRUE(chart->isDescendantOfView(navigator->contentContainer().get()));

  settle();
  EXPECT_EQ(navigator->frame(), Rect(0, 20, 320, 100));
  EXPECT_EQ(navigator->clipRect(), Rect(0, 0, 320, 100));
  EXPECT_DOUBLE_EQ(navigator->marginDX(), 6.5);
  EXPECT_DOUBLE_EQ(navigator->useableTrackLength(), 307);
  const double top = navigator->marginTop();
  const double bottom = navigator->marginBottom();
  EXPECT_GT(top, 10);
  EXPECT_GT(bottom, 10);
  EXPECT_EQ(navigator->contentContainer()->frame(), Rect(6.5, top, 307, 100 - top - bottom));
  EXPECT_EQ(chart->frame(), Rect(0, 0, 307, 100 - top - bottom));
  EXPECT_EQ(navigator->upperLabelLayer()->frame(), Rect(6.5, 0, 307, top));
  EXPECT_EQ(navigator->lowerLabelLayer()->frame(), Rect(6.5, 100 - bottom, 307, bottom));
  EXPECT_EQ(navigator->gridLineLayer()->frame(), Rect(6.5, top, 307, 100 - top - bottom));
  EXPECT_EQ(navigator->tooltipLayer()->frame(), navigator->contentContainer()->frame());
  EXPECT_EQ(navigator->thumbLayer()->frame(), Rect(0, 0, 320, 100));
  EXPECT_EQ(navigator->tooltipLayer()->zPosition(), 1000);
  EXPECT_EQ(navigator->thumbLayer()->zPosition(), 100);
  EXPECT_EQ(navigator->lowerLabelLayer()->zPosition(), 10);

  const double span = 365 * 86400.0;
  EXPECT_DOUBLE_EQ(navigator->maximumValue(), span);
  EXPECT_NEAR(navigator->zoomPosition(), 151 * 86400.0 / span, 1e-12);
  EXPECT_NEAR(navigator->zoomFactor(), (91 * 86400.0 - 60) / span, 1e-12);
  EXPECT_NEAR(navigator->leftThumbPosition(), 307 * 151 / 365.0, 1e-9);

  navigator->tooltipLayer()->measureTooltipFrames();
  EXPECT_EQ(navigator->tooltipLayer()->leftTooltipText(), "06/01/70");
  EXPECT_EQ(navigator->tooltipLayer()->rightTooltipText(), "08/30/70");
  // Thumbs mid-track: the start's tooltip left of its thumb, the end's right.
  EXPECT_TRUE(navigator->tooltipLayer()->isLeftTooltipOnLeft());
  EXPECT_FALSE(navigator->tooltipLayer()->isRightTooltipOnLeft());
  // Drawn thumbs leave hit areas 8 points larger than the default 13 x 24.
  EXPECT_EQ(navigator->leftThumbRect().size, plat::cg::Size(21, 32));
  EXPECT_NEAR(navigator->leftThumbRect().midX(), 6.5 + navigator->leftThumbPosition(), 1e-4);
}

TEST_F(KRDateTimeRangeNavigatorTest, DateSettersKeepTheRangeInsideTheSpan) {
  settle();
  // A minimum equal to the maximum moves the maximum a calendar year on; the view range, left
  // before the new span, takes the whole span rather than shrink to one date.
  navigator->setMinimum(utcDate(1971, 1, 1));
  EXPECT_EQ(navigator->maximum(), utcDate(1972, 1, 1));
  EXPECT_EQ(navigator->viewRangeStart(), utcDate(1971, 1, 1));
  EXPECT_EQ(navigator->viewRangeEnd(), utcDate(1972, 1, 1));

  setSpan(utcDate(2020, 1, 1), utcDate(2021, 1, 1));
  navigator->setViewRangeStart(utcDate(2020, 3, 1));
  navigator->setViewRangeEnd(utcDate(2020, 6, 1));
  // A later maximum takes the end with it; so does an earlier one.
  navigator->setMaximum(utcDate(2022, 1, 1));
  EXPECT_EQ(navigator->viewRangeEnd(), utcDate(2022, 1, 1));
  navigator->setViewRangeEnd(utcDate(2021, 6, 1));
  navigator->setMaximum(utcDate(2021, 1, 1));
  EXPECT_EQ(navigator->viewRangeEnd(), utcDate(2021, 1, 1));
  EXPECT_EQ(navigator->viewRangeStart(), utcDate(2020, 3, 1));

  // Outside the span: the start falls back to the minimum, the end to the maximum.
  navigator->setViewRangeEnd(utcDate(2019, 1, 1));
  EXPECT_EQ(navigator->viewRangeEnd(), utcDate(2021, 1, 1));
  navigator->setViewRangeStart(utcDate(2022, 1, 1));
  EXPECT_EQ(navigator->viewRangeStart(), utcDate(2020, 1, 1));

  // A minimum after both view range dates would squeeze the range to one date: it takes the
  // whole span instead.
  navigator->setViewRangeStart(utcDate(2020, 2, 1));
  navigator->setViewRangeEnd(utcDate(2020, 3, 1));
  navigator->setMinimum(utcDate(2020, 4, 1));
  EXPECT_EQ(navigator->viewRangeStart(), utcDate(2020, 4, 1));
  EXPECT_EQ(navigator->viewRangeEnd(), utcDate(2021, 1, 1));
}

// The view range stays inside the span with a width of its own, however the span is set.
void expectViewRangeInsideWithAWidth(const KRDateTimeRangeNavigator& n) {
  EXPECT_GE(n.viewRangeStart(), n.minimum());
  EXPECT_LE(n.viewRangeEnd(), n.maximum());
  EXPECT_LT(n.viewRangeStart(), n.viewRangeEnd());
  EXPECT_GT(n.zoomFactor(), 0);
  EXPECT_LT(n.leftThumbPosition(), n.rightThumbPosition());
}

TEST_F(KRDateTimeRangeNavigatorTest, ASpanBeforeTheDefaultViewRangeTakesTheViewRangeIn) {
  // The default view range (in 1970) lies after this whole span.
  setSpan(utcDate(1950, 1, 1), utcDate(1951, 1, 1));
  settle();
  expectViewRangeInsideWithAWidth(*navigator);
}

TEST_F(KRDateTimeRangeNavigatorTest, AMaximumEqualToTheMinimumLeavesTheViewRangeAWidth) {
  // The maximum moves a year on at layout; the view range opens up with it.
  setSpan(utcDate(2021, 1, 1), utcDate(2021, 1, 1));
  settle();
  EXPECT_EQ(navigator->maximum(), utcDate(2022, 1, 1));
  expectViewRangeInsideWithAWidth(*navigator);
}

TEST_F(KRDateTimeRangeNavigatorTest, NoDateNanAndInfiniteDatesAreIgnored) {
  settle();
  const Date before[] = {navigator->minimum(), navigator->maximum(), navigator->viewRangeStart(),
                         navigator->viewRangeEnd()};
  for (const std::optional<Date> bad :
       {std::optional<Date>(), std::optional<Date>(Date(std::nan(""))),
        std::optional<Date>(Date(std::numeric_limits<double>::infinity())),
        std::optional<Date>(Date(-2e13))}) {
    navigator->setMinimum(bad);
    navigator->setMaximum(bad);
    navigator->setViewRangeStart(bad);
    navigator->setViewRangeEnd(bad);
  }
  settle();
  EXPECT_EQ(navigator->minimum(), before[0]);
  EXPECT_EQ(navigator->maximum(), before[1]);
  EXPECT_EQ(navigator->viewRangeStart(), before[2]);
  EXPECT_EQ(navigator->viewRangeEnd(), before[3]);
}

TEST_F(KRDateTimeRangeNavigatorTest, SwappedRangeIsDrawnAsSetUntilTheNextLayout) {
  settle();
  navigator->setViewRangeStart(utcDate(1970, 10, 1));
  EXPECT_EQ(navigator->viewRangeStart(), utcDate(1970, 10, 1));
  EXPECT_GT(navigator->leftThumbPosition(), navigator->rightThumbPosition());
  EXPECT_FALSE(navigator->needsLayout());

  navigator->setNeedsLayout();
  settle();
  EXPECT_EQ(navigator->viewRangeStart(), utcDate(1970, 8, 30, 23, 59));
  EXPECT_EQ(navigator->viewRangeEnd(), utcDate(1970, 10, 1));
  EXPECT_LT(navigator->leftThumbPosition(), navigator->rightThumbPosition());
}

TEST_F(KRDateTimeRangeNavigatorTest, ThumbStyleChangedBeforeTheFirstLayoutKeepsTheViewRange) {
  navigator->leftThumbStyle()->setLineColor(plat::cg::Color::redColor());
  EXPECT_EQ(navigator->viewRangeStart(), utcDate(1970, 6, 1));
  EXPECT_EQ(navigator->viewRangeEnd(), utcDate(1970, 8, 30, 23, 59));
  navigator->setMinimum(utcDate(1969, 1, 1));
  navigator->rightThumbStyle()->setBorderWidth(3);
  EXPECT_EQ(navigator->viewRangeStart(), utcDate(1970, 6, 1));
}

TEST_F(KRDateTimeRangeNavigatorTest, ReplacedThumbStyleRedrawsAtOnceAndMovesMarginsAtLayout) {
  settle();
  auto style = std::make_shared<KRRangeNavigatorThumbStyle>();
  navigator->setLeftThumbStyle(style);
  EXPECT_EQ(style->observer(), navigator);
  settle();
  style->setWidth(31);
  EXPECT_TRUE(navigator->thumbLayer()->needsDisplay());
  EXPECT_DOUBLE_EQ(navigator->marginDX(), 6.5);
  settle();
  // The thumb is drawn at the new width; the margins wait for a layout.
  EXPECT_DOUBLE_EQ(navigator->leftThumbRect().size.width, 39);
  EXPECT_DOUBLE_EQ(navigator->marginDX(), 6.5);
  navigator->setNeedsLayout();
  settle();
  EXPECT_DOUBLE_EQ(navigator->marginDX(), 15.5);
  EXPECT_DOUBLE_EQ(navigator->useableTrackLength(), 320 - 31);
}

TEST_F(KRDateTimeRangeNavigatorTest, HiddenLowerScaleGivesItsBandToTheContent) {
  settle();
  const double contentHeight = navigator->contentContainer()->frame().size.height;
  const double bottom = navigator->marginBottom();
  navigator->minorScaleStyle()->setIsVisible(false);
  EXPECT_TRUE(navigator->needsLayout());
  settle();
  EXPECT_EQ(navigator->marginBottom(), 0);
  EXPECT_TRUE(navigator->lowerLabelLayer()->isHidden());
  EXPECT_DOUBLE_EQ(navigator->contentContainer()->frame().size.height, contentHeight + bottom);

  // Inside bands lie over the content, which keeps the whole height.
  navigator->majorScaleStyle()->setPosition(KRRangeNavigatorScalePositionInside);
  settle();
  EXPECT_DOUBLE_EQ(navigator->contentContainer()->frame().origin.y, 0);
  EXPECT_DOUBLE_EQ(navigator->contentContainer()->frame().size.height, 100);
  // Any other position is outside.
  navigator->majorScaleStyle()->setPosition(2);
  settle();
  EXPECT_DOUBLE_EQ(navigator->contentContainer()->frame().origin.y, navigator->marginTop());
}

TEST_F(KRDateTimeRangeNavigatorTest, MappingOfSecondsAndPositions) {
  settle();
  const double track = navigator->useableTrackLength();
  const double span = navigator->maximumValue();
  EXPECT_DOUBLE_EQ(navigator->valueForSeconds(span / 2), track / 2);
  EXPECT_DOUBLE_EQ(navigator->secondsForValue(track / 4), span / 4);
  EXPECT_EQ(KRDateTimeRangeNavigator::dateForMinutesForDate(90, Date(10)), Date(100));
}

TEST_F(KRDateTimeRangeNavigatorTest, WeekWordsComeFromTheBundleForTheLocale) {
  EXPECT_EQ(navigator->localisedWeekFormat(), "Week");
  EXPECT_EQ(navigator->localisedWFormat(), "W");

  auto& bundle = plat::ns::Bundle::main();
  const auto saved = bundle.root();
  bundle.setRoot(std::string(KR_TEST_DATA_DIR) + "/navigator");
  navigator->setLocale(plat::ns::Locale("de_DE"));
  EXPECT_EQ(navigator->localisedWeekFormat(), "Woche");
  EXPECT_EQ(navigator->localisedWFormat(), "KW");
  EXPECT_EQ(navigator->labelTextFormatter()->locale().identifier(), "de_DE");
  EXPECT_EQ(navigator->leftTooltipStyle()->labelFormatter()->locale().identifier(), "de_DE");
  bundle.setRoot(saved);

  // No table for the language: the words stay as they were.
  navigator->setLocale(plat::ns::Locale("fr_FR"));
  EXPECT_EQ(navigator->localisedWeekFormat(), "Woche");
}

TEST_F(KRDateTimeRangeNavigatorTest, CalendarTimeZoneReachesOnlyTheNavigatorsOwnFormatters) {
  auto mine = plat::ns::DateFormatter::make("HH:mm");
  navigator->rightTooltipStyle()->setLabelFormatter(mine);
  const auto zone = plat::ns::TimeZone::named("Asia/Tokyo");
  ASSERT_TRUE(zone);
  navigator->setCalendar(
      std::make_shared<plat::ns::Calendar>(zone, plat::ns::Locale("en_US_POSIX")));
  EXPECT_EQ(navigator->labelTextFormatter()->timeZone(), zone);
  EXPECT_EQ(navigator->leftTooltipStyle()->labelFormatter()->timeZone(), zone);
  EXPECT_NE(mine->timeZone(), zone);

  // A tooltip style set later gets the zone for its own formatter too.
  auto style = std::make_shared<KRRangeNavigatorTooltipStyle>();
  navigator->setLeftTooltipStyle(style);
  EXPECT_EQ(style->labelFormatter()->timeZone(), zone);
  // No calendar at all is refused.
  navigator->setCalendar(nullptr);
  EXPECT_TRUE(navigator->calendar());
}

TEST_F(KRDateTimeRangeNavigatorTest, LabelCallbacksMayRewriteHideOrDropLabels) {
  navigator->setDelegate(delegate);
  delegate->onMajor = [](KRRangeNavigatorLabelList) { return KRRangeNavigatorLabelList(); };
  delegate->onMinor = [](KRRangeNavigatorLabelList labels) {
    labels.front()->setText("first");
    labels.back()->setIsVisible(false);
    labels.push_back(nullptr);
    return labels;
  };
  settle();
  EXPECT_TRUE(navigator->upperLabelLayer()->labels().empty());
  EXPECT_FALSE(navigator->upperLabelTextContainer().empty());
  const auto& lower = navigator->lowerLabelLayer()->labels();
  ASSERT_GE(lower.size(), 3u);
  // The navigator's own label objects were handed over.
  EXPECT_EQ(lower.front(), navigator->lowerLabelTextContainer().front());
  EXPECT_EQ(lower.front()->text(), "first");
  EXPECT_FALSE(lower[lower.size() - 2]->isVisible());
  // Drawing copes with the null entry.
  navigator->lowerLabelLayer()->display();
}

TEST_F(KRDateTimeRangeNavigatorTest, AnOwningDelegateIsReleasedOnceTheOwnerClearsIt) {
  struct Owner : KRRangeNavigatorDelegate {
    std::shared_ptr<KRDateTimeRangeNavigator> held;
  };
  std::weak_ptr<KRDateTimeRangeNavigator> weakNavigator;
  std::weak_ptr<Owner> weakOwner;
  {
    auto owner = std::make_shared<Owner>();
    owner->held = KRDateTimeRangeNavigator::make(Rect(0, 0, 300, 80));
    owner->held->setDelegate(owner);
    weakNavigator = owner->held;
    weakOwner = owner;
    window->addSubview(owner->held);
    settle();
    // The owner lets the navigator go: it takes the view off and clears the delegate.
    owner->held->removeFromSuperview();
    owner->held->setDelegate(nullptr);
  }
  EXPECT_TRUE(weakOwner.expired());
  EXPECT_TRUE(weakNavigator.expired());
}

}  // namespace
}  // namespace kr
