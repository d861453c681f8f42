// A host reaches the engine object behind a proxy as the platform object it is: a chart as the
// view it installs, a point array as the array the engine reads, a layer, a plain object.
#include <gtest/gtest.h>

#include <memory>

#include "binding/generated/AxesProxies.h"
#include "binding/generated/ChartProxies.h"
#include "binding/generated/SettingsProxies.h"
#include "platform/animation/Layer.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Value.h"
#include "platform/ui/View.h"

namespace iOS = Kestrune::KrChart::iOS;

namespace {

template <class T>
const void* IdentityOf(const std::shared_ptr<T>& object) {
  return dynamic_cast<const void*>(object.get());
}

TEST(NativeAccess, EachRootAnswersItsEngineObjectSharingItsOwnership) {
  auto chart = std::make_shared<iOS::KRChart>();
  auto view = chart->NativeView();
  ASSERT_TRUE(view);
  EXPECT_EQ(IdentityOf(view), chart->Handle());

  auto legend = chart->Legend();
  auto plain = legend->NativeObject();
  ASSERT_TRUE(plain);
  EXPECT_EQ(IdentityOf(plain), legend->Handle());

  auto layer = std::make_shared<iOS::KRChartStripLinesLayer>();
  ASSERT_TRUE(layer->NativeLayer());
  EXPECT_EQ(IdentityOf(layer->NativeLayer()), layer->Handle());

  auto points = std::make_shared<iOS::KRChartMutableArray>();
  points->AddXValueAndYValue(plat::ns::Value::number(1), 2);
  auto array = points->NativeArray();
  ASSERT_TRUE(array);
  EXPECT_EQ(array->count(), 1u);
  EXPECT_EQ(IdentityOf(array), points->Handle());

  // What was taken keeps the engine object; the disposed proxy answers nothing.
  chart->Dispose();
  points->Dispose();
  EXPECT_EQ(chart->NativeView(), nullptr);
  EXPECT_EQ(points->NativeArray(), nullptr);
  EXPECT_EQ(points->NativeObject(), nullptr);
  EXPECT_EQ(view.use_count(), 1);
  EXPECT_EQ(array->count(), 1u);
}

}  // namespace
