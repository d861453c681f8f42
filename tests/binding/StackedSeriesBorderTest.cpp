// The border of a stacked series lives in a different engine class for each kind the proxy
// wraps: the area kinds keep it in the area series, the column and bar kinds in the column base.
// Each kind gets a red 1.5 pt border through the proxy, read back from the engine object's own
// getters and through the proxy.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "binding/NativeMessaging.h"
#include "binding/UIColor.h"
#include "binding/generated/SeriesProxies.h"
#include "engine/series/KRAreaSeries.h"
#include "engine/series/KRColumnSeriesBase.h"
#include "platform/graphics/Color.h"

namespace iOS = Kestrune::KrChart::iOS;

namespace {

struct Kind {
  std::string name;
  std::function<std::shared_ptr<iOS::KRStackingSeries>()> make;
  bool columnBase;  // else the area series holds the border
};

template <class P>
Kind KindOf(std::string name, bool columnBase) {
  return {std::move(name), [] { return std::make_shared<P>(); }, columnBase};
}

TEST(StackedSeriesBorder, EveryStackedKindTakesItsBorderAndAnswersIt) {
  const Kind kinds[] = {
      KindOf<iOS::KRStackingColumn100Series>("stacked column 100 %", true),
      KindOf<iOS::KRStackingColumnSeries>("stacked column", true),
      KindOf<iOS::KRStackingBarSeries>("stacked bar", true),
      KindOf<iOS::KRStackingBar100Series>("stacked bar 100 %", true),
      KindOf<iOS::KRStackingAreaSeries>("stacked area", false),
      KindOf<iOS::KRStackingArea100Series>("stacked area 100 %", false),
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    auto series = kind.make();
    const auto red = iOS::UIColor::FromRGBA(1, 0, 0, 1);
    series->SetBorderColor(red);
    series->SetBorderWidth(1.5);

    plat::cg::ColorRef engineColor;
    double engineWidth = 0;
    if (kind.columnBase) {
      auto* engine = iOS::detail::NativeOf<kr::KRColumnSeriesBase>(*series);
      ASSERT_NE(engine, nullptr);
      engineColor = engine->borderColor();
      engineWidth = engine->borderWidth();
    } else {
      auto* engine = iOS::detail::NativeOf<kr::KRAreaSeries>(*series);
      ASSERT_NE(engine, nullptr);
      engineColor = engine->borderColor();
      engineWidth = engine->borderWidth();
    }
    ASSERT_TRUE(engineColor);
    EXPECT_EQ(engineColor->red(), 1);
    EXPECT_EQ(engineColor->green(), 0);
    EXPECT_EQ(engineColor->blue(), 0);
    EXPECT_EQ(engineWidth, 1.5);

    const auto answered = series->BorderColor();
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->Handle(), red->Handle());
    EXPECT_EQ(series->BorderWidth(), 1.5);
  }
}

}  // namespace
