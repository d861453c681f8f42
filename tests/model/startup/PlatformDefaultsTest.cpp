#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/chart/ChartDataMarker.h"
#include "model/chart/ChartLabelStyle.h"
#include "model/chart/ChartLegend.h"
#include "model/chart/ChartLineStyle.h"
#include "model/chart/ChartTitle.h"
#include "model/chart/RangeNavigatorStyle.h"
#include "model/series/AccumulationSeries.h"
#include "model/series/CartesianSeries.h"
#include "model/series/ChartTrackballBehavior.h"
#include "model/series/MultiValueSeries.h"

namespace kr_test {
// The platform and idiom the program set before the model started (StartAsPlatform.cpp).
int StartPlatform();
int StartIdiom();
}  // namespace kr_test

namespace {

using namespace Kestrune::KrChart::XForms;

// This program started the model as one platform (and idiom) before any class registered its
// properties; each registered default that differs by platform must be that platform's value.
// Columns: iOS / Android / the rest, as the three-value choice reads them.
TEST(PlatformDefaultsTest, RegisteredDefaultsAreThoseOfThePlatformTheModelStartedOn) {
  const int platform = PlatformId();
  const int idiom = DeviceIdiom();
  ASSERT_EQ(platform, kr_test::StartPlatform());
  ASSERT_EQ(idiom, kr_test::StartIdiom());
  const int column = platform == xf::Device::iOS ? 0 : platform == xf::Device::Android ? 1 : 2;

  struct Row {
    const char* name;
    double value;
    double byPlatform[3];
  };
  const Row rows[] = {
      {"ScatterWidth", std::make_shared<ScatterSeries>()->ScatterWidth(), {8, 4, 20}},
      {"ScatterHeight", std::make_shared<ScatterSeries>()->ScatterHeight(), {8, 4, 20}},
      {"MinimumRadius", std::make_shared<BubbleSeries>()->MinimumRadius(), {10, 20, 10}},
      {"MaximumRadius", std::make_shared<BubbleSeries>()->MaximumRadius(), {30, 40, 30}},
      {"ExplodeRadius", std::make_shared<PieSeries>()->ExplodeRadius(), {10, 10, 20}},
      {"ExplodeOffset", std::make_shared<PyramidSeries>()->ExplodeOffset(), {40, 26, 40}},
      {"MinimumWidth", std::make_shared<FunnelSeries>()->MinimumWidth(), {40, 30, 40}},
      {"MarkerWidth", std::make_shared<ChartDataMarker>()->MarkerWidth(), {7, 7, 20}},
      {"MarkerHeight", std::make_shared<ChartDataMarker>()->MarkerHeight(), {7, 7, 20}},
      {"IconWidth", std::make_shared<ChartLegend>()->IconWidth(), {10, 10, 15}},
      {"IconHeight", std::make_shared<ChartLegend>()->IconHeight(), {10, 10, 15}},
      {"LabelPadding", std::make_shared<DataMarkerLabelStyle>()->LabelPadding(), {3, 3.5, 3}},
      {"TrackballMarker.Width", std::make_shared<ChartTrackballMarkerStyle>()->Width(), {5, 4, 5}},
      {"TrackballMarker.Height",
       std::make_shared<ChartTrackballMarkerStyle>()->Height(),
       {5, 4, 5}},
      {"Tooltip.BorderWidth",
       std::make_shared<ChartTooltipBehavior>()->BorderWidth(),
       {0.3, 0.3, 1}},
      {"Thumb.LineWidth", std::make_shared<RangeNavigatorThumbStyle>()->LineWidth(), {2, 0.7, 2}},
  };
  for (const Row& row : rows)
    EXPECT_FLOAT_EQ(row.value, row.byPlatform[column]) << row.name << " on " << platform;

  const xf::Thickness titleMargins[] = {xf::Thickness(10, 0, 10, 5), xf::Thickness(0, 0, 0, 10),
                                        xf::Thickness(2)};
  EXPECT_EQ(std::make_shared<ChartTitle>()->Margin(), titleMargins[column]);
  const double axisTitleMargins[] = {2, 7, 2};
  EXPECT_EQ(std::make_shared<ChartAxisTitle>()->Margin(), xf::Thickness(axisTitleMargins[column]));

  // The thumb's size takes the five-value choice: Windows Phone has its own, Windows on a tablet
  // its own, and Windows on a phone shares the rest's.
  int five = column;
  if (platform == xf::Device::WinPhone) five = 2;
  if (platform != xf::Device::iOS && platform != xf::Device::Android &&
      platform != xf::Device::WinPhone)
    five = platform == xf::Device::Windows && idiom == xf::Device::TabletIdiom ? 3 : 4;
  const float thumbWidths[] = {30, 16, 30, 22, 22};
  const float thumbHeights[] = {50, 33, 30, 35, 35};
  auto thumb = std::make_shared<RangeNavigatorThumbStyle>();
  EXPECT_EQ(thumb->Width(), thumbWidths[five]) << platform << "/" << idiom;
  EXPECT_EQ(thumb->Height(), thumbHeights[five]) << platform << "/" << idiom;
}

}  // namespace
