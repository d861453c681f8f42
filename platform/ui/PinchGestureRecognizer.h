#pragma once

#include <deque>

#include "platform/ui/GestureRecognizer.h"

namespace plat::ui {

// A continuous gesture with two fingers. It begins once the distance between them has changed by
// kBeginThreshold points (and the delegate agrees), changes with every move and ends when one of
// them lifts. A third finger is ignored. The location is the centroid of the two.
class PinchGestureRecognizer : public GestureRecognizer {
 public:
  static constexpr double kBeginThreshold = 8;
  static constexpr double kVelocityWindow = 0.1;

  using GestureRecognizer::GestureRecognizer;

  // The distance between the fingers now over the distance when the gesture started (or at the
  // last setScale, which counts as that scale). 1 while they are at one point.
  double scale() const;
  // Makes the current scale read `scale` (usually 1, so that each action sees only the change
  // since the previous one). Values that are not finite and above 0 are ignored.
  void setScale(double scale);
  // Change of the scale per second.
  double velocity() const { return velocity_; }

  void touchesBegan(const TouchList& touches, Event& event) override;
  void touchesMoved(const TouchList& touches, Event& event) override;
  void touchesEnded(const TouchList& touches, Event& event) override;
  void touchesCancelled(const TouchList& touches, Event& event) override;

 protected:
  void reset() override;

 private:
  struct Sample {
    double time;
    double scale;
  };

  // Distance between the (first two) followed touches; live ones only or all of them.
  double currentDistance(bool liveOnly) const;
  void addSample(double time);

  bool measuring_ = false;
  double startDistance_ = 0;
  double distance_ = 0;
  // The distance at which the scale reads 1; setScale moves it.
  double reference_ = 0;
  std::deque<Sample> samples_;
  double velocity_ = 0;
};

}  // namespace plat::ui
