/*
 * Fills data points from several constructor shapes and reports each stored value by its property
 * name. The constructors go through the setters, but no handler can be attached that early, so
 * those reports reach nobody. Registration makes the same names readable and writable by name.
 */
#include "model/chart/ChartDataPoint.h"

#include "platform/forms/TypeRegistry.h"

namespace Kestrune::KrChart::XForms {

ChartDataPoint::ChartDataPoint(xf::Object x, double y) {
  SetXValue(std::move(x));
  SetYValue(y);
}

// With a = 10 and b = 4, High and YValue become 10 while Low and Size become 4.
ChartDataPoint::ChartDataPoint(xf::Object x, double a, double b) {
  SetXValue(std::move(x));
  SetHigh(a);
  SetYValue(a);
  SetLow(b);
  SetSize(b);
}

// YValue, Size and Volume keep their initial 0 here.
ChartDataPoint::ChartDataPoint(xf::Object x, double open, double high, double low, double close) {
  SetXValue(std::move(x));
  SetHigh(high);
  SetLow(low);
  SetOpen(open);
  SetClose(close);
}

ChartDataPoint::ChartDataPoint(xf::Object x, double open, double high, double low, double close,
                               double volume)
    : ChartDataPoint(std::move(x), open, high, low, close) {
  SetVolume(volume);
}

void ChartDataPoint::SetXValue(xf::Object value) {
  xValue_ = std::move(value);
  Raise("XValue");
}

void ChartDataPoint::Store(double& field, double value, const char* name) {
  field = value;
  Raise(name);
}

void ChartDataPoint::Raise(const char* name) {
  // Skips building the event arguments when nobody listens, which keeps filling large lists of
  // points cheap.
  if (!propertyChanged_.HasHandlers()) return;
  propertyChanged_.Raise(*this, xf::PropertyChangedEventArgs(name));
}

namespace {
const bool ChartDataPointRegistered = [] {
  xf::TypeRegistry::Class<ChartDataPoint>("ChartDataPoint")
      .Property("XValue", &ChartDataPoint::XValue, &ChartDataPoint::SetXValue)
      .Property("YValue", &ChartDataPoint::YValue, &ChartDataPoint::SetYValue)
      .Property("Size", &ChartDataPoint::Size, &ChartDataPoint::SetSize)
      .Property("High", &ChartDataPoint::High, &ChartDataPoint::SetHigh)
      .Property("Low", &ChartDataPoint::Low, &ChartDataPoint::SetLow)
      .Property("Open", &ChartDataPoint::Open, &ChartDataPoint::SetOpen)
      .Property("Close", &ChartDataPoint::Close, &ChartDataPoint::SetClose)
      .Property("Volume", &ChartDataPoint::Volume, &ChartDataPoint::SetVolume);
  return true;
}();
}  // namespace

}  // namespace Kestrune::KrChart::XForms
