/*
 * Checks the arithmetic that places a data label beside its point, without building a chart or
 * drawing anything. Helpers fill in the two inputs by hand, the label's reach and the answers of
 * its series kind, and tables of cases send them through KRPlaceLabel and compare the box and its
 * side flags. Those flags are also what KRLabelRotationShift goes by when a label is turned. The
 * last test reads the reach from a real data marker, which ties the helper's numbers to the
 * marker's defaults. The tests share only constants, so their order does not matter.
 */
#include "engine/series/KRSeriesLabels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRConnectorLineStyle.h"
#include "engine/core/KRDataMarkerLabelStyle.h"

namespace kr {
namespace {

using plat::cg::Point;
using plat::cg::Rect;
using plat::cg::Size;
using P = KRDataMarkerLabelPosition;

// NaN compares false with every number, so a missing value passes neither a "positive" nor a
// "negative" test.
constexpr double kMissingValue = std::numeric_limits<double>::quiet_NaN();

// The default label style's reach: padding 3, margins 2 and 3, border 1.
KRLabelMetrics metricsAt(P position, int angle = 0, double connectorHeight = 0) {
  // These numbers must match what MetricsOfTheDataMarker expects from a default marker, since the
  // origins in the tables are worked out from them. A connector takes the place of the padding, so
  // the vertical reach drops from 5.5 to 2.5.
  KRLabelMetrics m;
  m.position = position;
  m.angle = angle;
  m.connectorHeight = connectorHeight;
  m.padding = connectorHeight > 0 ? 0 : 3;
  m.marginVertical = 2;
  m.marginHorizontal = 3;
  m.halfBorder = 0.5;
  return m;
}

KRSeriesKindTraits lineTraits() {
  KRSeriesKindTraits t;
  t.lineFamily = true;
  return t;
}

// A kind with hooks: the outer box origin above the point, the inner below.
KRLabelKindAnswers hookKind(double value, KRSeriesKindTraits traits = {}) {
  // The value's sign does not move the label here: 5 and -5 give the same origin and differ only
  // in the inner flag.
  KRLabelKindAnswers kind;
  kind.traits = traits;
  kind.value = value;
  kind.outerOrigin = {90, 70};
  kind.innerOrigin = {90, 120};
  return kind;
}

// No origins are set, because a line label is worked out from the anchor, from whether the point
// is a peak (top) and from the transposition.
KRLabelKindAnswers lineKind(bool top, bool transposed = false) {
  KRLabelKindAnswers kind;
  kind.traits = lineTraits();
  kind.top = top;
  kind.transposed = transposed;
  return kind;
}

const Size kLayer{300, 200};
// The sides differ so that a quarter turn changes the box. Half of them, 10 and 6, give the
// centred origin {90, 94} for an anchor at {100, 100}.
const Size kLabel{20, 12};

TEST(KRSeriesLabelsTest, PlacesByPositionAndKind) {
  KRSeriesKindTraits stacked;
  stacked.stackedAutoLabel = true;
  KRSeriesKindTraits centred;
  centred.centredAutoLabel = true;
  // The inner flag records the side the label ends up on, not the position asked for: a line
  // valley placed as outer goes below its point and counts as inner. For the hooks, a negative
  // value reverses the flag.
  struct Case {
    std::string name;
    KRLabelMetrics metrics;
    KRLabelKindAnswers kind;
    Point origin;
    bool inner;
    bool centre;
  };
  // Above the point: y - h - b - mV - pad = 100 - 12 - 0.5 - 2 - 3; below:
  // 100 + 5.5; left: 100 - 20 - 0.5 - 3 - 3; right: 100 + 6.5.
  const Case cases[] = {
      {"centre", metricsAt(P::Center), hookKind(5), {90, 94}, false, true},
      {"line peak, auto", metricsAt(P::Auto), lineKind(true), {90, 82.5}, false, false},
      {"line valley, auto", metricsAt(P::Auto), lineKind(false), {90, 105.5}, true, false},
      {"line peak, inner", metricsAt(P::Inner), lineKind(true), {90, 105.5}, true, false},
      {"line valley, outer", metricsAt(P::Outer), lineKind(false), {90, 105.5}, true, false},
      {"transposed line peak",
       metricsAt(P::Outer),
       lineKind(true, true),
       {106.5, 94},
       false,
       false},
      {"transposed line peak, inner",
       metricsAt(P::Inner),
       lineKind(true, true),
       {73.5, 94},
       true,
       false},
      {"outer hook, positive", metricsAt(P::Outer), hookKind(5), {90, 70}, false, false},
      {"outer hook, negative", metricsAt(P::Outer), hookKind(-5), {90, 70}, true, false},
      {"inner hook, positive", metricsAt(P::Inner), hookKind(5), {90, 120}, true, false},
      {"inner hook, negative", metricsAt(P::Inner), hookKind(-5), {90, 120}, false, false},
      {"inner hook, missing value",
       metricsAt(P::Inner),
       hookKind(kMissingValue),
       {90, 120},
       false,
       false},
      {"auto takes the outer hook", metricsAt(P::Auto), hookKind(-5), {90, 70}, true, false},
      {"auto stacked takes the inner hook",
       metricsAt(P::Auto),
       hookKind(5, stacked),
       {90, 120},
       true,
       false},
      {"auto centred", metricsAt(P::Auto), hookKind(5, centred), {90, 94}, false, true},
      {"outside the enumeration places as outer",
       metricsAt(static_cast<P>(9)),
       hookKind(5),
       {90, 70},
       false,
       false},
  };
  for (const auto& c : cases) {
    // The anchor lies far enough from each edge of the 300 x 200 layer that fitting changes
    // nothing, so the automatic cases show the plain placement.
    const KRLabelPlacement placed = KRPlaceLabel({100, 100}, kLabel, c.metrics, c.kind, kLayer);
    EXPECT_EQ(placed.box, (Rect{c.origin, kLabel})) << c.name;
    EXPECT_EQ(placed.inner, c.inner) << c.name;
    EXPECT_EQ(placed.centre, c.centre) << c.name;
  }
}

TEST(KRSeriesLabelsTest, AutomaticLabelsStayInsideTheLayer) {
  KRSeriesKindTraits scatter = lineTraits();
  // Half of this height, 4, is added to the reach at the top edge: 5.5 + 4 = 9.5.
  scatter.scatterHeight = 8;
  KRSeriesKindTraits pie;
  pie.pie = true;
  pie.centredAutoLabel = true;
  struct Case {
    std::string name;
    Point anchor;
    KRLabelMetrics metrics;
    KRSeriesKindTraits traits;
    Size layer;
    Point origin;
    bool inner;
  };
  // Bottom: the label starts at 230 - 17.5 = 212.5 and is pulled up to 200 - 12 - 5.5 = 182.5.
  // Right: it starts at 288 and is pulled back to 300 - 20 - 6.5 = 273.5. Only the push down from
  // the top edge changes the inner flag.
  const Case cases[] = {
      // At the top edge: pushed down to pad + b + mV, and then counted inner.
      {"top", {150, 5}, metricsAt(P::Auto), lineTraits(), kLayer, {140, 5.5}, true},
      // A marker's half height is cleared too, unless a connector holds the label.
      {"top, marker", {150, 5}, metricsAt(P::Auto), scatter, kLayer, {140, 9.5}, true},
      {"top, connector", {150, 5}, metricsAt(P::Auto, 0, 10), scatter, kLayer, {140, 2.5}, true},
      {"bottom", {150, 230}, metricsAt(P::Auto), lineTraits(), kLayer, {140, 182.5}, false},
      {"left", {2, 100}, metricsAt(P::Auto), lineTraits(), kLayer, {6.5, 82.5}, false},
      {"right", {298, 100}, metricsAt(P::Auto), lineTraits(), kLayer, {273.5, 82.5}, false},
      // A zero-sized layer pushes the label to its origin's side, finitely.
      {"empty layer", {0, 0}, metricsAt(P::Auto), lineTraits(), {0, 0}, {6.5, 5.5}, true},
      // Only automatic labels are fitted, and never a pie's.
      {"outer is not fitted",
       {150, 5},
       metricsAt(P::Outer),
       lineTraits(),
       kLayer,
       {140, -12.5},
       false},
      {"pie is not fitted", {-50, 100}, metricsAt(P::Auto), pie, kLayer, {-60, 94}, false},
  };
  for (const auto& c : cases) {
    KRLabelKindAnswers kind;
    kind.traits = c.traits;
    // As a peak, each line label starts above its anchor; the pie is centred and does not depend
    // on this.
    kind.top = true;
    const KRLabelPlacement placed = KRPlaceLabel(c.anchor, kLabel, c.metrics, kind, c.layer);
    EXPECT_EQ(placed.box.origin, c.origin) << c.name;
    EXPECT_EQ(placed.inner, c.inner) << c.name;
  }
}

TEST(KRSeriesLabelsTest, ColumnAndBarLabelsThatDoNotFitOutsideMoveInside) {
  KRSeriesKindTraits column;
  column.column = true;
  KRSeriesKindTraits bar;
  bar.bar = true;
  struct Case {
    std::string name;
    KRSeriesKindTraits traits;
    bool transposed;
    int angle;
    Point outer;
    Point expected;
  };
  // The bar's label would end at 282 + 20 = 302, past the layer's width of 300. For the rotated
  // column, 10 - 8 = 2 leaves less room than the unturned label at 3, which already moves.
  const Case cases[] = {
      {"column fits", column, false, 0, {90, 30}, {90, 30}},
      {"column sticks out at the top", column, false, 0, {90, 3}, {90, 120}},
      // Turned a quarter, the label is 8 taller: it no longer fits.
      {"rotated column", column, false, 90, {90, 10}, {90, 120}},
      {"bar fits", bar, true, 0, {250, 94}, {250, 94}},
      {"bar sticks out on the right", bar, true, 0, {282, 94}, {90, 120}},
  };
  for (const auto& c : cases) {
    KRLabelKindAnswers kind = hookKind(5, c.traits);
    kind.transposed = c.transposed;
    // Only the outer origin varies; hookKind's inner origin {90, 120} stays as the place a label
    // falls back to.
    kind.outerOrigin = c.outer;
    const KRLabelPlacement placed =
        KRPlaceLabel({100, 100}, kLabel, metricsAt(P::Auto, c.angle), kind, kLayer);
    EXPECT_EQ(placed.box.origin, c.expected) << c.name;
  }
}

TEST(KRSeriesLabelsTest, RotationShiftFollowsTheSide) {
  // A 20 x 12 label turned a quarter is 12 x 20: it shrinks by 4 across and
  // grows by 4 in height on each side.
  struct Case {
    bool inner;
    bool centre;
    Point shift;
  };
  // The shift is half the difference of the sides, (20 - 12) / 2 = 4. Moving an outer label up by
  // 4 keeps its lower edge, the one facing the point, where it was before the turn; an inner label
  // moves the other way for the same reason. Inner wins over centre when both are set.
  const Case cases[] = {
      {false, false, {-4, -4}}, {true, false, {4, 4}}, {false, true, {0, 0}}, {true, true, {4, 4}}};
  for (const auto& c : cases) {
    KRLabelPlacement placed;
    placed.inner = c.inner;
    placed.centre = c.centre;
    EXPECT_EQ(KRLabelRotationShift(kLabel, 90, placed), c.shift) << c.inner << c.centre;
  }
  // An unturned label keeps its box, so there is nothing to make up for.
  EXPECT_EQ(KRLabelRotationShift(kLabel, 0, {}), (Point{0, 0}));
}

TEST(KRSeriesLabelsTest, MetricsOfTheDataMarker) {
  const auto marker = KRChartDataMarker::make({});
  marker->labelStyle()->setAngle(45);
  marker->labelStyle()->setLabelPosition(P::Inner);
  KRLabelMetrics m = KRLabelMetrics::of(*marker, false);
  EXPECT_EQ(m.position, P::Inner);
  EXPECT_EQ(m.angle, 45);
  EXPECT_EQ(m.padding, 3);
  EXPECT_EQ(m.marginVertical, 2);
  EXPECT_EQ(m.marginHorizontal, 3);
  EXPECT_EQ(m.halfBorder, 0.5);
  // A delegate's view brings its own look; a connector replaces the padding.
  m = KRLabelMetrics::of(*marker, true);
  EXPECT_EQ(m.marginVertical + m.marginHorizontal + m.halfBorder, 0);
  marker->connectorLineStyle()->setConnectorHeight(10);
  m = KRLabelMetrics::of(*marker, false);
  EXPECT_EQ(m.connectorHeight, 10);
  EXPECT_EQ(m.padding, 0);
  // Without a label style: automatic, unturned, no reach.
  marker->setLabelStyle(nullptr);
  m = KRLabelMetrics::of(*marker, false);
  EXPECT_EQ(m.position, P::Auto);
  EXPECT_EQ(m.padding + m.marginVertical + m.halfBorder, 0);
}

}  // namespace
}  // namespace kr
