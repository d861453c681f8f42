#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/foundation/Array.h"

namespace kr {

class KRChartDataPoint;

// A growable list of data points for a data source that hands over a whole
// series at once. It is a plat::ns::Array (the array's own storage is the list),
// so it serves wherever an array of points is expected; the array primitives
// (count, objectAtIndex, addObject, insertObjectAtIndex, replace..., remove...)
// are the base's, with its rule for indexes from outside: reading out of range
// gives nil, changing out of range changes nothing and answers false.
//
// The builders make one KRChartDataPoint with the make... function of the same
// shape, each double wrapped in a number, the x value stored unchanged, and
// append it or insert it at the index. An insert at an index beyond count()
// inserts nothing and answers false.
class KRChartMutableArray : public plat::ns::Array {
 public:
  using Value = plat::ns::Value;

  KRChartMutableArray() = default;

  std::string className() const override { return "KRChartMutableArray"; }

  void addXValueAndYValue(Value x, double y);
  void addXValueYValueAndSize(Value x, double y, double size);
  void addXValueHighAndLow(Value x, double high, double low);
  void addXValueOpenHighLowAndClose(Value x, double open, double high, double low, double close);
  void addXValueOpenHighLowCloseAndVolume(Value x, double open, double high, double low,
                                          double close, double volume);

  bool insertAtIndexWithXValueAndYValue(std::size_t index, Value x, double y);
  bool insertAtIndexWithXValueYValueAndSize(std::size_t index, Value x, double y, double size);
  bool insertAtIndexWithXValueHighAndLow(std::size_t index, Value x, double high, double low);
  bool insertAtIndexWithXValueOpenHighLowAndClose(std::size_t index, Value x, double open,
                                                  double high, double low, double close);
  bool insertAtIndexWithXValueOpenHighLowCloseAndVolume(std::size_t index, Value x, double open,
                                                        double high, double low, double close,
                                                        double volume);

  // The point at the index, or null when the index is out of range or the
  // element is not a data point.
  std::shared_ptr<KRChartDataPoint> dataPointAtIndex(std::size_t index) const;
};

}  // namespace kr
