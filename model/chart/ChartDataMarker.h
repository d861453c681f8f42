/*
 * Declares the marker shapes, the label contents and the model object that holds a series' marker
 * and label settings together with two child styles.
 */
#pragma once

#include <memory>

#include "model/chart/ChartLabelStyle.h"
#include "model/chart/ChartLineStyle.h"
#include "platform/forms/Services.h"

namespace Kestrune::KrChart::XForms {

// The values are written out, so reordering the names does not change the number each one stands
// for.
enum class DataMarkerType {
  Ellipse = 0,
  Cross = 1,
  Diamond = 2,
  Hexagon = 3,
  HorizontalLine = 4,
  InvertedTriangle = 5,
  Pentagon = 6,
  Plus = 7,
  Square = 8,
  Triangle = 9,
  VerticalLine = 10
};
enum class DataMarkerLabelContent { YValue = 0, Percentage = 1 };

using ConnectorLineStylePtr = std::shared_ptr<ConnectorLineStyle>;
using DataMarkerLabelStylePtr = std::shared_ptr<DataMarkerLabelStyle>;

// A series' data marker and data label settings.
class ChartDataMarker : public ModelObject {
 public:
  ChartDataMarker();
  KR_PROPERTY(ConnectorLineStylePtr, ConnectorLineStyle);
  KR_PROPERTY(DataMarkerLabelContent, LabelContent);
  KR_PROPERTY(double, MarkerWidth);
  KR_PROPERTY(double, MarkerHeight);
  KR_PROPERTY(xf::Color, MarkerColor);
  KR_PROPERTY(xf::Color, MarkerBorderColor);
  KR_PROPERTY(double, MarkerBorderWidth);
  KR_PROPERTY(DataMarkerType, MarkerType);
  KR_PROPERTY(DataMarkerLabelStylePtr, LabelStyle);
  // Labels are on and marker shapes off by default, so a new marker object shows labels only until
  // ShowMarker is set.
  KR_PROPERTY(bool, ShowLabel);
  KR_PROPERTY(bool, ShowMarker);
  KR_PROPERTY(bool, UseSeriesPalette);
  KR_PROPERTY(DataTemplatePtr, LabelTemplate);

  void Dispose() override;

 protected:
  void OnBindingContextChanged() override;
};

}  // namespace Kestrune::KrChart::XForms
