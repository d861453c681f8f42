/*
 * Turns plain numbers into data points and puts them in the list, so that a caller need not build
 * points or wrap doubles itself. Each builder follows one path: the doubles become number values,
 * a KRChartDataPoint factory of the same shape makes the point, wrap() turns it into an element,
 * and the base array stores it. The add and insert forms differ only in the index check and the
 * final base call. dataPointAtIndex goes the other way, from element back to typed point.
 */
#include "engine/core/KRChartMutableArray.h"

#include "engine/core/KRChartDataPoint.h"

namespace kr {

using plat::ns::Value;

namespace {

// The base array holds Value elements, not point pointers, so each builder passes its point
// through here; dataPointAtIndex undoes it with objectAs.
Value wrap(const std::shared_ptr<KRChartDataPoint>& point) {
  return Value::object(point);
}

}  // namespace

void KRChartMutableArray::addXValueAndYValue(Value x, double y) {
  addObject(wrap(KRChartDataPoint::makeWithXValueAndYValue(std::move(x), Value::number(y))));
}

void KRChartMutableArray::addXValueYValueAndSize(Value x, double y, double size) {
  addObject(wrap(KRChartDataPoint::makeWithXValueYValueAndSize(std::move(x), Value::number(y),
                                                               Value::number(size))));
}

// High comes before low, here and in the factory. Both are doubles, so the compiler accepts
// swapped arguments without complaint, and nothing here compares the two.
void KRChartMutableArray::addXValueHighAndLow(Value x, double high, double low) {
  addObject(wrap(KRChartDataPoint::makeWithXValueHighAndLow(std::move(x), Value::number(high),
                                                            Value::number(low))));
}

void KRChartMutableArray::addXValueOpenHighLowAndClose(Value x, double open, double high,
                                                       double low, double close) {
  addObject(wrap(KRChartDataPoint::makeWithXValueOpenHighLowAndClose(
      std::move(x), Value::number(open), Value::number(high), Value::number(low),
      Value::number(close))));
}

// The four prices keep the order open, high, low, close, with volume last; keep it the same in the
// factory call, since all five have the same type.
void KRChartMutableArray::addXValueOpenHighLowCloseAndVolume(Value x, double open, double high,
                                                             double low, double close,
                                                             double volume) {
  addObject(wrap(KRChartDataPoint::makeWithXValueOpenHighLowCloseAndVolume(
      std::move(x), Value::number(open), Value::number(high), Value::number(low),
      Value::number(close), Value::number(volume))));
}

// Each insert checks the index before it builds a point, so a bad index costs nothing.

bool KRChartMutableArray::insertAtIndexWithXValueAndYValue(std::size_t index, Value x, double y) {
  // An index equal to count() is valid and appends. With 3 points, index 3 adds a fourth, while
  // index 4 returns false and leaves the list as it was.
  if (index > count()) return false;
  // The index comes first in the builders but last in insertObjectAtIndex.
  return insertObjectAtIndex(
      wrap(KRChartDataPoint::makeWithXValueAndYValue(std::move(x), Value::number(y))), index);
}

bool KRChartMutableArray::insertAtIndexWithXValueYValueAndSize(std::size_t index, Value x, double y,
                                                               double size) {
  if (index > count()) return false;
  return insertObjectAtIndex(wrap(KRChartDataPoint::makeWithXValueYValueAndSize(
                                 std::move(x), Value::number(y), Value::number(size))),
                             index);
}

bool KRChartMutableArray::insertAtIndexWithXValueHighAndLow(std::size_t index, Value x, double high,
                                                            double low) {
  if (index > count()) return false;
  return insertObjectAtIndex(wrap(KRChartDataPoint::makeWithXValueHighAndLow(
                                 std::move(x), Value::number(high), Value::number(low))),
                             index);
}

bool KRChartMutableArray::insertAtIndexWithXValueOpenHighLowAndClose(std::size_t index, Value x,
                                                                     double open, double high,
                                                                     double low, double close) {
  if (index > count()) return false;
  return insertObjectAtIndex(wrap(KRChartDataPoint::makeWithXValueOpenHighLowAndClose(
                                 std::move(x), Value::number(open), Value::number(high),
                                 Value::number(low), Value::number(close))),
                             index);
}

bool KRChartMutableArray::insertAtIndexWithXValueOpenHighLowCloseAndVolume(
    std::size_t index, Value x, double open, double high, double low, double close, double volume) {
  if (index > count()) return false;
  return insertObjectAtIndex(wrap(KRChartDataPoint::makeWithXValueOpenHighLowCloseAndVolume(
                                 std::move(x), Value::number(open), Value::number(high),
                                 Value::number(low), Value::number(close), Value::number(volume))),
                             index);
}

// The element type is checked because the base array's own methods can add values that are not
// points. Null covers both a bad index and a foreign element, so callers must test the result;
// compare the index with count() to tell the two apart.
std::shared_ptr<KRChartDataPoint> KRChartMutableArray::dataPointAtIndex(std::size_t index) const {
  return objectAtIndex(index).objectAs<KRChartDataPoint>();
}

}  // namespace kr
