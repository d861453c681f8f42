/*
 * Checks the colour model through its public calls: a palette value picks a colour list, and an
 * index picks a colour from that list, wrapping round at its length. The built-in lists come from
 * the model itself, while the custom list is supplied by the caller and counts once the Custom
 * palette is chosen. Lists and colours are compared as references, so several checks are about
 * identity and not just equal components. The last tests attach a recorder to see which changes
 * are reported and what a copy leaves behind.
 */
#include "engine/core/KRChartColorModel.h"

#include <gtest/gtest.h>

#include "tests/engine/core/KeyRecorder.h"

namespace kr {
namespace {

using plat::cg::Color;
using plat::cg::ColorRef;
using testing::observe;
using Keys = std::vector<std::string>;

// The fatal check guards the dereferences below, but it returns from this helper alone; the
// calling test goes on.
void expectRgb(const ColorRef& c, double r, double g, double b) {
  ASSERT_TRUE(c);
  EXPECT_DOUBLE_EQ(c->red(), r);
  EXPECT_DOUBLE_EQ(c->green(), g);
  EXPECT_DOUBLE_EQ(c->blue(), b);
  EXPECT_EQ(c->alpha(), 1);
}

// Each call allocates a new list, which is what lets a test hand over two lists with equal colours
// and different identity.
KRColorListRef threeColors() {
  return std::make_shared<const KRColorList>(
      KRColorList{Color::redColor(), Color::greenColor(), Color::blueColor()});
}

TEST(KRChartColorModelTest, MetroByDefaultCyclingByIndex) {
  KRChartColorModel model;
  EXPECT_EQ(model.palette(), KRChartColorPalette::Metro);
  EXPECT_FALSE(model.customColors());
  expectRgb(model.colorForIndex(0), 1.0, 0.745, 0.024);
  EXPECT_EQ(model.colorForIndex(10), model.colorForIndex(0));
  // Ten colours per list: 13 wraps to 3, while 9 is the last one before the wrap.
  expectRgb(model.colorForIndex(13), 0.565, 0.659, 0.306);
  expectRgb(model.colorForIndex(9), 0.176, 0.608, 0.71);
  // The remainder is taken in single precision: 2^24 + 3 reads as 2^24 + 4.
  EXPECT_EQ(model.colorForIndex((1LL << 24) - 1), model.colorForIndex(5));
  // An exact remainder of 16777219 by 10 would be 9. As a float the number lies halfway between
  // 16777218 and 16777220 and rounds to the latter, so the remainder is 0.
  EXPECT_EQ(model.colorForIndex((1LL << 24) + 3), model.colorForIndex(0));
  EXPECT_TRUE(model.colorForIndex(std::numeric_limits<std::int64_t>::max()));
  // Negative indexes have no colour.
  EXPECT_FALSE(model.colorForIndex(-1));
}

TEST(KRChartColorModelTest, BuiltInTables) {
  KRChartColorModel model(KRChartColorPalette::Pineapple);
  expectRgb(model.colorForIndex(0), 194 / 255.0, 223 / 255.0, 219 / 255.0);
  expectRgb(model.colorForIndex(19), 110 / 255.0, 74 / 255.0, 66 / 255.0);
  model.setPalette(KRChartColorPalette::TomatoSpectrum);
  expectRgb(model.colorForIndex(5), 253 / 255.0, 169 / 255.0, 78 / 255.0);
  EXPECT_EQ(model.colors(), model.tomatoSpectrumColors());
  for (const auto* table :
       {&model.metroColors(), &model.pineappleColors(), &model.tomatoSpectrumColors()}) {
    ASSERT_TRUE(*table);
    EXPECT_EQ((*table)->size(), 10u);
  }
  // Built once, then the same list and the same colour objects.
  const KRColorListRef metro = model.metroColors();
  EXPECT_EQ(model.metroColors(), metro);
  model.setPalette(KRChartColorPalette::Metro);
  EXPECT_EQ(model.colors(), metro);
  EXPECT_EQ(model.colorForIndex(1), metro->at(1));
}

TEST(KRChartColorModelTest, PalettesWithoutColours) {
  struct Case {
    const char* name;
    KRChartColorPalette palette;
    KRColorListRef custom;
  };
  // None and the value 7 carry a usable custom list, so a missing colour shows that the list is
  // not used as a fallback.
  const Case cases[] = {
      {"none", KRChartColorPalette::None, threeColors()},
      {"custom without colours", KRChartColorPalette::Custom, nullptr},
      {"custom with an empty list", KRChartColorPalette::Custom,
       std::make_shared<const KRColorList>()},
      {"out of range", static_cast<KRChartColorPalette>(7), threeColors()},
      {"negative", static_cast<KRChartColorPalette>(-1), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KRChartColorModel model(c.palette);
    model.setCustomColors(c.custom);
    EXPECT_EQ(model.palette(), c.palette);  // stored unchecked
    EXPECT_FALSE(model.colorForIndex(0));
    EXPECT_FALSE(model.colorForIndex(4));
  }
}

TEST(KRChartColorModelTest, CustomColoursOnlyWithTheCustomPalette) {
  KRChartColorModel model;
  const KRColorListRef custom = threeColors();
  model.setCustomColors(custom);
  expectRgb(model.colorForIndex(0), 1.0, 0.745, 0.024);  // still metro
  model.setPalette(KRChartColorPalette::Custom);
  EXPECT_EQ(model.colors(), custom);
  // Custom lists wrap at their own length: 4 modulo 3 is 1, the second colour.
  EXPECT_EQ(model.colorForIndex(4), Color::greenColor());
  EXPECT_EQ(model.colorForIndex(2), Color::blueColor());
}

TEST(KRChartColorModelTest, ReportsBareKeys) {
  KRChartColorModel model;
  auto recorder = observe(model);
  const KRColorListRef custom = threeColors();
  model.setPalette(KRChartColorPalette::Metro);  // unchanged
  model.setPalette(KRChartColorPalette::Pineapple);
  model.setCustomColors(custom);
  model.setCustomColors(custom);         // the same list
  model.setCustomColors(threeColors());  // an equal but distinct list
  EXPECT_EQ(recorder->takeKeys(), (Keys{"palette", "customColors", "customColors"}));
}

TEST(KRChartColorModelTest, CopyIsADefaultMetroModel) {
  KRChartColorModel model(KRChartColorPalette::None);
  auto recorder = observe(model);
  // Palette and colours both differ from the defaults here, so a copy that carried either over
  // would fail below.
  model.setCustomColors(threeColors());
  auto copy = std::dynamic_pointer_cast<KRChartColorModel>(model.copy());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->palette(), KRChartColorPalette::Metro);
  EXPECT_FALSE(copy->customColors());
  EXPECT_FALSE(copy->observer());
}

}  // namespace
}  // namespace kr
