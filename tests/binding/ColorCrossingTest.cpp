// Colours crossing the binding: the engine colour a proxy colour makes, and what a colour getter
// answers where the engine holds no colour.
#if __has_include("binding/generated/SeriesProxies.h")

#include <gtest/gtest.h>

#include <memory>

#include "binding/NativeMessaging.h"
#include "binding/UIColor.h"
#include "binding/generated/ChartProxies.h"
#include "binding/generated/SeriesProxies.h"
#include "engine/behaviors/KRChartTooltip.h"
#include "engine/series/KRSeries.h"
#include "platform/graphics/Color.h"

namespace iOS = Kestrune::KrChart::iOS;

namespace {

// catches: grey and alpha swapped when a grey colour is made.
TEST(ColorCrossing, AGreyColourHoldsItsWhiteAndAlphaInTheEngine) {
  auto grey = iOS::UIColor::FromWhite(0.25, 0.75);
  ASSERT_TRUE(grey && grey->Handle());
  EXPECT_EQ(grey->Handle()->space(), plat::cg::ColorSpaceKind::Gray);
  EXPECT_DOUBLE_EQ(grey->Handle()->white(), 0.25);
  EXPECT_DOUBLE_EQ(grey->Handle()->alpha(), 0.75);

  // The engine object it is handed to holds those components.
  auto tooltip = std::make_shared<iOS::KRChartTooltip>();
  tooltip->SetColor(grey);
  const auto& engine = iOS::detail::NativeOf<kr::KRChartTooltip>(*tooltip)->color();
  ASSERT_TRUE(engine);
  EXPECT_EQ(engine->componentCount(), 2);
  EXPECT_DOUBLE_EQ(engine->components()[0], 0.25);
  EXPECT_DOUBLE_EQ(engine->components()[1], 0.75);

  // Without an alpha the grey is opaque.
  auto opaque = iOS::UIColor::FromWhite(0.25);
  EXPECT_DOUBLE_EQ(opaque->Handle()->white(), 0.25);
  EXPECT_DOUBLE_EQ(opaque->Handle()->alpha(), 1.0);
}

// catches: a colour getter answering an empty colour proxy where the engine has no colour.
TEST(ColorCrossing, AColourGetterAnswersNullWhereTheEngineHasNoColour) {
  auto series = std::make_shared<iOS::KRLineSeries>();
  ASSERT_EQ(iOS::detail::NativeOf<kr::KRSeries>(*series)->color(), nullptr);
  EXPECT_EQ(series->Color(), nullptr);

  // Once the engine has one, the getter answers a proxy of that very colour.
  series->SetColor(iOS::UIColor::FromRGBA(1, 0, 0));
  auto color = series->Color();
  ASSERT_NE(color, nullptr);
  EXPECT_EQ(color->Handle(), iOS::detail::NativeOf<kr::KRSeries>(*series)->color());
}

}  // namespace

#endif
