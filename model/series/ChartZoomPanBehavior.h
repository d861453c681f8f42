#pragma once

#include <memory>

#include "model/chart/ChartLineStyle.h"
#include "model/series/ChartBehavior.h"
#include "platform/forms/DateTime.h"
#include "platform/forms/ValueTypes.h"

namespace Kestrune::KrChart::XForms {

enum class ChartZoomMode { X = 0, Y = 1, XY = 2 };

// Pinch zooming, panning, double-tap zoom and rectangle zooming, with programmatic zoom
// operations that the attached native behaviour carries out.
class ChartZoomPanBehavior : public ChartBehavior {
 public:
  KR_PROPERTY(bool, EnableZooming);
  KR_PROPERTY(bool, EnablePanning);
  KR_PROPERTY(bool, EnableSelectionZooming);
  KR_PROPERTY(bool, EnableDoubleTap);
  KR_PROPERTY(ChartZoomMode, ZoomMode);
  KR_PROPERTY(xf::Color, SelectionRectStrokeColor);
  KR_PROPERTY(xf::Color, SelectionRectFillColor);
  KR_PROPERTY(float, SelectionRectStrokeWidth);
  KR_PROPERTY(DoubleArrayPtr, SelectionRectStrokeDashArray);
  KR_PROPERTY(float, MaximumZoomLevel);

  // Each does nothing before the renderer attached the behaviour. An axis must be given
  // (ArgumentException otherwise); its own native peer may still be missing.
  void ZoomIn();
  void ZoomOut();
  void ResetZoom();
  void ZoomToRange(ChartAxis& axis, double start, double end);
  void ZoomToRange(ChartAxis& axis, xf::DateTime start, xf::DateTime end);
  void ZoomAxis(ChartAxis& axis, float position, float factor);
  void ZoomByFactor(float factor);
  void ZoomToRect(ChartDoubleQuad rect);
  void ZoomByCumulativeScale(ChartAxis& axis, float scale, float origin);

 protected:
  virtual void OnPinchStarted(float x, float y, float scale);
  virtual void OnPinching(float x, float y, float scale);
  virtual void OnPinchEnded(float x, float y, float scale);
  virtual void OnPanning(float x, float y, float translationX, float translationY);

 private:
  friend struct ZoomPanMembers;
};

}  // namespace Kestrune::KrChart::XForms
