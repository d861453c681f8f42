/*
 * Hosts a text or a custom view in a bubble and leaves geometry and painting to its behaviour,
 * which it holds weakly. Once that behaviour is gone, layout leaves the custom view where it is
 * and drawing paints nothing.
 */
#include "engine/behaviors/KRChartTooltip.h"

#include <utility>

#include "engine/behaviors/KRChartTooltipBehavior.h"
#include "platform/graphics/Context.h"

namespace kr {

KRChartTooltip::KRChartTooltip() : KRChartTooltip(plat::cg::Rect{}) {}

KRChartTooltip::KRChartTooltip(const plat::cg::Rect& frame) : plat::ui::View(frame) {
  setBackgroundColor(plat::cg::Color::clearColor());
}

std::shared_ptr<KRChartTooltip> KRChartTooltip::makeWithText(std::string text) {
  auto tooltip = std::make_shared<KRChartTooltip>();
  // Stored directly, as a new bubble has no behaviour to pass the text on to.
  tooltip->text_ = std::move(text);
  return tooltip;
}

std::shared_ptr<KRChartTooltip> KRChartTooltip::makeWithCustomView(
    std::shared_ptr<plat::ui::View> view) {
  auto tooltip = std::make_shared<KRChartTooltip>();
  tooltip->setCustomView(std::move(view));
  return tooltip;
}

void KRChartTooltip::setText(std::optional<std::string> text) {
  // Passed on before the move below takes the string away.
  if (const auto behavior = chartBehavior()) behavior->setActualMessage(text);
  text_ = std::move(text);
}

void KRChartTooltip::setCustomView(std::shared_ptr<plat::ui::View> view) {
  if (view == customView_) return;
  customView_ = std::move(view);
  if (customView_) addSubview(customView_);
}

void KRChartTooltip::layoutSubviews() {
  plat::ui::View::layoutSubviews();
  const auto behavior = chartBehavior();
  if (!customView_ || !behavior) return;
  const plat::cg::Rect content = behavior->contentFrame();
  const auto& insets = behavior->edgeInsets();
  plat::cg::Rect frame = customView_->frame();
  // Places the view inside the insets of the content box; its size is kept.
  frame.origin = {content.origin.x + insets.left, content.origin.y + insets.top};
  customView_->setFrame(frame);
}

void KRChartTooltip::drawRect(const plat::cg::Rect& rect) {
  if (const auto behavior = chartBehavior()) behavior->drawRect(rect);
}

}  // namespace kr
