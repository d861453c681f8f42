#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/chart/ChartPlatformService.h"
#include "renderer/core/RendererTypes.h"

namespace Kestrune::KrChart::XForms {
class KrChart;
}  // namespace Kestrune::KrChart::XForms

namespace Kestrune::KrChart::XForms::iOS {

// A chart image that could not be made or saved: the reason names the file where there is one.
class ChartImageException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The renderer's side of the model's platform service: every operation takes the model
// object's counterpart as a plain object and does its work only on a counterpart of the class it
// expects (subclasses included). Operations without a result do nothing for any other object;
// the conversions answer NaN, the interval type 0 and the point index -1. Keeps no state.
class ChartPlatformBridge : public ChartPlatformService {
 public:
  void RequestNativeTouchBegan(const xf::Object& peer, float x, float y) override;
  void RequestNativeTouchMoved(const xf::Object& peer, float x, float y) override;
  void RequestNativeTouchEnded(const xf::Object& peer, float x, float y) override;
  void RequestNativeDoubleTap(const xf::Object& peer, float x, float y) override;
  void ContinueNativeSelectionChanging(ChartSelectionEventArgs& args,
                                       const xf::Object& peer) override;
  void ContinueNativeSelectionChanged(ChartSelectionEventArgs& args,
                                      const xf::Object& peer) override;

  void ShowTrackball(const xf::Object& peer, float x, float y) override;
  void HideTrackball(const xf::Object& peer) override;

  // Each zoom writes the zoom state it reached back into the model axes.
  void ZoomIn(const xf::Object& peer) override;
  void ZoomOut(const xf::Object& peer) override;
  void ResetZoom(const xf::Object& peer) override;
  void ZoomToRange(const xf::Object& peer, const xf::Object& axisPeer, double start,
                   double end) override;
  void ZoomToRange(const xf::Object& peer, const xf::Object& axisPeer, xf::DateTime start,
                   xf::DateTime end) override;
  void ZoomAxis(const xf::Object& peer, const xf::Object& axisPeer, float position,
                float factor) override;
  void ZoomByFactor(const xf::Object& peer, float factor) override;
  // The edges are narrowed to single precision first; a rectangle with an edge that is not
  // finite zooms nowhere.
  void ZoomToRect(const xf::Object& peer, ChartDoubleQuad rect) override;
  // Needs an engine axis: null or any other object does nothing.
  void ZoomByCumulativeScale(const xf::Object& peer, const xf::Object& axisPeer, float scale,
                             float origin) override;
  void RequestNativePinchStarted(const xf::Object& peer, float x, float y, float scale) override;
  void RequestNativePinching(const xf::Object& peer, float x, float y, float scale) override;
  void RequestNativePinchEnded(const xf::Object& peer, float x, float y, float scale) override;
  void RequestNativePanning(const xf::Object& peer, float x, float y, float translationX,
                            float translationY) override;

  // Writes a JPEG (quality 1, on white where the chart has no background) into the user's
  // Pictures directory under the file name, which must be a single file name (no directory, no
  // "." or "..", at most 255 bytes). An engine chart is drawn as it stands; a model chart (one
  // not shown) is drawn off-screen as GetChartImage draws it, at scale 1. Nothing for a peer of
  // another class. Raises xf::ArgumentException for a bad name, xf::InvalidOperationException
  // for a model chart before KrChartRenderer::Init() and ChartImageException when the chart has
  // no drawable size or the image cannot be written.
  void SaveChartAsImage(const std::string& fileName, const xf::Object& peer) override;
  // The native view showing a forms view, boxed; null for a null view or none made.
  xf::Object ConvertViewToNative(const std::shared_ptr<xf::View>& view) override;
  double ConvertChartValue(ChartAxis& axis, const xf::Object& peer, double value) override;
  double ConvertChartPoint(ChartAxis& axis, const xf::Object& peer, double x, double y) override;
  double AxisValueToPoint(const xf::Object& peer, double value) override;
  double AxisValueToCoefficient(const xf::Object& peer, double value) override;
  double AxisCoefficientToValue(const xf::Object& peer, double coefficient) override;
  double AxisPointToValue(const xf::Object& peer, double x, double y) override;
  int32_t GetActualIntervalType(const xf::Object& peer) override;
  int32_t FindDataPointIndex(const xf::Object& peer, float x, float y) override;

  // A PNG of the chart drawn off-screen at its requested size (the main screen's size where a
  // side is not requested), on a white ground, encoded from the drawn pixels without a copy. The
  // chart is rendered into a private engine chart of its own: the model's counterparts, recorded
  // names and handlers are left as they were. Empty when there is no chart or nothing could be
  // drawn; xf::InvalidOperationException, naming the call, before KrChartRenderer::Init() has
  // registered what draws it.
  std::optional<std::vector<std::uint8_t>> GetChartImage(const std::shared_ptr<KrChart>& chart);
};

// Registers the bridge as the model's platform service.
void RegisterChartPlatformBridge();

// Registers the bridge and fills the renderer's hooks for the chart delegate and the tooltip
// helper a chart gets without a model tooltip behaviour. The renderer's initialiser runs it
// (it is also among the row registrations); running it again changes nothing.
void InstallChartEventSupport();

}  // namespace Kestrune::KrChart::XForms::iOS
