/*
 * Checks how rows registered for a pair of model and engine classes are picked. PropertyRows gets
 * callbacks that log a label, so the log tells which row took each call; KindRows gets factories
 * and is judged by the class of the object they make. The chart and behavior entry points are
 * called with null arguments, where they must neither throw nor create anything.
 */
#include <gtest/gtest.h>

#include "binding/generated/AxesProxies.h"
#include "model/chart/RangeAxisBase.h"
#include "model/control/KrChart.h"
#include "renderer/mapping/Mapping.h"

namespace Kestrune::KrChart::XForms::iOS {
namespace {

TEST(PropertyRows, TheMostDerivedRowRunsAndUnknownNamesChangeNothing) {
  PropertyRows<ChartAxis> rows;
  std::vector<std::string> ran;
  // Registered base first: the derived row must still win.
  rows.Add<ChartAxis, proxy::KRAxis>(
      "IsInversed", [&](ChartContext&, ChartAxis&, proxy::KRAxis&) { ran.push_back("axis"); });
  rows.Add<RangeAxisBase, proxy::KRRangeAxisBase>(
      "IsInversed",
      [&](ChartContext&, RangeAxisBase&, proxy::KRRangeAxisBase&) { ran.push_back("range"); });
  rows.Add<NumericalAxis, proxy::KRNumericalAxis>(
      "IsInversed",
      [&](ChartContext&, NumericalAxis&, proxy::KRNumericalAxis&) { ran.push_back("numerical"); });
  auto chart = std::make_shared<KrChart>();
  auto ctx = std::make_shared<ChartContext>(chart);
  NumericalAxis numerical;
  DateTimeAxis date;
  CategoryAxis category;
  proxy::KRNumericalAxis nativeNumerical;
  proxy::KRDateTimeAxis nativeDate;
  EXPECT_TRUE(rows.Map(*ctx, "IsInversed", numerical, nativeNumerical));
  EXPECT_TRUE(rows.Map(*ctx, "IsInversed", date, nativeDate));
  // CategoryAxis fits neither the range row nor the numerical row, so the ChartAxis row is the one
  // left to log "axis".
  EXPECT_TRUE(rows.Map(*ctx, "IsInversed", category, nativeNumerical));
  // A numerical model axis on an engine axis of another kind: the base row that fits runs.
  EXPECT_TRUE(rows.Map(*ctx, "IsInversed", numerical, nativeDate));
  // A name without rows returns false and logs nothing, which is why the log below holds four
  // entries after five calls.
  EXPECT_FALSE(rows.Map(*ctx, "NoSuchName", numerical, nativeNumerical));
  EXPECT_EQ(ran, (std::vector<std::string>{"numerical", "range", "axis", "range"}));
}

TEST(PropertyRows, EntryPointsWithoutRowsDoNothing) {
  auto chart = std::make_shared<KrChart>();
  auto ctx = std::make_shared<ChartContext>(chart);
  auto native = std::make_shared<proxy::KRNumericalAxis>();
  chart->SetSideBySideSeriesPlacement(true);
  EXPECT_NO_THROW(MapChartProperty(*ctx, "SideBySideSeriesPlacement", *chart, nullptr));
  EXPECT_NO_THROW(MapChartProperty(*ctx, "NoSuchName", *chart, nullptr));
  EXPECT_EQ(CreateBehaviorHelper(*ctx, nullptr), nullptr);
}

TEST(KindRows, MostDerivedKindMakes) {
  KindRows<ChartAxis> kinds;
  kinds.Add<RangeAxisBase>(
      [](ChartContext&, RangeAxisBase&) { return std::make_shared<proxy::KRRangeAxisBase>(); });
  kinds.Add<DateTimeAxis>(
      [](ChartContext&, DateTimeAxis&) { return std::make_shared<proxy::KRDateTimeAxis>(); });
  auto chart = std::make_shared<KrChart>();
  auto ctx = std::make_shared<ChartContext>(chart);
  DateTimeAxis date;
  NumericalAxis numerical;
  CategoryAxis category;
  // DateTimeAxis also fits the RangeAxisBase row registered before it, so the cast succeeds only
  // if the later, more derived row made the object.
  EXPECT_TRUE(std::dynamic_pointer_cast<proxy::KRDateTimeAxis>(kinds.Make(*ctx, date)));
  auto made = kinds.Make(*ctx, numerical);
  // Testing made first keeps a null result from passing as "not a date axis".
  EXPECT_TRUE(made && !std::dynamic_pointer_cast<proxy::KRDateTimeAxis>(made));
  EXPECT_EQ(kinds.Make(*ctx, category), nullptr);
}

}  // namespace
}  // namespace Kestrune::KrChart::XForms::iOS
