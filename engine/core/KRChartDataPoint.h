#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace kr {

// One data point as a data source hands it over: an x value (a number, a date or
// a category string) and up to seven measures, each a Value.
//
// Once a member has been set it is never nil: a setter given nil stores the null
// object, which the series read as a missing value (a gap). A point made with the
// default constructor has nil members until they are set; every make... function
// sets all eight.
//
// A point reports no changes: a series draws from the values it copied out of its
// points at its last reload.
class KRChartDataPoint : public plat::ns::Object {
 public:
  using Value = plat::ns::Value;

  KRChartDataPoint() = default;

  static std::shared_ptr<KRChartDataPoint> makeWithXValueAndYValue(Value x, Value y);
  static std::shared_ptr<KRChartDataPoint> makeWithXValueYValueAndSize(Value x, Value y,
                                                                       Value size);
  static std::shared_ptr<KRChartDataPoint> makeWithXValueHighAndLow(Value x, Value high, Value low);
  static std::shared_ptr<KRChartDataPoint> makeWithXValueOpenHighLowAndClose(Value x, Value open,
                                                                             Value high, Value low,
                                                                             Value close);
  static std::shared_ptr<KRChartDataPoint> makeWithXValueOpenHighLowCloseAndVolume(
      Value x, Value open, Value high, Value low, Value close, Value volume);

  std::string className() const override { return "KRChartDataPoint"; }

  const Value& xValue() const { return xValue_; }
  const Value& yValue() const { return yValue_; }
  const Value& size() const { return size_; }
  const Value& open() const { return open_; }
  const Value& high() const { return high_; }
  const Value& low() const { return low_; }
  const Value& close() const { return close_; }
  const Value& volume() const { return volume_; }

  void setXValue(Value value) { xValue_ = orNull(std::move(value)); }
  void setYValue(Value value) { yValue_ = orNull(std::move(value)); }
  void setSize(Value value) { size_ = orNull(std::move(value)); }
  void setOpen(Value value) { open_ = orNull(std::move(value)); }
  void setHigh(Value value) { high_ = orNull(std::move(value)); }
  void setLow(Value value) { low_ = orNull(std::move(value)); }
  void setClose(Value value) { close_ = orNull(std::move(value)); }
  void setVolume(Value value) { volume_ = orNull(std::move(value)); }

 private:
  // Sets all eight members through the setters, so nil ones become the null object.
  static std::shared_ptr<KRChartDataPoint> makeWithAll(Value x, Value y, Value size, Value open,
                                                       Value high, Value low, Value close,
                                                       Value volume);
  static Value orNull(Value value) { return value.isNil() ? Value::null() : std::move(value); }

  Value xValue_;
  Value yValue_;
  Value size_;
  Value open_;
  Value high_;
  Value low_;
  Value close_;
  Value volume_;
};

}  // namespace kr
