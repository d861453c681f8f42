/*
 * Builds chart data points and keeps them small. The public make functions all end in makeWithAll,
 * which fills the point through its ordinary setters. For x and y these call pack, which splits a
 * value into a kind tag and eight raw bits that unpack joins again; strings and objects go to the
 * heap block that measures() creates on demand. A String or Object tag means that the block
 * exists, so tag, bits and block must change together.
 */
#include "engine/core/KRChartDataPoint.h"

#include <bit>

namespace kr {

using plat::ns::Value;

std::shared_ptr<KRChartDataPoint> KRChartDataPoint::makeWithAll(Value x, Value y, Value size,
                                                                Value open, Value high, Value low,
                                                                Value close, Value volume) {
  auto point = std::make_shared<KRChartDataPoint>();
  // First, so that a block made for a string or object x reads its measures as null.
  point->unsetMeasuresAreNull_ = true;
  point->setXValue(std::move(x));
  point->setYValue(std::move(y));
  // Only a point with a further measure gets the block.
  if (!size.isNil() || !open.isNil() || !high.isNil() || !low.isNil() || !close.isNil() ||
      !volume.isNil()) {
    // One non-nil measure is enough to store all six. A null object passed in counts as given, so
    // it makes the block too.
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
      xBits_(other.xBits_),
      yBits_(other.yBits_),
      measures_(other.measures_ ? std::make_unique<Measures>(*other.measures_) : nullptr),
      xTag_(other.xTag_),
      yTag_(other.yTag_),
      unsetMeasuresAreNull_(other.unsetMeasuresAreNull_) {}

KRChartDataPoint& KRChartDataPoint::operator=(const KRChartDataPoint& other) {
  if (this == &other) return *this;
  xBits_ = other.xBits_;
  yBits_ = other.yBits_;
  // The block is duplicated, not shared. Replacing it ends the life of references that size(),
  // open() and the other measure getters handed out from the old one.
  measures_ = other.measures_ ? std::make_unique<Measures>(*other.measures_) : nullptr;
  xTag_ = other.xTag_;
  yTag_ = other.yTag_;
  unsetMeasuresAreNull_ = other.unsetMeasuresAreNull_;
  return *this;
}

Value KRChartDataPoint::unpack(std::uint64_t bits, Tag tag, const Value Measures::*held) const {
  switch (tag.kind) {
    case Value::Kind::Nil:
      return {};
    case Value::Kind::Null:
      return Value::null();
    case Value::Kind::Number:
      // The flag decides how the bits are read: integer 3 is stored as the bit pattern 3, but 3.0
      // as 0x4008000000000000. It also keeps integers beyond 2^53 exact, where a double would
      // round some.
      return tag.integer ? Value::integer(std::bit_cast<long long>(bits))
                         : Value::number(std::bit_cast<double>(bits));
    case Value::Kind::Date:
      return Value::date(std::bit_cast<double>(bits));
    case Value::Kind::String:
    case Value::Kind::Object:
      break;
  }
  return measures_ ? (*measures_).*held : Value();
}

void KRChartDataPoint::pack(std::uint64_t& bits, Tag& tag, Value Measures::*held, Value value) {
  // A string or an object given before stays in the block until replaced there.
  if (tag.kind == Value::Kind::String || tag.kind == Value::Kind::Object) {
    (*measures_).*held = Value();
  }
  // Kind and flag must be read before the value is moved into the block below.
  tag = Tag{value.kind(), value.isIntegerNumber()};
  bits = 0;
  switch (value.kind()) {
    case Value::Kind::Nil:
    case Value::Kind::Null:
      break;
    case Value::Kind::Number:
      bits = value.isIntegerNumber() ? std::bit_cast<std::uint64_t>(value.integerValue())
                                     : std::bit_cast<std::uint64_t>(value.doubleValue());
      break;
    case Value::Kind::Date:
      bits = std::bit_cast<std::uint64_t>(value.doubleValue());
      break;
    case Value::Kind::String:
    case Value::Kind::Object:
      measures().*held = std::move(value);
      break;
  }
}

KRChartDataPoint::~KRChartDataPoint() = default;

// The two values are static because the getters return references that must outlive the call. Such
// a reference does not follow a later setter, which writes to the block instead.
const Value& KRChartDataPoint::unsetMeasure() const {
  static const Value nil;
  static const Value null = Value::null();
  return unsetMeasuresAreNull_ ? null : nil;
}

KRChartDataPoint::Measures& KRChartDataPoint::measures() {
  if (!measures_) {
    measures_ = std::make_unique<Measures>();
    // x and y are left out, as their tags say what they read as. After setHigh on a default-made
    // point the other five measures still read nil; on a point from a make function they read
    // null.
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

// With x 1, high 9 and low 4, y becomes the null object and the block holds 9 and 4, with null in
// the other four measures.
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
