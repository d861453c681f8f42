#pragma once

#include <deque>

#include "platform/ui/GestureRecognizer.h"

namespace plat::ui {

// A continuous gesture: between minimumNumberOfTouches and maximumNumberOfTouches fingers that
// move together. It begins once their centroid has moved kBeginThreshold points from where it
// started (and the delegate agrees), changes with every move and ends when fewer fingers than
// the minimum remain. More fingers than the maximum before it begins make it fail; after it began
// the extra fingers are ignored.
//
// The translation counts from where the fingers went down, so content that follows it stays
// under the finger; fingers joining or leaving do not make it jump. The velocity is measured
// over the last kVelocityWindow seconds of movement.
class PanGestureRecognizer : public GestureRecognizer {
 public:
  static constexpr double kBeginThreshold = 10;
  static constexpr double kVelocityWindow = 0.1;

  using GestureRecognizer::GestureRecognizer;

  std::size_t minimumNumberOfTouches() const { return minimumTouches_; }
  // Values below 1 count as 1.
  void setMinimumNumberOfTouches(std::size_t touches);
  std::size_t maximumNumberOfTouches() const { return maximumTouches_; }
  void setMaximumNumberOfTouches(std::size_t touches);

  // The movement in the view's coordinates (null: the root view's) since the gesture started or
  // since the last setTranslation.
  cg::Point translationInView(const View* view) const;
  // Makes the current translation read `translation` in the view's coordinates (usually zero,
  // so that each action sees only the movement since the previous one). The velocity is kept.
  // Non-finite values are ignored.
  void setTranslation(cg::Point translation, const View* view);
  // Points per second in the view's coordinates.
  cg::Point velocityInView(const View* view) const;

  void touchesBegan(const TouchList& touches, Event& event) override;
  void touchesMoved(const TouchList& touches, Event& event) override;
  void touchesEnded(const TouchList& touches, Event& event) override;
  void touchesCancelled(const TouchList& touches, Event& event) override;

 protected:
  void reset() override;

 private:
  struct Sample {
    double time;
    cg::Point movement;
  };

  void addSample(double time);

  std::size_t minimumTouches_ = 1;
  std::size_t maximumTouches_ = static_cast<std::size_t>(-1);
  bool tracking_ = false;
  // Movement of the centroid in root coordinates: offset_ + (centroid - reference_). When fingers
  // join or leave, the movement so far goes into offset_ and the reference becomes the new
  // centroid, so that the movement does not jump.
  cg::Point offset_;
  cg::Point reference_;
  cg::Point movement_;
  // What setTranslation added (root coordinates); the velocity does not see it.
  cg::Point adjustment_;
  std::deque<Sample> samples_;
  cg::Point velocity_;
};

}  // namespace plat::ui
