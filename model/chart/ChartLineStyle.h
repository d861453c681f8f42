#pragma once

#include <memory>

#include "model/chart/ModelObject.h"
#include "platform/forms/Collections.h"
#include "platform/forms/ValueTypes.h"

namespace Kestrune::KrChart::XForms {

// A dash pattern; held by identity, as an array.
using DoubleArray = xf::List<double>;
using DoubleArrayPtr = std::shared_ptr<DoubleArray>;

class ChartLineStyle;
using ChartLineStylePtr = std::shared_ptr<ChartLineStyle>;

// The look of an axis line, a grid line or the trackball line.
class ChartLineStyle : public ModelObject {
 public:
  KR_PROPERTY(xf::Color, StrokeColor);
  KR_PROPERTY(double, StrokeWidth);
  KR_PROPERTY(DoubleArrayPtr, StrokeDashArray);

  const xf::Object& Tag() const { return tag_; }
  void SetTag(xf::Object value) { tag_ = std::move(value); }

 private:
  xf::Object tag_;
};

// The line from a data point to its label.
class ConnectorLineStyle : public ChartLineStyle {
 public:
  ConnectorLineStyle();
  KR_PROPERTY(double, ConnectorHeight);
  KR_PROPERTY(double, ConnectorRotationAngle);
};

// Major and minor axis ticks. Where they stand is the axis' TickPosition.
class ChartAxisTickStyle : public ModelObject {
 public:
  KR_PROPERTY(double, LineSize);
  KR_PROPERTY(xf::Color, StrokeColor);
  KR_PROPERTY(double, StrokeWidth);

  const xf::Object& Tag() const { return tag_; }
  void SetTag(xf::Object value) { tag_ = std::move(value); }

 private:
  xf::Object tag_;
};

// The trackball's point markers.
class ChartTrackballMarkerStyle : public ModelObject {
 public:
  KR_PROPERTY(double, Width);
  KR_PROPERTY(double, Height);
  KR_PROPERTY(xf::Color, Color);
  KR_PROPERTY(xf::Color, BorderColor);
  KR_PROPERTY(double, BorderWidth);
  KR_PROPERTY(bool, ShowMarker);
};

}  // namespace Kestrune::KrChart::XForms
