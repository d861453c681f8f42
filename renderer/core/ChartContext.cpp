/*
 * Links engine charts to the contexts that serve them: SetNativeChart records a context under the
 * chart's address, For looks it up and the destructor clears it. The map holds weak references, so
 * it keeps no context alive.
 */
#include "renderer/core/ChartContext.h"

#include "binding/generated/ChartProxies.h"
#include "model/control/KrChart.h"

namespace Kestrune::KrChart::XForms::iOS {

ChartContext::ChartContext(const std::shared_ptr<KrChart>& chart, PeerStore* peers)
    : chart_(chart), peers_(peers ? peers : &PeerStore::Default()) {}

namespace {
// Engine chart proxies to the contexts that serve them. Main thread only, like all renderer code.
std::unordered_map<const proxy::KRChart*, std::weak_ptr<ChartContext>>& Registry() {
  static std::unordered_map<const proxy::KRChart*, std::weak_ptr<ChartContext>> registry;
  return registry;
}
}  // namespace

ChartContext::~ChartContext() {
  handlers_.RemoveAll();
  if (nativeChart_) {
    auto it = Registry().find(nativeChart_.get());
    // This context's own weak reference has expired by now; a live entry means another context has
    // since taken the chart, and that entry must stay.
    if (it != Registry().end() && it->second.expired()) Registry().erase(it);
  }
}

void ChartContext::SetNativeChart(std::shared_ptr<proxy::KRChart> chart) {
  if (nativeChart_) Registry().erase(nativeChart_.get());
  nativeChart_ = std::move(chart);
  // For a context that no shared_ptr owns, this stores an empty reference, and For returns null
  // for it.
  if (nativeChart_) Registry()[nativeChart_.get()] = weak_from_this();
}

std::shared_ptr<ChartContext> ChartContext::For(const proxy::KRChart* chart) {
  if (!chart) return nullptr;
  auto it = Registry().find(chart);
  if (it == Registry().end()) return nullptr;
  auto ctx = it->second.lock();
  if (!ctx) Registry().erase(it);
  return ctx;
}

}  // namespace Kestrune::KrChart::XForms::iOS
