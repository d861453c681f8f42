#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "renderer/core/RendererTypes.h"

namespace xf {
class RefObject;
class PropertyChangingEventArgs;
}  // namespace xf

namespace Kestrune::KrChart::iOS {
class KRTechnicalIndicator;
}

namespace Kestrune::KrChart::XForms::iOS {

class ChartContext;

// One kind of indicator: the model class (a subclass counts as its kind), the engine indicator
// made for it and its class mapper, which hands the names it does not know to the indicator
// base's mapper. The mapper answers false for a name no mapper of the chain knows, and for
// objects that are not of the row's classes.
struct IndicatorKind {
  std::string_view modelClass;
  bool (*accepts)(const TechnicalIndicator& indicator);
  std::shared_ptr<TechnicalIndicator> (*makeModel)();  // one of exactly the row's class
  std::shared_ptr<proxy::KRTechnicalIndicator> (*make)();
  bool (*map)(ChartContext& ctx, std::string_view name, TechnicalIndicator& indicator,
              proxy::KRTechnicalIndicator& native);
};

// The ten kinds (AD, ATR, BB, EMA, MACD, Momentum, RSI, SMA, Stochastic, TMA): none derives
// from another, so the first row that accepts an indicator is its only one. A bare
// TechnicalIndicator gets no engine indicator.
std::span<const IndicatorKind> IndicatorKindTable();
const IndicatorKind* FindIndicatorKind(const TechnicalIndicator& indicator);

// The base mapper: series name, animation, visibility, the two axes (the engine counterpart of
// the model axis; no axis, or one without a counterpart, leaves the indicator on its series' or
// the chart's axes), animation duration and stroke width.
bool MapIndicatorBaseProperty(ChartContext& ctx, std::string_view name,
                              TechnicalIndicator& indicator, proxy::KRTechnicalIndicator& native);
// One name through the mapper of the indicator's kind; false for an indicator of no kind.
bool MapIndicatorOfKind(ChartContext& ctx, std::string_view name, TechnicalIndicator& indicator,
                        proxy::KRTechnicalIndicator& native);

// Before an indicator's XAxis or YAxis is replaced: the old axis is released (its style handlers
// and its two forwarders) unless the chart, a series or another indicator still uses it. The
// chart mapping subscribes it (Hooks().indicatorPropertyChanging).
void OnIndicatorPropertyChanging(ChartContext& ctx, xf::RefObject& sender,
                                 const xf::PropertyChangingEventArgs& e);
// Releases both axes of an indicator the renderer gives up, each as above
// (Hooks().releaseIndicatorAxes).
void ReleaseIndicatorAxes(ChartContext& ctx, TechnicalIndicator& indicator);

// Adds the indicator kind and rows and the indicator hooks (run once by RegisterRendererRows()).
void RegisterIndicatorRows();

}  // namespace Kestrune::KrChart::XForms::iOS
