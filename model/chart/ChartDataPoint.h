#pragma once

#include "platform/forms/Collections.h"

namespace Kestrune::KrChart::XForms {

// One data point of the model: an x value (a number, a date or a category label) and the
// numbers every series kind needs. Every setter raises PropertyChanged, also when the value
// stays the same. The property names are the default value paths of the series.
class ChartDataPoint : public xf::RefObject, public xf::INotifyPropertyChanged {
 public:
  ChartDataPoint() = default;
  ChartDataPoint(xf::Object x, double y);
  // (x, y, size) for a bubble point or (x, high, low) for a range point: fills both pairs.
  ChartDataPoint(xf::Object x, double a, double b);
  ChartDataPoint(xf::Object x, double open, double high, double low, double close);
  ChartDataPoint(xf::Object x, double open, double high, double low, double close, double volume);

  const xf::Object& XValue() const { return xValue_; }
  void SetXValue(xf::Object value);
  double YValue() const { return yValue_; }
  void SetYValue(double value) { Store(yValue_, value, "YValue"); }
  double Size() const { return size_; }
  void SetSize(double value) { Store(size_, value, "Size"); }
  double High() const { return high_; }
  void SetHigh(double value) { Store(high_, value, "High"); }
  double Low() const { return low_; }
  void SetLow(double value) { Store(low_, value, "Low"); }
  double Open() const { return open_; }
  void SetOpen(double value) { Store(open_, value, "Open"); }
  double Close() const { return close_; }
  void SetClose(double value) { Store(close_, value, "Close"); }
  double Volume() const { return volume_; }
  void SetVolume(double value) { Store(volume_, value, "Volume"); }

  xf::PropertyChangedEvent& PropertyChanged() override { return propertyChanged_; }

 private:
  void Store(double& field, double value, const char* name);
  void Raise(const char* name);

  xf::Object xValue_;
  double yValue_ = 0, size_ = 0, high_ = 0, low_ = 0, open_ = 0, close_ = 0, volume_ = 0;
  xf::PropertyChangedEvent propertyChanged_;
};

using ChartDataPointList = xf::IListOf<std::shared_ptr<ChartDataPoint>>;

}  // namespace Kestrune::KrChart::XForms
