// A 64-bit index crosses into the engine whole, sign included: the engine objects below record
// the index each point operation is sent with instead of acting on it.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "binding/NativeMessaging.h"
#include "binding/generated/IndicatorsProxies.h"
#include "binding/generated/SeriesProxies.h"
#include "engine/indicators/KRMovingAverageIndicators.h"
#include "engine/series/KRLineSeries.h"

namespace iOS = Kestrune::KrChart::iOS;

namespace {

const std::vector<std::int64_t> kIndexes = {
    (std::int64_t{1} << 32) + 1,  // cut to 32 bits: 1, an index a small series has
    std::int64_t{1} << 32,        // cut to 32 bits: 0
    -1,
    -(std::int64_t{1} << 32) - 2,
    std::numeric_limits<std::int64_t>::max(),
};

template <class Engine>
class Recording : public Engine {
 public:
  std::vector<std::int64_t> inserted;
  std::vector<std::int64_t> removed;

  bool insertDataPointAtIndex(std::int64_t index) override {
    inserted.push_back(index);
    return false;
  }
  bool removeDataPointAtIndex(std::int64_t index) override {
    removed.push_back(index);
    return false;
  }
};

template <class Proxy, class Engine>
void ExpectIndexesArriveWhole() {
  auto engine = std::make_shared<Recording<Engine>>();
  auto proxy = std::dynamic_pointer_cast<Proxy>(iOS::detail::WrapDeepest(engine));
  ASSERT_TRUE(proxy);
  for (std::int64_t index : kIndexes) {
    proxy->InsertDataPointAtIndex(index);
    proxy->RemoveDataPointAtIndex(index);
  }
  EXPECT_EQ(engine->inserted, kIndexes);
  EXPECT_EQ(engine->removed, kIndexes);
}

TEST(IntegerArguments, PointIndexesReachTheEngineWhole) {
  {
    SCOPED_TRACE("series");
    ExpectIndexesArriveWhole<iOS::KRSeries, kr::KRLineSeries>();
  }
  {
    SCOPED_TRACE("indicator");
    ExpectIndexesArriveWhole<iOS::KRTechnicalIndicator, kr::KRSMAIndicator>();
  }
}

}  // namespace
