#pragma once

#include <vector>

#include "platform/ui/GestureRecognizer.h"

namespace plat::ui {

// A discrete gesture: numberOfTapsRequired taps with numberOfTouchesRequired fingers each. It is
// recognised when the last finger of the last tap lifts. It fails when a finger wanders more
// than kAllowableMovement from where it went down, when a tap is held longer than
// kMaximumTapDuration (a long press is no tap, and the views get its end), when more fingers than
// required take part in a tap, when a tap ends with fewer, when the next tap does not go down
// within kMaximumTapInterval of the previous lift, or when it goes down further than
// kMaximumTapDistance from the first.
class TapGestureRecognizer : public GestureRecognizer {
 public:
  static constexpr double kAllowableMovement = 10;
  static constexpr double kMaximumTapDuration = 0.75;
  static constexpr double kMaximumTapInterval = 0.35;
  static constexpr double kMaximumTapDistance = 45;

  using GestureRecognizer::GestureRecognizer;

  int numberOfTapsRequired() const { return tapsRequired_; }
  // Values below 1 count as 1.
  void setNumberOfTapsRequired(int taps);
  int numberOfTouchesRequired() const { return touchesRequired_; }
  // Values below 1 count as 1.
  void setNumberOfTouchesRequired(int touches);

  // The fingers of the current (or just recognised) tap.
  std::size_t numberOfTouches() const override;

  void touchesBegan(const TouchList& touches, Event& event) override;
  void touchesMoved(const TouchList& touches, Event& event) override;
  void touchesEnded(const TouchList& touches, Event& event) override;
  void touchesCancelled(const TouchList& touches, Event& event) override;

  // A tap that needs fewer taps than this one does not stop this one's sequence.
  bool canBePreventedByGestureRecognizer(const GestureRecognizer& preventing) const override;

 protected:
  void reset() override;
  void timerDidFire() override;

 private:
  struct Start {
    const Touch* touch;
    cg::Point location;
  };

  int tapsRequired_ = 1;
  int touchesRequired_ = 1;
  int tapsCompleted_ = 0;
  std::size_t fingersInTap_ = 0;
  bool tapInProgress_ = false;
  cg::Point firstTapLocation_;
  std::vector<Start> starts_;
};

}  // namespace plat::ui
