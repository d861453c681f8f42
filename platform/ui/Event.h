#pragma once

#include <memory>
#include <vector>

namespace plat::ui {

class GestureRecognizer;
class Touch;
class TouchDispatcher;
class View;

enum class EventType { Touches = 0 };

// A touch event: the state of every finger at one instant. The dispatcher hands the same event
// object to the recognisers and the responders of one delivery; the touches that changed are the
// ones passed beside it, the others are in allTouches() with their own phases.
class Event {
 public:
  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  EventType type() const { return EventType::Touches; }
  double timestamp() const { return timestamp_; }

  // Every touch down at this instant, including the ones that end with it.
  const std::vector<std::shared_ptr<Touch>>& allTouches() const { return touches_; }
  // The touches whose hit view is `view`.
  std::vector<std::shared_ptr<Touch>> touchesForView(const View* view) const;
  // The touches the recogniser is following.
  std::vector<std::shared_ptr<Touch>> touchesForGestureRecognizer(
      const GestureRecognizer* recognizer) const;

 private:
  friend class TouchDispatcher;

  double timestamp_ = 0;
  std::vector<std::shared_ptr<Touch>> touches_;
};

}  // namespace plat::ui
