// The rows the tables bind differently from the engine, the decided faults and the key-value
// keys of the series family.
#if __has_include("binding/generated/SeriesProxies.h") &&                           \
                  __has_include("binding/generated/SegmentsProxies.h") &&           \
                                __has_include("binding/generated/AxesProxies.h") && \
                                              __has_include("binding/generated/SettingsProxies.h")

#include <gtest/gtest.h>

#include <any>
#include <memory>

#include "binding/NativeMessaging.h"
#include "binding/generated/AxesProxies.h"
#include "binding/generated/ChartProxies.h"
#include "binding/generated/SegmentsProxies.h"
#include "binding/generated/SeriesProxies.h"
#include "binding/generated/SettingsProxies.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/core/KRChartDataMarker.h"
#include "engine/series/KRLineSeries.h"
#include "engine/series/KRStepLineSegment.h"
#include "engine/series/KRStepLineSeries.h"

namespace iOS = Kestrune::KrChart::iOS;

namespace {

// Builds the proxy but holds it as the root type, so both casts below are decided at run time by
// the proxy's own class. The proxy is an XY data series but no line series, while the engine
// object behind it still is a kr::KRLineSeries.
TEST(IrregularRows, AStepLineSeriesIsNoLineSeriesThroughTheBinding) {
  std::shared_ptr<iOS::NSObject> series = std::make_shared<iOS::KRStepLineSeries>();
  EXPECT_EQ(std::dynamic_pointer_cast<iOS::KRLineSeries>(series), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<iOS::KRXyDataSeries>(series), nullptr);
  auto stepLine = std::static_pointer_cast<iOS::KRStepLineSeries>(series);
  stepLine->SetLineWidth(4);
  // Reads the width through the engine's line series class: the 4 set on the proxy has to land
  // there even though the proxy cannot be cast to the matching proxy type.
  EXPECT_EQ(iOS::detail::NativeOf<kr::KRLineSeries>(*stepLine)->lineWidth(), 4);
}

TEST(IrregularRows, AnObjectOfAnUnboundClassWrapsAsItsNearestBoundAncestor) {
  auto segment = std::make_shared<kr::KRStepLineSegment>();
  auto proxy = iOS::detail::WrapDeepest(segment);
  EXPECT_NE(std::dynamic_pointer_cast<iOS::KRLineSegment>(proxy), nullptr);
  // Pointers are compared by address, so a second, equivalent proxy would fail here.
  EXPECT_EQ(iOS::detail::WrapDeepest(segment), proxy);  // and then it is the live proxy
}

// Each property gets a number before it gets nil; otherwise the nil checks could pass on a value
// that was never set. The interval is checked in the engine object, the minimum through the proxy.
TEST(IrregularRows, NilableAxisValuesReturnTheAxisToAutomatic) {
  auto axis = std::make_shared<iOS::KRNumericalAxis>();
  axis->SetInterval(plat::ns::Value::number(5));
  EXPECT_EQ(axis->Interval(), plat::ns::Value::number(5));
  axis->SetInterval(plat::ns::Value());
  EXPECT_TRUE(iOS::detail::NativeOf<kr::KRNumericalAxis>(*axis)->interval().isNil());
  axis->SetMinimum(plat::ns::Value::number(1));
  axis->SetMinimum(plat::ns::Value());
  EXPECT_TRUE(axis->Minimum().isNil());
}

TEST(IrregularRows, SeriesKeys) {
  auto series = std::make_shared<iOS::KRLineSeries>();
  series->SetValueForKey(std::any(true), "isCustomView");
  EXPECT_TRUE(iOS::detail::NativeOf<kr::KRLineSeries>(*series)->isCustomView());
  EXPECT_TRUE(std::any_cast<bool>(series->ValueForKey("isCustomView")));
  // std::any keeps the exact type: std::any(1) holds an int, not a bool, and the setter refuses it
  // instead of converting 1 to true.
  EXPECT_THROW(series->SetValueForKey(std::any(1), "isCustomView"), xf::ArgumentException);
  // any_cast throws on any other stored type, so this pins the type under the key; a null layer
  // would pass as well.
  EXPECT_NO_THROW(std::any_cast<std::shared_ptr<plat::ca::Layer>>(
      series->ValueForKey("markerRenderingSurface")));
  EXPECT_NO_THROW(
      std::any_cast<std::shared_ptr<plat::ui::View>>(series->ValueForKey("markerRenderingView")));
  EXPECT_THROW(series->ValueForKey("segments"), iOS::UndefinedKeyException);

  // The data marker's series is held by the engine as its marker owner: it reads as the series.
  auto marker = series->DataMarker();
  ASSERT_TRUE(marker);
  // The value is boxed as the base KRSeries pointer, and a cast to KRLineSeries would throw. The
  // comparison then shows it is the very proxy created above.
  EXPECT_EQ(std::any_cast<std::shared_ptr<iOS::KRSeries>>(marker->ValueForKey("series")), series);
}

TEST(IrregularRows, TheChartListsItsSeriesAndAxesByKey) {
  auto chart = std::make_shared<iOS::KRChart>();
  auto series =
      std::any_cast<std::vector<std::shared_ptr<iOS::KRSeries>>>(chart->ValueForKey("series"));
  // A chart without series answers an empty vector of the right type, not an empty std::any, on
  // which the cast would throw.
  EXPECT_TRUE(series.empty());
  EXPECT_NO_THROW(
      std::any_cast<std::vector<std::shared_ptr<iOS::KRAxis>>>(chart->ValueForKey("axes")));
}

}  // namespace

#endif
