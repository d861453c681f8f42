/*
 * Gives the tooltip and trackball settings their defaults and the trackball its runtime behaviour.
 * The tooltip is plain data apart from its margin, while the trackball creates a marker, a label
 * and a line style in its constructor, hands them its binding context and disposes them with
 * itself. A line or label style that is set later passes through OnStyleWithOwnContextChanged,
 * which shares the context and records the change. Showing and hiding go to the platform service
 * and need a native peer.
 */
#include "model/series/ChartTrackballBehavior.h"

#include <cmath>

namespace Kestrune::KrChart::XForms {

KR_RECORDED(ChartTooltipBehavior, xf::Color, TextColor, xf::Color())
KR_RECORDED(ChartTooltipBehavior, xf::Color, BackgroundColor, xf::Color())
KR_RECORDED(ChartTooltipBehavior, xf::Thickness, Margin, xf::Thickness(NAN))
KR_RECORDED(ChartTooltipBehavior, double, BorderWidth, PlatformSelect(0.3, 0.3, 1.0))
KR_RECORDED(ChartTooltipBehavior, xf::Color, BorderColor, xf::Color())
KR_RECORDED(ChartTooltipBehavior, std::string, LabelFormat, std::string())
KR_RECORDED(ChartTooltipBehavior, xf::Font, Font, xf::Font())
KR_RECORDED(ChartTooltipBehavior, double, OffsetX, 0.0)
KR_RECORDED(ChartTooltipBehavior, double, OffsetY, 0.0)
KR_RECORDED(ChartTooltipBehavior, double, Duration, 2.0)

ChartTooltipBehavior::ChartTooltipBehavior() {
  // Replaces the NaN margin of the property default, so a new tooltip starts with real numbers for
  // its platform.
  SetMargin(xf::Thickness(PlatformSelect(3.0, 5.5, 5.0)));
}

KR_RECORDED(ChartTrackballBehavior, TrackballLabelDisplayMode, LabelDisplayMode,
            TrackballLabelDisplayMode::EachPoint)
KR_RECORDED(ChartTrackballBehavior, bool, ShowLine, true)
KR_RECORDED(ChartTrackballBehavior, bool, ShowLabel, true)
KR_CHILD(ChartTrackballBehavior, ChartTrackballMarkerStylePtr, MarkerStyle)
KR_DEFINE_PROPERTY(ChartTrackballBehavior, ChartLineStylePtr, LineStyle, nullptr,
                   &ChartTrackballBehavior::OnStyleWithOwnContextChanged)
KR_DEFINE_PROPERTY(ChartTrackballBehavior, ChartTrackballLabelStylePtr, LabelStyle, nullptr,
                   &ChartTrackballBehavior::OnStyleWithOwnContextChanged)

ChartTrackballBehavior::ChartTrackballBehavior() {
  // All three styles exist from construction on and can be changed in place. They can still be set
  // to null later, which is why the code below tests them.
  SetMarkerStyle(std::make_shared<ChartTrackballMarkerStyle>());
  SetLabelStyle(std::make_shared<ChartTrackballLabelStyle>());
  SetLineStyle(std::make_shared<ChartLineStyle>());
}

// A line or label style that brings a binding context of its own keeps it.
void ChartTrackballBehavior::OnStyleWithOwnContextChanged(xf::BindableObject& bindable,
                                                          const xf::BindableProperty& property,
                                                          const xf::Object&,
                                                          const xf::Object& newValue) {
  auto& behavior = static_cast<ChartTrackballBehavior&>(bindable);
  // Casting a null value gives null, so clearing a style skips the hand-over but is still recorded
  // below.
  if (auto* style = dynamic_cast<xf::BindableObject*>(newValue.Get());
      style && style->BindingContext().IsNull())
    style->SetPassedBindingContext(behavior.BindingContext());
  behavior.RecordChange(property.PropertyName());
}

void ChartTrackballBehavior::ShowTrackball(float x, float y) {
  if (NativePeer().IsNull()) return;
  PlatformService()->ShowTrackball(NativePeer(), x, y);
}

void ChartTrackballBehavior::HideTrackball() {
  if (NativePeer().IsNull()) return;
  PlatformService()->HideTrackball(NativePeer());
}

void ChartTrackballBehavior::OnBindingContextChanged() {
  // A line or label style set before the context changed gets the new one here; the property
  // callback only covers the moment a style is set.
  PushBindingContext(*this, LabelStyle().get());
  PushBindingContext(*this, LineStyle().get());
  PushBindingContext(*this, MarkerStyle().get());
  ChartBehavior::OnBindingContextChanged();
}

void ChartTrackballBehavior::Dispose() {
  // The styles go first and the base class last.
  if (auto style = MarkerStyle()) style->Dispose();
  if (auto style = LabelStyle()) style->Dispose();
  if (auto style = LineStyle()) style->Dispose();
  ChartBehavior::Dispose();
}

KR_REGISTER_MODEL_TYPE(ChartTooltipBehavior, ChartBehavior)
KR_REGISTER_MODEL_TYPE(ChartTrackballBehavior, ChartBehavior)

}  // namespace Kestrune::KrChart::XForms
