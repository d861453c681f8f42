#pragma once

#include <cstdint>
#include <memory>

#include "platform/graphics/Geometry.h"
#include "renderer/core/RendererTypes.h"

namespace plat::ui {
class View;
class Touch;
class GestureRecognizer;
}  // namespace plat::ui

namespace xf {
class DataTemplate;
class Object;
class RefObject;
}  // namespace xf

namespace Kestrune::KrChart::iOS {
class KRChartSelectionInfo;
class KRSeries;
}  // namespace Kestrune::KrChart::iOS

namespace Kestrune::KrChart::XForms {
class ChartSelectionEventArgs;
}

namespace Kestrune::KrChart::XForms::iOS {

class ChartContext;
class PeerStore;

// What the chart delegate, the behaviour helpers and the platform bridge share: reaching the
// model object behind an engine object, the zoom copy and the selection payload.

// The store the counterparts of a chart live in: the context's, else the model's own slots.
PeerStore& PeersOf(const ChartContext* context);

// The model axis whose counterpart is the engine axis: the chart's primary axis, its secondary
// axis, then each cartesian series' X and Y axis, first match. Null for no axis or no match.
std::shared_ptr<ChartAxis> FindModelAxis(const ChartContext* context, KrChart* chart,
                                         const proxy::KRAxis* axis);

// Writes every engine axis' zoom factor and position into its model axis.
void CopyAxisZoomToModel(const ChartContext* context, proxy::KRChart* native, KrChart* chart);

// The model series behind the engine series: the one the renderer's data source finds behind
// it, or, for another data source, the one at the engine series' index in the chart's series
// collection, checked against the collection's bounds; null when there is none.
std::shared_ptr<ChartSeries> ModelSeriesAt(KrChart* chart, proxy::KRChart* native,
                                           const std::shared_ptr<proxy::KRSeries>& series);

// The model chart whose series stand behind the engine chart's series: the chart of the engine
// chart's data source when it is the renderer's, else the given fallback.
std::shared_ptr<KrChart> SelectionChart(proxy::KRChart* native,
                                        const std::shared_ptr<KrChart>& fallback);

// Fills a selection payload from an engine record: both indices and the model series, set by
// name. The series is the model series behind the record's engine series, found as
// ModelSeriesAt finds it. Answers the model series (null when the engine series has none).
std::shared_ptr<ChartSeries> FillSelectionArgs(KrChart* chart, proxy::KRChart* native,
                                               const proxy::KRChartSelectionInfo& record,
                                               XForms::ChartSelectionEventArgs& args);

// A native view made from a data template for one item: the template's content, which must be
// a forms view, bound to the item and turned into a sized native view by its renderer. The view
// returned owns that renderer (and through it the forms view): they go when the engine lets go
// of it. Null when any piece is missing or the template's code throws.
std::shared_ptr<plat::ui::View> TemplateView(const std::shared_ptr<xf::DataTemplate>& dataTemplate,
                                             const xf::Object& item,
                                             const std::shared_ptr<KrChart>& chart);

// The item at an index of an items source that is a list; null for no list or an index outside
// it.
xf::Object ItemAt(const std::shared_ptr<xf::RefObject>& itemsSource, std::int64_t index);

// The platform view of an engine chart (null without one).
std::shared_ptr<plat::ui::View> ChartViewOf(const proxy::KRChart* chart);

// A coordinate narrowed to single precision, as the model's hooks take it: NaN stays NaN, and a
// value beyond the single range becomes an infinity of its sign rather than undefined.
float ToHookFloat(double value);
struct HookPoint {
  float x = 0, y = 0;
};
HookPoint ToHookPoint(plat::cg::Point point);

}  // namespace Kestrune::KrChart::XForms::iOS
