#include "renderer/chart/ChartEventSupport.h"

#include <cfloat>
#include <cmath>

#include "binding/NativeMessaging.h"
#include "binding/generated/AxesProxies.h"
#include "binding/generated/BehaviorsProxies.h"
#include "binding/generated/ChartProxies.h"
#include "model/chart/ChartAxis.h"
#include "model/control/KrChart.h"
#include "model/series/CartesianSeries.h"
#include "model/series/ChartBehavior.h"
#include "platform/forms/Collections.h"
#include "platform/forms/Element.h"
#include "platform/forms/Services.h"
#include "platform/formsui/Platform.h"
#include "platform/formsui/ViewRenderer.h"
#include "platform/ui/View.h"
#include "renderer/chart/ChartDataSource.h"
#include "renderer/chart/KrChartRenderer.h"
#include "renderer/core/ChartContext.h"
#include "renderer/core/ModelAccess.h"

namespace Kestrune::KrChart::XForms::iOS {

namespace {

// A template view shown by the engine (a data-marker label, a trackball label, a tooltip's
// content). The template view and its renderer hold each other through the view's renderer
// slot; the host breaks that hold and keeps the renderer (and through it the view) alive for as
// long as the engine shows the host, so a label the engine lets go of takes its view with it.
class TemplateHostView : public plat::ui::View {
 public:
  explicit TemplateHostView(std::shared_ptr<xf::ViewRenderer> renderer)
      : renderer_(std::move(renderer)) {
    setOpaque(false);
  }
  // The renderers of a layout's children and their views hold each other too: disposing the
  // renderer lets go of them all. Nothing holds the host any more, so it is in no window.
  ~TemplateHostView() override {
    try {
      if (renderer_) renderer_->Dispose();
    } catch (...) {
    }
  }
  const std::shared_ptr<xf::ViewRenderer>& Renderer() const { return renderer_; }

