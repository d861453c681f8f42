#include "renderer/chart/ChartPlatformBridge.h"

#include <cmath>

#include "binding/generated/AxesProxies.h"
#include "binding/generated/ChartProxies.h"
#include "binding/generated/SeriesProxies.h"
#include "model/chart/ChartAxis.h"
#include "model/control/KrChart.h"
#include "model/series/ChartBehavior.h"
#include "platform/animation/Layer.h"
#include "platform/forms/Element.h"
#include "platform/forms/Services.h"
#include "platform/formsui/ViewRenderer.h"
#include "platform/foundation/SafeFileWrite.h"
#include "platform/foundation/UserDirectories.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ImageContext.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "renderer/chart/ChartDelegate.h"
#include "renderer/chart/ChartEventSupport.h"
#include "renderer/chart/ChartSelectionBehaviorHelper.h"
#include "renderer/chart/ChartTooltipBehaviorHelper.h"
#include "renderer/chart/ChartTrackballBehaviorHelper.h"
#include "renderer/chart/ChartZoomPanBehaviorHelper.h"
#include "renderer/chart/KrChartRenderer.h"
#include "renderer/core/ChartContext.h"
#include "renderer/core/Conversions.h"
#include "renderer/core/PeerStore.h"
#include "renderer/mapping/Mapping.h"

