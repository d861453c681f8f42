/*
 * Builds a legend that owns a title and a label style, and carries binding context and disposal
 * down to both. Title and LabelStyle use the child callback, which also names the legend as their
 * holder; the other properties only record their names.
 */
#include "model/chart/ChartLegend.h"

#include <cmath>

namespace Kestrune::KrChart::XForms {

KR_CHILD(ChartLegend, ChartTitlePtr, Title)
KR_CHILD(ChartLegend, ChartLegendLabelStylePtr, LabelStyle)
KR_RECORDED(ChartLegend, LegendDockPosition, DockPosition, LegendDockPosition::Top)
KR_RECORDED(ChartLegend, LegendOrientation, Orientation, LegendOrientation::Auto)
KR_RECORDED(ChartLegend, bool, IsIconVisible, true)
KR_RECORDED(ChartLegend, bool, ToggleSeriesVisibility, false)
KR_RECORDED(ChartLegend, xf::Thickness, ItemMargin, xf::Thickness(NAN))
KR_RECORDED(ChartLegend, bool, IsVisible, true)
KR_RECORDED(ChartLegend, double, IconWidth, PlatformSelect(10.0, 10.0, 15.0))
KR_RECORDED(ChartLegend, double, IconHeight, PlatformSelect(10.0, 10.0, 15.0))
KR_RECORDED(ChartLegend, double, OffsetX, 0.0)
KR_RECORDED(ChartLegend, double, OffsetY, 0.0)

ChartLegend::ChartLegend() {
  auto title = std::make_shared<ChartTitle>();
  // Records "Title" in the legend's list, while the alignment set below goes into the title's own
  // list.
  SetTitle(title);
  // The engine's legend title is left-aligned unless told otherwise; recording the start
  // alignment carries that across.
  title->SetTextAlignment(ChartTitleAlignment::Start);
  SetLabelStyle(std::make_shared<ChartLegendLabelStyle>());
  // The engine's legend starts hidden, so visibility is always replayed.
  PendingChanges()->Add(IsVisibleProperty.PropertyName());
}

void ChartLegend::OnBindingContextChanged() {
  // Either child may have been set to null; PushBindingContext then does nothing.
  PushBindingContext(*this, LabelStyle().get());
  PushBindingContext(*this, Title().get());
  ModelObject::OnBindingContextChanged();
}

void ChartLegend::Dispose() {
  // Children go before the legend's own peer. They stay assigned afterwards, with only their
  // disposable peers cleared.
  if (auto style = LabelStyle()) style->Dispose();
  if (auto title = Title()) title->Dispose();
  ReleaseNativePeer();
}

KR_REGISTER_MODEL_TYPE(ChartLegend, xf::BindableObject)

}  // namespace Kestrune::KrChart::XForms
