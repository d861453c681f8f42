// The values the renderer reads (and the one it writes) by name: the engine keeps them without a
// member the binding exposes.
#include <any>
#include <string>

#include "binding/NativeMessaging.h"
#include "binding/generated/AllProxies.h"
#include "engine/chart/KRChart.h"

namespace Kestrune::KrChart::iOS {

std::any KRChart::ValueForKey(const std::string& key) {
  auto* h = detail::NativeOf<kr::KRChart>(*this);
  if (key == "tooltipView") {
    return h ? h->tooltipView() : std::shared_ptr<plat::ui::View>();
  }
  return UIView::ValueForKey(key);
}

void KRChart::SetValueForKey(const std::any& value, const std::string& key) {
  UIView::SetValueForKey(value, key);
}

}  // namespace Kestrune::KrChart::iOS
