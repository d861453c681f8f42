#include "engine/core/KRChartDataPoint.h"

namespace kr {

using plat::ns::Value;

std::shared_ptr<KRChartDataPoint> KRChartDataPoint::makeWithAll(Value x, Value y, Value size,
                                                                Value open, Value high, Value low,
                                                                Value close, Value volume) {
  auto point = std::make_shared<KRChartDataPoint>();
  point->setXValue(std::move(x));
  point->setYValue(std::move(y));
  point->setSize(std::move(size));
  point->setOpen(std::move(open));
  point->setHigh(std::move(high));
  point->setLow(std::move(low));
  point->setClose(std::move(close));
  point->setVolume(std::move(volume));
  return point;
}

std::shared_ptr<KRChartDataPoint> KRChartDataPoint::makeWithXValueAndYValue(Value x, Value y) {
  return makeWithAll(std::move(x), std::move(y), {}, {}, {}, {}, {}, {});
}

std::shared_ptr<KRChartDataPoint> KRChartDataPoint::makeWithXValueYValueAndSize(Value x, Value y,
                                                                                Value size) {
  return makeWithAll(std::move(x), std::move(y), std::move(size), {}, {}, {}, {}, {});
}

std::shared_ptr<KRChartDataPoint> KRChartDataPoint::makeWithXValueHighAndLow(Value x, Value high,
                                                                             Value low) {
  return makeWithAll(std::move(x), {}, {}, {}, std::move(high), std::move(low), {}, {});
}

std::shared_ptr<KRChartDataPoint> KRChartDataPoint::makeWithXValueOpenHighLowAndClose(
    Value x, Value open, Value high, Value low, Value close) {
  return makeWithAll(std::move(x), {}, {}, std::move(open), std::move(high), std::move(low),
                     std::move(close), {});
}

std::shared_ptr<KRChartDataPoint> KRChartDataPoint::makeWithXValueOpenHighLowCloseAndVolume(
    Value x, Value open, Value high, Value low, Value close, Value volume) {
  return makeWithAll(std::move(x), {}, {}, std::move(open), std::move(high), std::move(low),
                     std::move(close), std::move(volume));
}

}  // namespace kr
