// The chart and tooltip members that send no engine message of their own name.
#include "binding/NativeMessaging.h"
#include "binding/generated/ChartProxies.h"
#include "engine/behaviors/KRChartTooltip.h"
#include "engine/chart/KRChart.h"

namespace Kestrune::KrChart::iOS {

// The engine has no message of this name; its clip rectangle is the one of the last layout
// pass, which is what the caller asks for.
plat::cg::Rect KRChart::GetChartClipRect(const plat::cg::Rect&) {
  auto* h = detail::NativeOf<kr::KRChart>(*this);
  if (!h) return {};
  return h->chartClipRect();
}

// Likewise: the tooltip's text colour, after the argument's null test.
std::shared_ptr<UIColor> KRChartTooltip::GetTextColor(const std::shared_ptr<UIColor>& color) {
  detail::NotNull(color, "color");
  auto* h = detail::NativeOf<kr::KRChartTooltip>(*this);
  if (!h) return nullptr;
  return detail::OutColor(h->textColor());
}

}  // namespace Kestrune::KrChart::iOS
