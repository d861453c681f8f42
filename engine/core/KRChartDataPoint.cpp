#include "engine/core/KRChartDataPoint.h"

namespace kr {

using plat::ns::Value;

std::shared_ptr<KRChartDataPoint> KRChartDataPoint::makeWithAll(Value x, Value y, Value size,
                                                                Value open, Value high, Value low,
                                                                Value close, Value volume) {
  auto point = std::make_shared<KRChartDataPoint>();
  point->setXValue(std::move(x));
  point->setYValue(std::move(y));
  point->unsetMeasuresAreNull_ = true;
  // Only a point with a further measure gets the block.
  if (!size.isNil() || !open.isNil() || !high.isNil() || !low.isNil() || !close.isNil() ||
      !volume.isNil()) {
    point->setSize(std::move(size));
    point->setOpen(std::move(open));
    point->setHigh(std::move(high));
    point->setLow(std::move(low));
    point->setClose(std::move(close));
    point->setVolume(std::move(volume));
  }
  return point;
}

KRChartDataPoint::KRChartDataPoint(const KRChartDataPoint& other)
    : plat::ns::Object(other),
      xValue_(other.xValue_),
      yValue_(other.yValue_),
      measures_(other.measures_ ? std::make_unique<Measures>(*other.measures_) : nullptr),
      unsetMeasuresAreNull_(other.unsetMeasuresAreNull_) {}

KRChartDataPoint& KRChartDataPoint::operator=(const KRChartDataPoint& other) {
  if (this == &other) return *this;
  xValue_ = other.xValue_;
  yValue_ = other.yValue_;
  measures_ = other.measures_ ? std::make_unique<Measures>(*other.measures_) : nullptr;
  unsetMeasuresAreNull_ = other.unsetMeasuresAreNull_;
  return *this;
}

KRChartDataPoint::~KRChartDataPoint() = default;

const Value& KRChartDataPoint::unsetMeasure() const {
  static const Value nil;
  static const Value null = Value::null();
  return unsetMeasuresAreNull_ ? null : nil;
}

KRChartDataPoint::Measures& KRChartDataPoint::measures() {
  if (!measures_) {
    measures_ = std::make_unique<Measures>();
    if (unsetMeasuresAreNull_) {
      for (Value* v : {&measures_->size, &measures_->open, &measures_->high, &measures_->low,
                       &measures_->close, &measures_->volume}) {
        *v = Value::null();
      }
    }
  }
  return *measures_;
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
