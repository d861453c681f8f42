#pragma once

#include <vector>

#include "platform/ui/GestureRecognizer.h"

namespace plat::ui {

// A continuous gesture: numberOfTouchesRequired fingers held still (within allowableMovement of
// where they went down) for minimumPressDuration. It begins when that time is up, changes as the
// fingers then move (without limit) and ends when one lifts. Lifting or moving too far before the
// time is up, or more fingers than required, makes it fail.
class LongPressGestureRecognizer : public GestureRecognizer {
 public:
  static constexpr double kDefaultMinimumPressDuration = 0.5;
  static constexpr double kDefaultAllowableMovement = 10;

  using GestureRecognizer::GestureRecognizer;

  double minimumPressDuration() const { return minimumPressDuration_; }
  // Negative or not-a-number values count as 0 (the press begins at the next run-loop turn).
  void setMinimumPressDuration(double seconds);
  double allowableMovement() const { return allowableMovement_; }
  // Negative or not-a-number values count as 0.
  void setAllowableMovement(double points);
  int numberOfTouchesRequired() const { return touchesRequired_; }
  // Values below 1 count as 1.
  void setNumberOfTouchesRequired(int touches);

  void touchesBegan(const TouchList& touches, Event& event) override;
  void touchesMoved(const TouchList& touches, Event& event) override;
  void touchesEnded(const TouchList& touches, Event& event) override;
  void touchesCancelled(const TouchList& touches, Event& event) override;

 protected:
  void reset() override;
  void timerDidFire() override;

 private:
  struct Start {
    const Touch* touch;
    cg::Point location;
  };

  double minimumPressDuration_ = kDefaultMinimumPressDuration;
  double allowableMovement_ = kDefaultAllowableMovement;
  int touchesRequired_ = 1;
  std::vector<Start> starts_;
};

}  // namespace plat::ui
