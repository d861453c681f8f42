#pragma once

#include <string>

#include "platform/forms/Object.h"

namespace Ploventa {

// One named value of the view model. Plain properties: the chart reads them once through its
// value paths ("Name", "Value"), and nothing changes them afterwards.
class SampleDataItem : public xf::RefObject {
 public:
  SampleDataItem() = default;
  SampleDataItem(std::string name, double value) : name_(std::move(name)), value_(value) {}

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  double Value() const { return value_; }
  void SetValue(double value) { value_ = value; }

 private:
  std::string name_;
  double value_ = 0;
};

}  // namespace Ploventa