 private:
  std::shared_ptr<xf::ViewRenderer> renderer_;
};

std::shared_ptr<plat::ui::View> HostTemplateView(const std::shared_ptr<xf::View>& view,
                                                 const std::shared_ptr<KrChart>& chart) {
  auto native = Renderers::KrChartRenderer::ConvertViewToNative(*view, chart.get());
  auto renderer = xf::Platform::GetRenderer(*view);
  if (!native || !renderer) return nullptr;
  xf::Platform::SetRenderer(*view, nullptr);
  auto host = std::make_shared<TemplateHostView>(renderer);
  const plat::cg::Rect frame = native->frame();
  host->setFrame(frame);
  native->setFrame(plat::cg::Rect{{0, 0}, frame.size});
  host->addSubview(native);
  return host;
}

}  // namespace

PeerStore& PeersOf(const ChartContext* context) {
  return context ? context->Peers() : PeerStore::Default();
}

std::shared_ptr<ChartAxis> FindModelAxis(const ChartContext* context, KrChart* chart,
                                         const proxy::KRAxis* axis) {
  if (!chart || !axis) return nullptr;
  PeerStore& peers = PeersOf(context);
  auto matches = [&](const std::shared_ptr<ChartAxis>& model) {
    return model && peers.Get(model.get()).Get() == axis;
  };
  if (auto primary = chart->PrimaryAxis(); matches(primary)) return primary;
  if (auto secondary = chart->SecondaryAxis(); matches(secondary)) return secondary;
  if (auto series = chart->Series()) {
    for (int i = 0; i < series->Count(); ++i) {
      auto cartesian = std::dynamic_pointer_cast<CartesianSeries>(series->At(i));
      if (!cartesian) continue;
      if (auto x = cartesian->XAxis(); matches(x)) return x;
      if (auto y = cartesian->YAxis(); matches(y)) return y;
    }
  }
  return nullptr;
}

void CopyAxisZoomToModel(const ChartContext* context, proxy::KRChart* native, KrChart* chart) {
  if (!native || !chart) return;
  std::vector<std::shared_ptr<proxy::KRAxis>> axes;
  try {
    axes = std::any_cast<std::vector<std::shared_ptr<proxy::KRAxis>>>(native->ValueForKey("axes"));
  } catch (const std::exception&) {
    return;
  }
  for (const auto& axis : axes) {
    auto model = FindModelAxis(context, chart, axis.get());
    if (!model) continue;
    model->SetZoomFactor(axis->ZoomFactor());
    model->SetZoomPosition(axis->ZoomPosition());
  }
}

namespace {
// The model series behind an engine series. The renderer's data source knows which model series
// stands behind each engine series (the engine's positions skip nulls and repeats of the model
// collection); another data source's positions are taken as the chart's own.
std::shared_ptr<ChartSeries> SeriesAt(KrChart* chart, proxy::KRChart& native,
                                      const std::shared_ptr<proxy::KRSeries>& series) {
  if (!series) return nullptr;
  if (auto source = std::dynamic_pointer_cast<ChartDataSource>(native.DataSource()))
    return source->ModelSeriesOf(series.get());
  auto collection = chart ? chart->Series() : nullptr;
  if (!collection) return nullptr;
  const std::int64_t index = native.IndexOfSeries(series);
  if (index < 0 || index >= collection->Count()) return nullptr;
  return collection->At(static_cast<int>(index));
}
}  // namespace

std::shared_ptr<ChartSeries> ModelSeriesAt(KrChart* chart, proxy::KRChart* native,
                                           const std::shared_ptr<proxy::KRSeries>& series) {
  if (!chart || !native) return nullptr;
  return SeriesAt(chart, *native, series);
}

std::shared_ptr<KrChart> SelectionChart(proxy::KRChart* native,
                                        const std::shared_ptr<KrChart>& fallback) {
  if (native)
    if (auto source = std::dynamic_pointer_cast<ChartDataSource>(native->DataSource()))
      return source->FormsChart();
  return fallback;
}

std::shared_ptr<ChartSeries> FillSelectionArgs(KrChart* chart, proxy::KRChart* native,
                                               const proxy::KRChartSelectionInfo& record,
                                               XForms::ChartSelectionEventArgs& args) {
  auto series = native ? SeriesAt(chart, *native, record.SelectedSeries()) : nullptr;
  SetPropertyByName(args, ByName::PreviousSelectedIndex,
                    xf::Object::From<int>(record.PreviousSelectedIndex()));
  SetPropertyByName(args, ByName::SelectedDataPointIndex,
                    xf::Object::From<int>(record.SelectedDataPointIndex()));
  SetPropertyByName(args, ByName::SelectedSeries, xf::Object(series));
  return series;
}

std::shared_ptr<plat::ui::View> TemplateView(const std::shared_ptr<xf::DataTemplate>& dataTemplate,
                                             const xf::Object& item,
                                             const std::shared_ptr<KrChart>& chart) {
  if (!dataTemplate) return nullptr;
  std::shared_ptr<xf::RefObject> content;
  if (!RunModelCode([&] { content = dataTemplate->CreateContent(); })) return nullptr;
  auto view = std::dynamic_pointer_cast<xf::View>(content);
  if (!view) return nullptr;
  if (!RunModelCode([&] { view->SetBindingContext(item); })) return nullptr;
  return HostTemplateView(view, chart);
}

xf::Object ItemAt(const std::shared_ptr<xf::RefObject>& itemsSource, std::int64_t index) {
  auto* list = dynamic_cast<const xf::IList*>(itemsSource.get());
  if (!list || index < 0 || index >= list->Count()) return xf::Object();
  return list->ItemAt(static_cast<int>(index));
}

std::shared_ptr<plat::ui::View> ChartViewOf(const proxy::KRChart* chart) {
  if (!chart || !chart->HasHandle()) return nullptr;
  return std::static_pointer_cast<plat::ui::View>(proxy::detail::Access::Handle(*chart).object);
}

float ToHookFloat(double value) {
  if (std::isnan(value)) return NAN;
  if (value > FLT_MAX) return INFINITY;
  if (value < -FLT_MAX) return -INFINITY;
  return static_cast<float>(value);
}

HookPoint ToHookPoint(plat::cg::Point point) {
  return {ToHookFloat(point.x), ToHookFloat(point.y)};
}

}  // namespace Kestrune::KrChart::XForms::iOS