namespace Kestrune::KrChart::XForms::iOS {

namespace {

template <class T>
T* PeerAs(const xf::Object& peer) {
  return dynamic_cast<T*>(peer.Get());
}

// Runs f on the behaviour helper the peer is, whatever its kind; false for any other object.
template <class F>
bool WithAnyHelper(const xf::Object& peer, F&& f) {
  if (auto* h = PeerAs<ChartZoomPanBehaviorHelper>(peer)) return f(*h), true;
  if (auto* h = PeerAs<ChartSelectionBehaviorHelper>(peer)) return f(*h), true;
  if (auto* h = PeerAs<ChartTrackballBehaviorHelper>(peer)) return f(*h), true;
  if (auto* h = PeerAs<ChartTooltipBehaviorHelper>(peer)) return f(*h), true;
  if (auto* h = PeerAs<ChartBehaviorHelper>(peer)) return f(*h), true;
  return false;
}

// The zoom state the engine reached, written into the model axes of the helper's chart.
void CopyZoomOf(ChartZoomPanBehaviorHelper& helper) {
  auto behavior = helper.Behavior();
  auto chart = behavior ? behavior->Chart() : nullptr;
  auto native = helper.Chart();
  auto context = helper.Context();
  CopyAxisZoomToModel(context.get(), native.get(), chart.get());
}

// The engine axis of a model axis, when it is one of the engine chart's axes.
std::shared_ptr<proxy::KRAxis> ChartAxisPeer(ChartAxis& axis, proxy::KRChart& chart) {
  auto engine = PeerStore::Default().GetAs<proxy::KRAxis>(&axis);
  if (!engine) return nullptr;
  try {
    auto axes =
        std::any_cast<std::vector<std::shared_ptr<proxy::KRAxis>>>(chart.ValueForKey("axes"));
    for (const auto& a : axes)
      if (a == engine) return engine;
  } catch (const std::exception&) {
  }
  return nullptr;
}

}  // namespace

// --- Requests of the model's hooks ------------------------------------------------------------

void ChartPlatformBridge::RequestNativeTouchBegan(const xf::Object& peer, float x, float y) {
  WithAnyHelper(peer, [&](auto& h) { h.RequestNativeTouchBegan(x, y); });
}
void ChartPlatformBridge::RequestNativeTouchMoved(const xf::Object& peer, float x, float y) {
  WithAnyHelper(peer, [&](auto& h) { h.RequestNativeTouchMoved(x, y); });
}
void ChartPlatformBridge::RequestNativeTouchEnded(const xf::Object& peer, float x, float y) {
  WithAnyHelper(peer, [&](auto& h) { h.RequestNativeTouchEnded(x, y); });
}
void ChartPlatformBridge::RequestNativeDoubleTap(const xf::Object& peer, float x, float y) {
  WithAnyHelper(peer, [&](auto& h) { h.RequestNativeDoubleTap(x, y); });
}

void ChartPlatformBridge::ContinueNativeSelectionChanging(ChartSelectionEventArgs& args,
                                                          const xf::Object& peer) {
  if (auto* h = PeerAs<ChartSelectionBehaviorHelper>(peer)) h->ContinueSelectionChanging(args);
}
void ChartPlatformBridge::ContinueNativeSelectionChanged(ChartSelectionEventArgs& args,
                                                         const xf::Object& peer) {
  if (auto* h = PeerAs<ChartSelectionBehaviorHelper>(peer)) h->ContinueSelectionChanged(args);
}

void ChartPlatformBridge::RequestNativePinchStarted(const xf::Object& peer, float x, float y,
                                                    float scale) {
  if (auto* h = PeerAs<ChartZoomPanBehaviorHelper>(peer)) h->RequestNativePinchStarted(x, y, scale);
}
void ChartPlatformBridge::RequestNativePinching(const xf::Object& peer, float x, float y,
                                                float scale) {
  if (auto* h = PeerAs<ChartZoomPanBehaviorHelper>(peer)) h->RequestNativePinching(x, y, scale);
}
void ChartPlatformBridge::RequestNativePinchEnded(const xf::Object& peer, float x, float y,
                                                  float scale) {
  if (auto* h = PeerAs<ChartZoomPanBehaviorHelper>(peer)) h->RequestNativePinchEnded(x, y, scale);
}
void ChartPlatformBridge::RequestNativePanning(const xf::Object& peer, float x, float y, float tx,
                                               float ty) {
  if (auto* h = PeerAs<ChartZoomPanBehaviorHelper>(peer)) h->RequestNativePanning(x, y, tx, ty);
}

// --- Trackball --------------------------------------------------------------------------------

void ChartPlatformBridge::ShowTrackball(const xf::Object& peer, float x, float y) {
  if (auto* h = PeerAs<ChartTrackballBehaviorHelper>(peer)) h->Show(plat::cg::Point{x, y});
}
void ChartPlatformBridge::HideTrackball(const xf::Object& peer) {
  if (auto* h = PeerAs<ChartTrackballBehaviorHelper>(peer)) h->Hide();
}

// --- Zoom -------------------------------------------------------------------------------------

void ChartPlatformBridge::ZoomIn(const xf::Object& peer) {
  if (auto* h = PeerAs<ChartZoomPanBehaviorHelper>(peer)) {
    h->ZoomIn();
    CopyZoomOf(*h);
  }
}
void ChartPlatformBridge::ZoomOut(const xf::Object& peer) {
  if (auto* h = PeerAs<ChartZoomPanBehaviorHelper>(peer)) {
    h->ZoomOut();
    CopyZoomOf(*h);
  }
}
void ChartPlatformBridge::ResetZoom(const xf::Object& peer) {
  if (auto* h = PeerAs<ChartZoomPanBehaviorHelper>(peer)) {
    h->Reset();
    CopyZoomOf(*h);
  }
}

void ChartPlatformBridge::ZoomToRange(const xf::Object& peer, const xf::Object& axisPeer,
                                      double start, double end) {
  auto* h = PeerAs<ChartZoomPanBehaviorHelper>(peer);
  auto axis = std::dynamic_pointer_cast<proxy::KRAxis>(axisPeer.Ref());
  if (!h || !axis) return;
  h->ZoomAxisFromRangeStartToRangeEnd(axis, plat::ns::Value::number(start),
                                      plat::ns::Value::number(end));
  CopyZoomOf(*h);
}
void ChartPlatformBridge::ZoomToRange(const xf::Object& peer, const xf::Object& axisPeer,
                                      xf::DateTime start, xf::DateTime end) {
  auto* h = PeerAs<ChartZoomPanBehaviorHelper>(peer);
  auto axis = std::dynamic_pointer_cast<proxy::KRAxis>(axisPeer.Ref());
  if (!h || !axis) return;
  h->ZoomAxisFromRangeStartToRangeEnd(axis, plat::ns::Value::date(ToNSDate(start).secondsSince1970),
                                      plat::ns::Value::date(ToNSDate(end).secondsSince1970));
  CopyZoomOf(*h);
}
void ChartPlatformBridge::ZoomAxis(const xf::Object& peer, const xf::Object& axisPeer,
                                   float position, float factor) {
  auto* h = PeerAs<ChartZoomPanBehaviorHelper>(peer);
  auto axis = std::dynamic_pointer_cast<proxy::KRAxis>(axisPeer.Ref());
  if (!h || !axis) return;
  h->ZoomAxisToZoomPositionAndZoomFactor(axis, position, factor);
  CopyZoomOf(*h);
}
void ChartPlatformBridge::ZoomByFactor(const xf::Object& peer, float factor) {
  if (auto* h = PeerAs<ChartZoomPanBehaviorHelper>(peer)) {
    h->ZoomInFactor(factor);
    CopyZoomOf(*h);
  }
}
void ChartPlatformBridge::ZoomToRect(const xf::Object& peer, ChartDoubleQuad rect) {
  auto* h = PeerAs<ChartZoomPanBehaviorHelper>(peer);
  if (!h) return;
  const float left = ToHookFloat(rect.Item1), right = ToHookFloat(rect.Item2);
  const float top = ToHookFloat(rect.Item3), bottom = ToHookFloat(rect.Item4);
  const plat::cg::Rect r{left, top, right - left, bottom - top};
  if (!std::isfinite(r.origin.x) || !std::isfinite(r.origin.y) || !std::isfinite(r.size.width) ||
      !std::isfinite(r.size.height))
    return;
  h->ZoomInRect(r);
  CopyZoomOf(*h);
}
void ChartPlatformBridge::ZoomByCumulativeScale(const xf::Object& peer, const xf::Object& axisPeer,
                                                float scale, float origin) {
  auto* h = PeerAs<ChartZoomPanBehaviorHelper>(peer);
  auto axis = std::dynamic_pointer_cast<proxy::KRAxis>(axisPeer.Ref());
  if (!h || !axis) return;
  h->ZoomWithCumulativeScaleOriginAndAxis(scale, origin, axis);
  CopyZoomOf(*h);
}

// --- Conversions ------------------------------------------------------------------------------

double ChartPlatformBridge::ConvertChartValue(ChartAxis& axis, const xf::Object& peer,
                                              double value) {
  auto* chart = PeerAs<proxy::KRChart>(peer);
  auto engineAxis = chart ? ChartAxisPeer(axis, *chart) : nullptr;
  return engineAxis ? chart->PointForValueWithAxis(value, engineAxis) : NAN;
}
double ChartPlatformBridge::ConvertChartPoint(ChartAxis& axis, const xf::Object& peer, double x,
                                              double y) {
  auto* chart = PeerAs<proxy::KRChart>(peer);
  auto engineAxis = chart ? ChartAxisPeer(axis, *chart) : nullptr;
  return engineAxis ? chart->ValueForPointWithAxis(plat::cg::Point{x, y}, engineAxis) : NAN;
}
double ChartPlatformBridge::AxisValueToPoint(const xf::Object& peer, double value) {
  auto* axis = PeerAs<proxy::KRAxis>(peer);
  return axis ? axis->PointForValue(value) : NAN;
}
double ChartPlatformBridge::AxisValueToCoefficient(const xf::Object& peer, double value) {
  auto* axis = PeerAs<proxy::KRAxis>(peer);
  return axis ? axis->CoefficientForValue(value) : NAN;
}
double ChartPlatformBridge::AxisCoefficientToValue(const xf::Object& peer, double coefficient) {
  auto* axis = PeerAs<proxy::KRAxis>(peer);
  return axis ? axis->ValueForCoefficient(coefficient) : NAN;
}
double ChartPlatformBridge::AxisPointToValue(const xf::Object& peer, double x, double y) {
  auto* axis = PeerAs<proxy::KRAxis>(peer);
  return axis ? axis->ValueForPoint(plat::cg::Point{x, y}) : NAN;
}

int32_t ChartPlatformBridge::GetActualIntervalType(const xf::Object& peer) {
  auto* axis = PeerAs<proxy::KRDateTimeAxis>(peer);
  if (!axis) return 0;
  // The model numbers years and milliseconds the other way round from the engine.
  switch (axis->ActualIntervalType()) {
    case 1:  // days
    case 2:  // hours
    case 3:  // minutes
    case 4:  // months
    case 5:  // seconds
      return axis->ActualIntervalType();
    case 7:  // years
      return 6;
    case 6:  // milliseconds
      return 7;
    default:
      return 0;
  }
}

int32_t ChartPlatformBridge::FindDataPointIndex(const xf::Object& peer, float x, float y) {
  auto* series = PeerAs<proxy::KRSeries>(peer);
  return series ? series->DataPointIndexAtPoint(plat::cg::Point{x, y}) : -1;
}

// --- Views and images -------------------------------------------------------------------------

xf::Object ChartPlatformBridge::ConvertViewToNative(const std::shared_ptr<xf::View>& view) {
  if (!view) return xf::Object();
  auto native = Renderers::KrChartRenderer::ConvertViewToNative(*view, nullptr);
  if (!native) return xf::Object();
  return xf::Object(std::make_shared<xf::Boxed<std::shared_ptr<plat::ui::View>>>(native));
}

namespace {

// Keeps an off-screen chart's counterparts for as long as its context lives: helpers and
// handlers reach the store through the context, whichever of them goes last.
struct PrivatePeers {
  std::shared_ptr<PrivatePeerStore> store = std::make_shared<PrivatePeerStore>();
};

// One side of the image: the requested one when there is one, else the screen's.
double ImageSide(double requested, double screen) {
  return requested >= 0 ? requested : screen;
}

bool Drawable(plat::cg::Size size) {
  return std::isfinite(size.width) && std::isfinite(size.height) && size.width > 0 &&
         size.height > 0;
}

// The view drawn at `scale` (0: the screen's) on white, or on its background where it has one:
// the page's ground shows through a chart without a background of its own, and neither a JPEG
// nor an opaque image has a transparent ground. The image is the context's own, not a copy.
std::shared_ptr<plat::cg::Image> DrawChartView(plat::ui::View& view, plat::cg::Size size,
                                               double scale) {
  plat::ui::ImageContext::begin(size, true, scale);
  try {
    if (auto* context = plat::cg::Context::current()) {
      context->setFillColor(plat::cg::Color::whiteColor());
      context->fillRect(plat::cg::Rect{{0, 0}, size});
    }
    view.layoutIfNeeded();
    view.layer()->displayIfNeeded();
    plat::ui::ImageContext::renderLayer(*view.layer());
  } catch (...) {
    plat::ui::ImageContext::end();
    throw;
  }
  return plat::ui::ImageContext::endTakingImage();
}

// The model chart drawn off-screen at its requested size (the screen's where a side is not
// requested) through a private engine chart, which goes again with every handler it put on the
// model; the model chart itself is not released: it may be shown elsewhere. Null for a size
// that cannot be drawn.
std::shared_ptr<plat::cg::Image> DrawModelChart(const std::shared_ptr<KrChart>& chart,
                                                double scale) {
  using Renderers::KrChartRenderer;
  // Without the renderer's rows no series, axis or title reaches the engine chart: the picture
  // would be an empty white frame, handed back as if it were the chart. Registering them here
  // instead would leave out every row the program adds later, before its own call of Init().
  if (!RendererRowsRegistered())
    throw xf::InvalidOperationException(
        "cannot draw the chart: the chart renderer is not initialised. Call "
        "Kestrune::KrChart::XForms::iOS::Renderers::KrChartRenderer::Init() "
        "(renderer/chart/KrChartRenderer.h) once at start-up, before a model chart is shown, "
        "drawn or saved.");
  auto peers = std::make_shared<PrivatePeerStore>();
  auto ctx = KrChartRenderer::CreateNativeChart(chart, peers.get());
  if (!ctx) return nullptr;
  ctx->State<PrivatePeers>().store = peers;
  auto release = [&] {
    KrChartRenderer::DisposeNativeChart(*ctx);
    ctx->Handlers().RemoveAll();
  };
  std::shared_ptr<plat::cg::Image> image;
  try {
    KrChartRenderer::AttachDelegateAndDataSource(*ctx);
    if (auto view = ChartViewOf(ctx->NativeChart().get())) {
      // The model chart has no background of its own: the page's shows through.
      view->setBackgroundColor(plat::cg::Color::clearColor());
      const plat::cg::Rect screen = plat::ui::Screen::main().bounds();
      const plat::cg::Size size{ImageSide(chart->WidthRequest(), screen.size.width),
                                ImageSide(chart->HeightRequest(), screen.size.height)};
      if (Drawable(size)) {
        view->setFrame(plat::cg::Rect{{0, 0}, size});
        image = DrawChartView(*view, size, scale);
      }
    }
  } catch (...) {
    release();
    throw;
  }
  release();
  return image;
}

}  // namespace

void ChartPlatformBridge::SaveChartAsImage(const std::string& fileName, const xf::Object& peer) {
  auto* shown = PeerAs<proxy::KRChart>(peer);
  auto unshown = std::dynamic_pointer_cast<KrChart>(peer.Ref());
  if (!shown && !unshown) return;
  auto view = shown ? ChartViewOf(shown) : nullptr;
  if (shown && !(view && Drawable(view->frame().size)))
    throw ChartImageException("cannot save the chart as an image: it has no drawable size");
  if (!plat::ns::isSingleFileName(fileName))
    throw xf::ArgumentException("\"" + fileName +
                                "\" is not a file name: it must be one name of at most 255 bytes, "
                                "without \"/\", and not \".\" or \"..\"");

  const auto image =
      view ? DrawChartView(*view, view->frame().size, 1) : DrawModelChart(unshown, 1);
  if (!image && unshown)
    throw ChartImageException(
        "cannot save the chart as an image: it is not shown and cannot be drawn at its requested "
        "size");
  auto jpeg = image ? image->jpegData(1.0) : std::nullopt;
  if (!jpeg) throw ChartImageException("cannot save the chart as an image: it could not be drawn");

  std::string error;
  const std::string directory = plat::ns::picturesDirectory(&error);
  if (directory.empty()) throw ChartImageException("cannot save the chart as an image: " + error);
  if (!plat::ns::writeFileInDirectory(directory, fileName, jpeg->data(), jpeg->size(), &error))
    throw ChartImageException(error);
}

std::optional<std::vector<std::uint8_t>> ChartPlatformBridge::GetChartImage(
    const std::shared_ptr<KrChart>& chart) {
  if (!chart) return std::nullopt;
  const auto image = DrawModelChart(chart, 0);
  if (!image) return std::nullopt;
  return image->pngData();
}

void RegisterChartPlatformBridge() {
  xf::DependencyService::Register<ChartPlatformService>(std::make_shared<ChartPlatformBridge>());
}

namespace {
// The tooltip helper the renderer added for series that ask for tooltips.
struct KeptTooltipHelper {
  std::shared_ptr<ChartTooltipBehaviorHelper> helper;
};
}  // namespace

void InstallChartEventSupport() {
  RegisterChartPlatformBridge();
  RendererHooks& hooks = Hooks();
  hooks.createDelegate = [](ChartContext& ctx) -> std::shared_ptr<proxy::KRChartDelegate> {
    return std::make_shared<ChartDelegate>(ctx.shared_from_this());
  };
  hooks.createTooltipHelper = [](ChartContext& ctx) -> std::shared_ptr<proxy::NSObject> {
    auto helper = std::make_shared<ChartTooltipBehaviorHelper>(ctx.Chart());
    helper->SetContext(ctx.shared_from_this());
    // No model behaviour holds this helper as its peer: the chart does, or its overrides would
    // go with the last reference while the engine still runs the behaviour.
    ctx.State<KeptTooltipHelper>().helper = helper;
    return helper;
  };
}

}  // namespace Kestrune::KrChart::XForms::iOS
