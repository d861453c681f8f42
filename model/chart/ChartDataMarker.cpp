/*
 * Sets a data marker's defaults and gives it its own connector line and label styles. Binding
 * context and disposal both pass from the marker to these two styles before the marker handles its
 * own part.
 */
#include "model/chart/ChartDataMarker.h"

namespace Kestrune::KrChart::XForms {

KR_CHILD(ChartDataMarker, ConnectorLineStylePtr, ConnectorLineStyle)
KR_RECORDED(ChartDataMarker, DataMarkerLabelContent, LabelContent, DataMarkerLabelContent::YValue)
KR_RECORDED(ChartDataMarker, double, MarkerWidth, PlatformSelect(7.0, 7.0, 20.0))
KR_RECORDED(ChartDataMarker, double, MarkerHeight, PlatformSelect(7.0, 7.0, 20.0))
// The engine's own marker fill is blue.
KR_RECORDED(ChartDataMarker, xf::Color, MarkerColor, xf::Color(0, 0, 1))
KR_RECORDED(ChartDataMarker, xf::Color, MarkerBorderColor, xf::Color())
KR_RECORDED(ChartDataMarker, double, MarkerBorderWidth, 0.0)
KR_RECORDED(ChartDataMarker, DataMarkerType, MarkerType, DataMarkerType::Ellipse)
KR_CHILD(ChartDataMarker, DataMarkerLabelStylePtr, LabelStyle)
KR_RECORDED(ChartDataMarker, bool, ShowLabel, true)
KR_RECORDED(ChartDataMarker, bool, ShowMarker, false)
KR_RECORDED(ChartDataMarker, bool, UseSeriesPalette, true)
KR_RECORDED(ChartDataMarker, DataTemplatePtr, LabelTemplate, nullptr)

ChartDataMarker::ChartDataMarker() {
  // Lists LabelContent as changed although nobody has set it, so the default YValue counts as a
  // pending change from the start.
  PendingChanges()->Add(LabelContentProperty.PropertyName());
  SetConnectorLineStyle(std::make_shared<XForms::ConnectorLineStyle>());
  SetLabelStyle(std::make_shared<DataMarkerLabelStyle>());
}

void ChartDataMarker::OnBindingContextChanged() {
  PushBindingContext(*this, ConnectorLineStyle().get());
  PushBindingContext(*this, LabelStyle().get());
  ModelObject::OnBindingContextChanged();
}

// Either style may have been set to null, hence the tests; the marker's own peer is released last.
void ChartDataMarker::Dispose() {
  if (auto style = LabelStyle()) style->Dispose();
  if (auto style = ConnectorLineStyle()) style->Dispose();
  ReleaseNativePeer();
}

KR_REGISTER_MODEL_TYPE(ChartDataMarker, xf::BindableObject)

}  // namespace Kestrune::KrChart::XForms
