#pragma once

#include <memory>
#include <string_view>

#include "engine/behaviors/KRChartBehavior.h"
#include "platform/ui/GestureRecognizer.h"

namespace kr {

// Connects the gesture recognisers of a behaviour to the behaviour: it is the
// recognisers' delegate and the target of their actions. A recogniser holds it
// weakly and the behaviour owns it, so a recogniser left on a chart view after
// its behaviour is gone calls nobody. During an action the behaviour is kept
// alive, so a delegate callback that drops the behaviour from its chart does
// not pull it away under the running handler.
//
// B answers gestureRecognizerShouldBegin and gestureRecognizerShouldReceiveTouch
// when the bridge is asked to forward them.
template <class B>
class KRBehaviorGestureBridge : public plat::ui::GestureRecognizerDelegate {
 public:
  using Action = void (B::*)(plat::ui::GestureRecognizer&);

  KRBehaviorGestureBridge(B* owner, bool forwardsShouldBegin, bool forwardsShouldReceiveTouch)
      : owner_(owner),
        forwardsShouldBegin_(forwardsShouldBegin),
        forwardsShouldReceiveTouch_(forwardsShouldReceiveTouch) {}

  // Makes `action` of the owner a target of the recogniser.
  static void bind(const std::shared_ptr<KRBehaviorGestureBridge>& bridge,
                   plat::ui::GestureRecognizer& recognizer, Action action) {
    std::weak_ptr<KRBehaviorGestureBridge> weak = bridge;
    recognizer.addTarget([weak, action](plat::ui::GestureRecognizer& fired) {
      const auto self = weak.lock();
      if (!self) return;
      const auto keepAlive = self->owner_->weak_from_this().lock();
      (self->owner_->*action)(fired);
    });
  }

  bool respondsTo(std::string_view selector) const override {
    return (forwardsShouldBegin_ && selector == kShouldBegin) ||
           (forwardsShouldReceiveTouch_ && selector == kShouldReceiveTouch);
  }
  bool gestureRecognizerShouldBegin(plat::ui::GestureRecognizer& recognizer) override {
    return owner_->gestureRecognizerShouldBegin(recognizer);
  }
  bool gestureRecognizerShouldReceiveTouch(plat::ui::GestureRecognizer& recognizer,
                                           plat::ui::Touch& touch) override {
    return owner_->gestureRecognizerShouldReceiveTouch(recognizer, touch);
  }

 private:
  B* owner_;
  bool forwardsShouldBegin_;
  bool forwardsShouldReceiveTouch_;
};

}  // namespace kr
