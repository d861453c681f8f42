/*
 * Forwards zoom operations and touch gestures from the model to the native behaviour through the
 * platform service. Programmatic calls start at the public zoom methods, which return without
 * effect while the native peer is null. Gestures come in through the protected pinch and pan
 * methods, which are registered by name with the type registry so that they can be reached without
 * a public declaration. No zoom state is kept here; the model holds only settings.
 */
#include "model/series/ChartZoomPanBehavior.h"

#include <cmath>

#include "model/chart/ChartAxis.h"

namespace Kestrune::KrChart::XForms {

// The maximum zoom level defaults to NaN, which equals nothing, not even itself, so code looking
// for that default has to use std::isnan and not a comparison.
KR_RECORDED(ChartZoomPanBehavior, bool, EnableZooming, true)
KR_RECORDED(ChartZoomPanBehavior, bool, EnablePanning, true)
KR_RECORDED(ChartZoomPanBehavior, bool, EnableSelectionZooming, false)
KR_RECORDED(ChartZoomPanBehavior, bool, EnableDoubleTap, true)
KR_RECORDED(ChartZoomPanBehavior, ChartZoomMode, ZoomMode, ChartZoomMode::XY)
KR_RECORDED(ChartZoomPanBehavior, xf::Color, SelectionRectStrokeColor, xf::Color())
KR_RECORDED(ChartZoomPanBehavior, xf::Color, SelectionRectFillColor, xf::Color())
KR_RECORDED(ChartZoomPanBehavior, float, SelectionRectStrokeWidth, 1.0f)
KR_RECORDED(ChartZoomPanBehavior, DoubleArrayPtr, SelectionRectStrokeDashArray, nullptr)
KR_RECORDED(ChartZoomPanBehavior, float, MaximumZoomLevel, NAN)

void ChartZoomPanBehavior::ZoomIn() {
  if (!NativePeer().IsNull()) PlatformService()->ZoomIn(NativePeer());
}
void ChartZoomPanBehavior::ZoomOut() {
  if (!NativePeer().IsNull()) PlatformService()->ZoomOut(NativePeer());
}
void ChartZoomPanBehavior::ResetZoom() {
  if (!NativePeer().IsNull()) PlatformService()->ResetZoom(NativePeer());
}
void ChartZoomPanBehavior::ZoomToRange(ChartAxis& axis, double start, double end) {
  if (!NativePeer().IsNull())
    PlatformService()->ZoomToRange(NativePeer(), axis.NativePeer(), start, end);
}
void ChartZoomPanBehavior::ZoomToRange(ChartAxis& axis, xf::DateTime start, xf::DateTime end) {
  if (!NativePeer().IsNull())
    PlatformService()->ZoomToRange(NativePeer(), axis.NativePeer(), start, end);
}
void ChartZoomPanBehavior::ZoomAxis(ChartAxis& axis, float position, float factor) {
  if (!NativePeer().IsNull())
    PlatformService()->ZoomAxis(NativePeer(), axis.NativePeer(), position, factor);
}
void ChartZoomPanBehavior::ZoomByFactor(float factor) {
  if (!NativePeer().IsNull()) PlatformService()->ZoomByFactor(NativePeer(), factor);
}
void ChartZoomPanBehavior::ZoomToRect(ChartDoubleQuad rect) {
  if (!NativePeer().IsNull()) PlatformService()->ZoomToRect(NativePeer(), rect);
}
void ChartZoomPanBehavior::ZoomByCumulativeScale(ChartAxis& axis, float scale, float origin) {
  if (!NativePeer().IsNull())
    PlatformService()->ZoomByCumulativeScale(NativePeer(), axis.NativePeer(), scale, origin);
}

// The four gesture methods are virtual, and the request to the platform is all their base versions
// do. An override that does not call the base version therefore keeps the gesture from being
// forwarded.
void ChartZoomPanBehavior::OnPinchStarted(float x, float y, float scale) {
  PlatformService()->RequestNativePinchStarted(NativePeer(), x, y, scale);
}
void ChartZoomPanBehavior::OnPinching(float x, float y, float scale) {
  PlatformService()->RequestNativePinching(NativePeer(), x, y, scale);
}
void ChartZoomPanBehavior::OnPinchEnded(float x, float y, float scale) {
  PlatformService()->RequestNativePinchEnded(NativePeer(), x, y, scale);
}
void ChartZoomPanBehavior::OnPanning(float x, float y, float translationX, float translationY) {
  PlatformService()->RequestNativePanning(NativePeer(), x, y, translationX, translationY);
}

// Being a friend of the behaviour, this struct may take the addresses of its protected gesture
// methods, which a free function here could not.
struct ZoomPanMembers {
  static bool Register() {
    RegisterModelType<ChartZoomPanBehavior, ChartBehavior>("ChartZoomPanBehavior");
    // The pointers name virtual methods, so a call made through them runs the override of a
    // derived behaviour.
    xf::TypeRegistry::Extend<ChartZoomPanBehavior>()
        .Method("OnPinchStarted", &ChartZoomPanBehavior::OnPinchStarted, false)
        .Method("OnPinching", &ChartZoomPanBehavior::OnPinching, false)
        .Method("OnPinchEnded", &ChartZoomPanBehavior::OnPinchEnded, false)
        .Method("OnPanning", &ChartZoomPanBehavior::OnPanning, false);
    return true;
  }
};

namespace {
// Initialising this constant is what runs the registration, before any code of this file is called
// by hand.
const bool ZoomPanRegistered = ZoomPanMembers::Register();
}

}  // namespace Kestrune::KrChart::XForms
