/*
 * Places an application's own label view over the box that the trackball behavior draws. The
 * behavior and the point record are held weakly, so layout and drawing first fetch both and do
 * nothing more once either is gone. The geometry and the drawing itself come from the behavior.
 */
#include "engine/behaviors/KRChartTrackballView.h"

#include <utility>

#include "engine/behaviors/KRChartPointInfo.h"
#include "engine/behaviors/KRChartTrackballBehavior.h"
#include "engine/behaviors/KRChartTrackballStyles.h"
#include "platform/graphics/Color.h"

namespace kr {

KRChartTrackballView::KRChartTrackballView() : KRChartTrackballView(plat::cg::Rect{}) {}

KRChartTrackballView::KRChartTrackballView(const plat::cg::Rect& frame) : plat::ui::View(frame) {
  setBackgroundColor(plat::cg::Color::clearColor());
}

std::shared_ptr<KRChartTrackballView> KRChartTrackballView::makeWithCustomView(
    std::shared_ptr<plat::ui::View> view) {
  auto host = std::make_shared<KRChartTrackballView>();
  host->customView_ = std::move(view);
  return host;
}

void KRChartTrackballView::setCustomView(std::shared_ptr<plat::ui::View> view) {
  if (view == customView_) return;
  customView_ = std::move(view);
  if (customView_) addSubview(customView_);
}

void KRChartTrackballView::layoutSubviews() {
  plat::ui::View::layoutSubviews();
  const auto behavior = chartBehavior();
  const auto info = pointInfo();
  if (!behavior || !info || !customView_) return;
  const plat::cg::Rect content = behavior->contentFrameWithPointInfo(*info);
  const auto& margin = behavior->labelStyle()->margin();
  plat::cg::Rect frame = customView_->frame();
  // The view moves but keeps its own size. A content origin of (20, 30) with margins of 3 puts it
  // at (23, 33).
  frame.origin = {content.origin.x + margin.left, content.origin.y + margin.top};
  customView_->setFrame(frame);
}

void KRChartTrackballView::drawRect(const plat::cg::Rect& rect) {
  const auto behavior = chartBehavior();
  const auto info = pointInfo();
  if (behavior && info) behavior->drawRectWithPointInfo(rect, *info);
}

}  // namespace kr
