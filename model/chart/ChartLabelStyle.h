#pragma once

#include <optional>
#include <string>

#include "model/chart/ModelObject.h"
#include "platform/forms/ValueTypes.h"

namespace Kestrune::KrChart::XForms {

enum class AxisElementPosition { Inside = 0, Outside = 1 };
enum class ChartLabelAlignment { Center = 0, End = 1, Start = 2 };
enum class DataMarkerLabelPosition { Auto = 0, Inner = 1, Outer = 2, Center = 3 };

// The look of a text label the engine draws.
class ChartLabelStyle : public ModelObject {
 public:
  KR_PROPERTY(xf::Color, TextColor);
  KR_PROPERTY(xf::Color, BackgroundColor);
  KR_PROPERTY(xf::Thickness, Margin);
  KR_PROPERTY(xf::Thickness, BorderThickness);
  KR_PROPERTY(xf::Color, BorderColor);
  // Null (no format given) stays apart from the empty default.
  KR_PROPERTY(std::optional<std::string>, LabelFormat);
  KR_PROPERTY(xf::Font, Font);

  // A slot the renderer may use; the model never reads it.
  const xf::Object& Tag() const { return tag_; }
  void SetTag(xf::Object value) { tag_ = std::move(value); }

 private:
  xf::Object tag_;
};

class ChartAxisLabelStyle : public ChartLabelStyle {
 public:
  ChartAxisLabelStyle();
  KR_PROPERTY(AxisElementPosition, LabelsPosition);

  // Whether the owning axis is a value axis. Written and read by the renderer by name (a
  // non-public member); no recording.
  bool IsNumericAxis() const { return isNumericAxis_; }
  void SetIsNumericAxis(bool value) { isNumericAxis_ = value; }

 private:
  bool isNumericAxis_ = false;
};

class ChartStripLineLabelStyle : public ChartLabelStyle {
 public:
  ChartStripLineLabelStyle();
  KR_PROPERTY(ChartLabelAlignment, VerticalAlignment);
  KR_PROPERTY(ChartLabelAlignment, HorizontalAlignment);
  KR_PROPERTY(double, Angle);
};

class DataMarkerLabelStyle : public ChartLabelStyle {
 public:
  DataMarkerLabelStyle();
  KR_PROPERTY(double, LabelPadding);
  KR_PROPERTY(double, OffsetX);
  KR_PROPERTY(double, OffsetY);
  KR_PROPERTY(DataMarkerLabelPosition, LabelPosition);
  KR_PROPERTY(double, Angle);
};

class ChartTrackballAxisLabelStyle : public ChartLabelStyle {
 public:
  ChartTrackballAxisLabelStyle();
  KR_PROPERTY(ChartLabelAlignment, LabelAlignment);
};

class ChartTrackballLabelStyle : public ChartLabelStyle {
 public:
  ChartTrackballLabelStyle();
};

// The legend's item labels: a separate class with three settings.
class ChartLegendLabelStyle : public ModelObject {
 public:
  KR_PROPERTY(xf::Color, TextColor);
  KR_PROPERTY(xf::Thickness, Margin);
  KR_PROPERTY(xf::Font, Font);

  const xf::Object& Tag() const { return tag_; }
  void SetTag(xf::Object value) { tag_ = std::move(value); }

 private:
  xf::Object tag_;
};

}  // namespace Kestrune::KrChart::XForms
