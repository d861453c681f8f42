#pragma once

#include <memory>
#include <string_view>

#include "renderer/core/RendererTypes.h"

namespace plat::ns {
class Formatter;
}
namespace xf {
class RefObject;
class NotifyCollectionChangedEventArgs;
}  // namespace xf

namespace Kestrune::KrChart::XForms::iOS {

class ChartContext;

// The names under which the counterparts' handlers are kept in a chart's HandlerBook.
inline constexpr std::string_view kOnAxisPropertyChanged = "OnAxisPropertyChanged";
inline constexpr std::string_view kOnAxisPropertyChanging = "OnAxisPropertyChanging";
inline constexpr std::string_view kOnAxisStripLinesChanged = "OnAxisStripLinesChanged";
inline constexpr std::string_view kOnStripLinePropertyChanged = "OnStripLinePropertyChanged";
inline constexpr std::string_view kOnColorModelPropertyChanged = "OnColorModelPropertyChanged";

// The engine axis of a model axis. Made at the first request from the axis' kind (category,
// numerical, date-time, logarithmic; a subclass counts as its kind), replayed with the axis'
// recorded names through AxisRows(), then followed (OnAxisPropertyChanged, ...Changing) and
// stored as the axis' peer, in that order. Later requests answer the stored engine axis and do
// nothing else while the chart follows the axis; an axis it let go of (UnhookAxis), or whose
// stored engine axis no longer wraps an engine object (its proxy disposed), gets a new engine
// axis when it is asked for again. An axis of no kind (a bare ChartAxis or RangeAxisBase)
// gets no engine axis, yet is followed and its peer set to null, once per chart. Null for a null
// axis.
std::shared_ptr<proxy::KRAxis> GetOrCreateNativeCounterpart(ChartContext& ctx, ChartAxis* axis);

// Takes the handlers the axis mappers put on the axis' style objects off them (minor grid line
// and minor tick styles of a range axis, then title, axis line, label, major grid line, major
// tick and trackball label styles), each only when present.
void UnhookAxisStyles(ChartContext& ctx, ChartAxis* axis);
// Releases an axis the chart, a series or an indicator lets go of: its styles, then the two
// forwarders.
void UnhookAxis(ChartContext& ctx, ChartAxis* axis);

// A new label formatter for an engine axis: dates in RendererConstants::AxisDateFormat for a
// date-time axis, numbers in AxisNumberFormat for numerical and logarithmic axes, a formatter
// without a format for any other axis.
std::shared_ptr<plat::ns::Formatter> CreateDefaultAxisLabelFormatter(const proxy::KRAxis* axis);

// Strip lines. FollowStripLines stores the engine axis as the strip-line collection's peer and
// follows the collection's changes (OnAxisStripLinesChanged); the axis mappers call it when a
// StripLines collection is mapped. UnfollowStripLines takes the handler off again.
void FollowStripLines(ChartContext& ctx, xf::RefObject* collection,
                      const std::shared_ptr<proxy::KRAxis>& axis);
void UnfollowStripLines(ChartContext& ctx, xf::RefObject* collection);
// Add appends the new engine strip line whatever the index; Remove takes the old one off;
// Replace and Move remove the old and append the new; Reset unhooks every strip line the
// collection held before its clear (ItemsBeforeClear), empties that list and clears the engine
// axis' strip lines.
void OnAxisStripLinesChanged(ChartContext& ctx, xf::RefObject& sender,
                             const xf::NotifyCollectionChangedEventArgs& change);
// The engine strip line of a model strip line: made from its kind (StripLineKinds()), replayed,
// stored as its peer (null for no kind) and followed (HookStripLine). Null for no kind.
std::shared_ptr<proxy::KRChartStripLine> CreateNativeStripLine(ChartContext& ctx,
                                                               ChartStripLine& line);
// Follows a strip line's changes onto its peer through StripLineRows().
void HookStripLine(ChartContext& ctx, ChartStripLine& line);
void UnhookStripLine(ChartContext& ctx, ChartStripLine& line);

// The colour model: Palette 0 to 4 sets the engine palette (other values change nothing),
// CustomColors sets the engine colours in order (null changes nothing); every call then stores
// the engine colour model as the model's peer.
void MapChartColorModelProperty(ChartContext& ctx, std::string_view name, ChartColorModel& model,
                                const std::shared_ptr<proxy::KRChartColorModel>& native);
// Follows later changes of a colour model onto its peer, and stops.
void HookColorModel(ChartContext& ctx, ChartColorModel& model);
void UnhookColorModel(ChartContext& ctx, ChartColorModel& model);

}  // namespace Kestrune::KrChart::XForms::iOS
