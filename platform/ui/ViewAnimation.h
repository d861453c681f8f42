#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/ui/View.h"

namespace plat::ui {

class ViewAnimationGroup;

// What View::animate sets up while its block runs: the parameters the block's changes are
// animated with, and the group that calls the completion once all of them have stopped.
// Blocks nest; the innermost one applies.
class ViewAnimationContext {
 public:
  ViewAnimationContext(double duration, double delay, ViewAnimationCurve curve,
                       std::shared_ptr<ViewAnimationGroup> group);
  ~ViewAnimationContext();
  ViewAnimationContext(const ViewAnimationContext&) = delete;
  ViewAnimationContext& operator=(const ViewAnimationContext&) = delete;

  // The innermost block running now, or null outside any.
  static ViewAnimationContext* current();

  // Called by the view setters after they stored the new model value: animate from the value
  // the layer showed before (its presentation) to the new one.
  void animateAlpha(View& view, double fromPresentation);
  void animateTransform(View& view, const cg::AffineTransform& oldModel,
                        const cg::AffineTransform& fromPresentation,
                        const cg::Point& positionFromPresentation);

 private:
  void remember(View& view);

  double duration_;
  double delay_;
  ViewAnimationCurve curve_;
  std::shared_ptr<ViewAnimationGroup> group_;
  ViewAnimationContext* outer_;
};

}  // namespace plat::ui
