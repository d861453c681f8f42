// The navigator's three style classes: defaults, the key each setter reports,
// what counts as a change, and copies.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/navigator/KRRangeNavigatorStyles.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/graphics/Color.h"
#include "platform/text/Font.h"

namespace kr {
namespace {

using plat::cg::Color;
using plat::cg::EdgeInsets;

// Records the keys it is told, with a reading of the style taken at the time.
class KeyRecorder : public plat::ns::Object, public KRKeyObserver {
 public:
  // The view is copied into a string, so a recorded key does not depend on the caller's buffer.
  // The probe runs inside the notification, which makes each reading show what the style held at
  // that moment and not after the setter returned.
  void notifyObserverForKey(std::string_view key) override {
    keys.emplace_back(key);
    if (probe) readings.push_back(probe());
  }
  std::vector<std::string> keys;
  // Empty unless a test sets it, and then readings stays empty too. Once set, it adds one reading
  // per key.
  std::function<double()> probe;
  std::vector<double> readings;
};

// A style with a recorder already attached. The member initialisers run before the constructor
// body, so both objects exist when setObserver is called. Keys therefore start with the first
// setter a test calls, not with the style's own construction.
template <class Style>
struct Observed {
  Observed() { style->setObserver(recorder); }
  std::shared_ptr<Style> style = std::make_shared<Style>();
  std::shared_ptr<KeyRecorder> recorder = std::make_shared<KeyRecorder>();
};

TEST(KRRangeNavigatorStylesTest, DefaultsAreTheDocumentedOnes) {
  const auto accent = KRRangeNavigatorAccentColor();
  // Colour components are fractions of 1, so a byte value of 113 is expected as 113 / 255, about
  // 0.443.
  EXPECT_DOUBLE_EQ(accent->green(), 113.0 / 255.0);
  EXPECT_DOUBLE_EQ(KRRangeNavigatorScaleGreyColor()->blue(), 244.0 / 255.0);

  KRRangeNavigatorThumbStyle thumb;
  EXPECT_EQ(thumb.lineColor(), accent);
  EXPECT_EQ(thumb.borderColor(), accent);
  EXPECT_EQ(thumb.backgroundColor(), Color::whiteColor());
  EXPECT_EQ(thumb.lineDashes(), nullptr);
  EXPECT_EQ(thumb.shape(), KRRangeNavigatorThumbShapeGrip);
  EXPECT_FLOAT_EQ(thumb.width(), 13);
  EXPECT_FLOAT_EQ(thumb.height(), 24);
  EXPECT_FLOAT_EQ(thumb.lineWidth(), 1);

  KRRangeNavigatorTooltipStyle tooltip;
  EXPECT_EQ(tooltip.textColor(), Color::whiteColor());
  EXPECT_EQ(tooltip.backgroundColor(), accent);
  // The ASSERT ends the test on a null font, because the next two lines dereference it. The
  // formatter below is guarded the same way.
  ASSERT_TRUE(tooltip.font());
  EXPECT_EQ(tooltip.font()->familyName(), "Helvetica Neue");
  EXPECT_DOUBLE_EQ(tooltip.font()->pointSize(), 10);
  ASSERT_TRUE(tooltip.labelFormatter());
  EXPECT_EQ(tooltip.labelFormatter()->dateFormat(), "MM/dd/yy");
  EXPECT_TRUE(tooltip.hasDefaultLabelFormatter());
  EXPECT_EQ(tooltip.margin(), EdgeInsets(0, 2, 0, 2));

  KRRangeNavigatorScaleStyle scale;
  EXPECT_TRUE(scale.showGridLines());
  EXPECT_EQ(scale.gridLineColor(), Color::blackColor());
  EXPECT_FLOAT_EQ(scale.gridLineWidth(), 0.1f);
  EXPECT_DOUBLE_EQ(scale.tickColor()->alpha(), 0.05);
  EXPECT_DOUBLE_EQ(scale.labelFont()->pointSize(), 9);
  EXPECT_EQ(scale.labelBackgroundColor(), KRRangeNavigatorScaleGreyColor());
  EXPECT_EQ(scale.selectedLabelTextColor(), accent);
  EXPECT_EQ(scale.labelMargin(), EdgeInsets(4, 4, 4, 4));
  EXPECT_EQ(scale.labelTextAlignment(), 1);
  EXPECT_EQ(scale.position(), KRRangeNavigatorScalePositionOutside);
  EXPECT_TRUE(scale.isVisible());
}

TEST(KRRangeNavigatorStylesTest, EachSetterReportsItsGroupKeyOnce) {
  Observed<KRRangeNavigatorScaleStyle> scale;
  const auto red = Color::rgba(1, 0, 0);
  const auto font = plat::text::Font::named("Helvetica neue", 14);
  const auto dashes = std::make_shared<plat::ns::Array>();
  // Each row pairs one setter call with the key it must report. The setters taking an object
  // capture red, font and dashes by reference, so those locals have to outlive the loop below.
  const struct {
    std::function<void(KRRangeNavigatorScaleStyle&)> set;
    const char* key;
  } cases[] = {
      {[](auto& s) { s.setShowGridLines(false); }, "gridLineStyle"},
      {[&](auto& s) { s.setGridLineColor(red); }, "gridLineStyle"},
      {[&](auto& s) { s.setGridLineDashes(dashes); }, "gridLineStyle"},
      {[](auto& s) { s.setGridLineWidth(2); }, "gridLineStyle"},
      {[&](auto& s) { s.setTickColor(red); }, "labelStyle"},
      {[&](auto& s) { s.setLabelTextColor(red); }, "labelStyle"},
      {[&](auto& s) { s.setLabelBackgroundColor(red); }, "labelStyle"},
      {[](auto& s) { s.setLabelBorderWidth(3); }, "labelStyle"},
      {[](auto& s) { s.setLabelTextAlignment(2); }, "labelStyle"},
      {[&](auto& s) { s.setSelectedLabelBorderColor(red); }, "labelStyle"},
      {[](auto& s) { s.setSelectedLabelTextAlignment(0); }, "labelStyle"},
      {[&](auto& s) { s.setLabelFont(font); }, "newLabelStyle"},
      {[&](auto& s) { s.setSelectedLabelFont(font); }, "newLabelStyle"},
      {[](auto& s) { s.setPosition(0); }, "newLabelStyle"},
      {[](auto& s) { s.setIsVisible(false); }, "newLabelStyle"},
  };
  // All rows act on the same style, so each one must pass a value different from what the style
  // holds by then. For example, setGridLineWidth(2) replaces the default 0.1 and reports once; the
  // second call finds 2 already stored and stays silent.
  for (const auto& c : cases) {
    scale.recorder->keys.clear();
    c.set(*scale.style);
    // Comparing with a one-element list checks the key and the count together, so a setter that
    // reported twice or under two keys would fail.
    EXPECT_EQ(scale.recorder->keys, std::vector<std::string>{c.key}) << c.key;
    // The same value again reports nothing.
    c.set(*scale.style);
    // The keys are not cleared between the two calls, so a size still at 1 shows that the second
    // call added nothing.
    EXPECT_EQ(scale.recorder->keys.size(), 1u) << c.key;
  }

  Observed<KRRangeNavigatorThumbStyle> thumb;
  thumb.style->setShape(KRRangeNavigatorThumbShapeDiamond);
  thumb.style->setWidth(20);
  thumb.style->setBorderColor(red);
  // The parentheses select the count constructor: three copies of the same key, one for each of
  // the three setters above.
  EXPECT_EQ(thumb.recorder->keys, std::vector<std::string>(3, "KRRangeNavigatorThumbStyle"));

  Observed<KRRangeNavigatorTooltipStyle> tooltip;
  tooltip.style->setFont(font);
  // Besides reporting, setting a formatter from outside must turn off the default-formatter flag
  // that a new tooltip style starts with.
  tooltip.style->setLabelFormatter(plat::ns::DateFormatter::make("yyyy"));
  EXPECT_FALSE(tooltip.style->hasDefaultLabelFormatter());
  EXPECT_EQ(tooltip.recorder->keys, std::vector<std::string>(2, "tooltipStyle"));
}

TEST(KRRangeNavigatorStylesTest, InsetsReportEvenWhenUnchangedAndValuesAreStoredFirst) {
  Observed<KRRangeNavigatorScaleStyle> scale;
  // The style's own current margin is passed back, so nothing changes, yet a report is expected.
  // This is the opposite of the table-driven setters above, where an equal value is silent.
  scale.style->setLabelMargin(scale.style->labelMargin());
  scale.style->setSelectedLabelMargin(scale.style->selectedLabelMargin());
  EXPECT_EQ(scale.recorder->keys, std::vector<std::string>(2, "newLabelStyle"));

  Observed<KRRangeNavigatorTooltipStyle> tooltip;
  tooltip.style->setMargin(tooltip.style->margin());
  EXPECT_EQ(tooltip.recorder->keys, std::vector<std::string>{"tooltipStyle"});

  // The observer reads the new width when it is told.
  scale.recorder->keys.clear();
  // The probe is installed only now, so the margin reports above left no readings. It captures
  // scale by reference and reads the width through the style itself.
  scale.recorder->probe = [&] { return scale.style->tickWidth(); };
  scale.style->setTickWidth(2.5f);
  EXPECT_EQ(scale.recorder->keys, std::vector<std::string>{"labelStyle"});
  // A setter that notified before storing would record the old width here. Exact comparison is
  // fine because 2.5 has an exact float form and widens to double unchanged.
  EXPECT_EQ(scale.recorder->readings, std::vector<double>{2.5});
}

TEST(KRRangeNavigatorStylesTest, NonFiniteSizesAndInsetsAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  Observed<KRRangeNavigatorThumbStyle> thumb;
  thumb.style->setWidth(nan);
  thumb.style->setHeight(inf);
  thumb.style->setLineWidth(nan);
  // NaN compares unequal to everything, so a test for a changed value would let it through; the
  // old 13 remains only if the setter checks for finite input.
  EXPECT_FLOAT_EQ(thumb.style->width(), 13);
  EXPECT_FLOAT_EQ(thumb.style->height(), 24);
  // This also covers setLineWidth, whose value is not read back.
  EXPECT_TRUE(thumb.recorder->keys.empty());

  Observed<KRRangeNavigatorScaleStyle> scale;
  // One NaN edge is enough to refuse the whole set of insets: the three finite zeros are not
  // stored either, and all four edges stay at 4.
  scale.style->setLabelMargin({nan, 0, 0, 0});
  scale.style->setGridLineWidth(-inf);
  EXPECT_EQ(scale.style->labelMargin(), EdgeInsets(4, 4, 4, 4));
  EXPECT_TRUE(scale.recorder->keys.empty());
}

TEST(KRRangeNavigatorStylesTest, CopiesHaveDefaultsAndNoObserver) {
  Observed<KRRangeNavigatorScaleStyle> scale;
  // Both properties are moved off their defaults first, so a copy that carried the values over
  // would fail the checks below.
  scale.style->setShowGridLines(false);
  scale.style->setPosition(0);
  // The cast yields null if copy() returned some other class, and the ASSERT then stops the test
  // before the copy is dereferenced.
  auto copy = std::dynamic_pointer_cast<KRRangeNavigatorScaleStyle>(scale.style->copy());
  ASSERT_TRUE(copy);
  EXPECT_TRUE(copy->showGridLines());
  EXPECT_EQ(copy->position(), KRRangeNavigatorScalePositionOutside);
  // The source style does have an observer, so this shows that changes to a copy are not reported
  // to the original's observer.
  EXPECT_EQ(copy->observer(), nullptr);

  Observed<KRRangeNavigatorThumbStyle> thumb;
  thumb.style->setShape(4);
  auto thumbCopy = std::dynamic_pointer_cast<KRRangeNavigatorThumbStyle>(thumb.style->copy());
  ASSERT_TRUE(thumbCopy);
  EXPECT_EQ(thumbCopy->shape(), KRRangeNavigatorThumbShapeGrip);

  KRRangeNavigatorTooltipStyle tooltip;
  auto tooltipCopy = std::dynamic_pointer_cast<KRRangeNavigatorTooltipStyle>(tooltip.copy());
  ASSERT_TRUE(tooltipCopy);
  // A fresh formatter of its own, not the copied style's.
  EXPECT_NE(tooltipCopy->labelFormatter(), tooltip.labelFormatter());
  EXPECT_TRUE(tooltipCopy->hasDefaultLabelFormatter());
}

}  // namespace
}  // namespace kr
