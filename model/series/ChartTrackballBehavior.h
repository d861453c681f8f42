/*
 * Declares two chart behaviours: a tooltip that only carries appearance and timing settings, and a
 * trackball that adds operations and nested styles. The trackball's marker, line and label styles
 * are shared objects, so a caller can keep one and change it after setting it. Its binding context
 * and its disposal both reach down to these styles.
 */
#pragma once

#include <memory>
#include <string>

#include "model/chart/ChartLabelStyle.h"
#include "model/chart/ChartLineStyle.h"
#include "model/series/ChartBehavior.h"
#include "platform/forms/ValueTypes.h"

namespace Kestrune::KrChart::XForms {

// EachPoint is what a new trackball uses.
enum class TrackballLabelDisplayMode { Nearest = 0, EachPoint = 1, Grouped = 2 };

class ChartTooltipBehavior : public ChartBehavior {
 public:
  ChartTooltipBehavior();
  KR_PROPERTY(xf::Color, TextColor);
  KR_PROPERTY(xf::Color, BackgroundColor);
  KR_PROPERTY(xf::Thickness, Margin);
  KR_PROPERTY(double, BorderWidth);
  KR_PROPERTY(xf::Color, BorderColor);
  KR_PROPERTY(std::string, LabelFormat);
  KR_PROPERTY(xf::Font, Font);
  KR_PROPERTY(double, OffsetX);
  KR_PROPERTY(double, OffsetY);
  KR_PROPERTY(double, Duration);
};

using ChartTrackballMarkerStylePtr = std::shared_ptr<ChartTrackballMarkerStyle>;
using ChartTrackballLabelStylePtr = std::shared_ptr<ChartTrackballLabelStyle>;

class ChartTrackballBehavior : public ChartBehavior {
 public:
  ChartTrackballBehavior();
  KR_PROPERTY(TrackballLabelDisplayMode, LabelDisplayMode);
  KR_PROPERTY(bool, ShowLine);
  KR_PROPERTY(bool, ShowLabel);
  KR_PROPERTY(ChartTrackballMarkerStylePtr, MarkerStyle);
  KR_PROPERTY(ChartLineStylePtr, LineStyle);
  KR_PROPERTY(ChartTrackballLabelStylePtr, LabelStyle);

  // Shows the trackball at a point of the chart view; nothing before the renderer attached it.
  void ShowTrackball(float x, float y);
  // Like showing, this does nothing while there is no native peer.
  void HideTrackball();

  void Dispose() override;

 protected:
  void OnBindingContextChanged() override;

 private:
  // Change callback of the line and label styles only; the marker style is declared without it.
  static void OnStyleWithOwnContextChanged(xf::BindableObject&, const xf::BindableProperty&,
                                           const xf::Object&, const xf::Object&);
};

}  // namespace Kestrune::KrChart::XForms
