#pragma once

#include <bit>
#include <cstdint>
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
//
// Most points carry only x and y, and those as numbers or dates: such a point keeps them in
// place as their kind and eight bytes and answers them as values made afresh. A string or an
// object, and the six further measures, live in a block of their own made when first needed,
// so a plain point costs a fraction of the memory (a million points are made and touched at
// every load).
class KRChartDataPoint : public plat::ns::Object {
 public:
  using Value = plat::ns::Value;

  KRChartDataPoint() = default;
  KRChartDataPoint(const KRChartDataPoint& other);
  KRChartDataPoint& operator=(const KRChartDataPoint& other);
  ~KRChartDataPoint() override;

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

  Value xValue() const { return unpack(xBits_, xTag_, &Measures::x); }
  Value yValue() const { return unpack(yBits_, yTag_, &Measures::y); }
  const Value& size() const { return measures_ ? measures_->size : unsetMeasure(); }
  const Value& open() const { return measures_ ? measures_->open : unsetMeasure(); }
  const Value& high() const { return measures_ ? measures_->high : unsetMeasure(); }
  const Value& low() const { return measures_ ? measures_->low : unsetMeasure(); }
  const Value& close() const { return measures_ ? measures_->close : unsetMeasure(); }
  const Value& volume() const { return measures_ ? measures_->volume : unsetMeasure(); }

  // The kinds of x and y, and the double a number or a date reads as (doubleValue; 0 for any
  // other kind): a series loading a million points reads them without making a Value for each.
  Value::Kind xKind() const { return xTag_.kind; }
  Value::Kind yKind() const { return yTag_.kind; }
  double xDouble() const { return plainDouble(xBits_, xTag_); }
  double yDouble() const { return plainDouble(yBits_, yTag_); }

  void setXValue(Value value) { pack(xBits_, xTag_, &Measures::x, orNull(std::move(value))); }
  void setYValue(Value value) { pack(yBits_, yTag_, &Measures::y, orNull(std::move(value))); }
  void setSize(Value value) { measures().size = orNull(std::move(value)); }
  void setOpen(Value value) { measures().open = orNull(std::move(value)); }
  void setHigh(Value value) { measures().high = orNull(std::move(value)); }
  void setLow(Value value) { measures().low = orNull(std::move(value)); }
  void setClose(Value value) { measures().close = orNull(std::move(value)); }
  void setVolume(Value value) { measures().volume = orNull(std::move(value)); }

 private:
  // Sets all eight members through the setters, so nil ones become the null object.
  static std::shared_ptr<KRChartDataPoint> makeWithAll(Value x, Value y, Value size, Value open,
                                                       Value high, Value low, Value close,
                                                       Value volume);
  static Value orNull(Value value) { return value.isNil() ? Value::null() : std::move(value); }

  struct Measures {
    // x and y when they are a string or an object.
    Value x;
    Value y;
    Value size;
    Value open;
    Value high;
    Value low;
    Value close;
    Value volume;
  };
  // What a measure without a block reads: nil, or the null object once the point has been
  // set up by a make... function.
  const Value& unsetMeasure() const;
  // The block, made on first use with every measure reading as it did without it.
  Measures& measures();

  // x or y: a value without a string or an object is kept as its kind and eight bytes; a
  // string or an object lives in the block, its kind saying so.
  struct Tag {
    Value::Kind kind = Value::Kind::Nil;
    bool integer = false;
  };
  Value unpack(std::uint64_t bits, Tag tag, const Value Measures::*held) const;
  static double plainDouble(std::uint64_t bits, Tag tag) {
    if (tag.kind == Value::Kind::Number) {
      return tag.integer ? static_cast<double>(std::bit_cast<long long>(bits))
                         : std::bit_cast<double>(bits);
    }
    return tag.kind == Value::Kind::Date ? std::bit_cast<double>(bits) : 0;
  }
  void pack(std::uint64_t& bits, Tag& tag, Value Measures::*held, Value value);

  std::uint64_t xBits_ = 0;
  std::uint64_t yBits_ = 0;
  std::unique_ptr<Measures> measures_;
  Tag xTag_;
  Tag yTag_;
  // The measures not in a block read as the null object (not nil).
  bool unsetMeasuresAreNull_ = false;
};

}  // namespace kr
