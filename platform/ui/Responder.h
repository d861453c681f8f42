#pragma once

#include <memory>
#include <vector>

namespace plat::ui {

class Touch;
class Event;

// Something that can receive touches. Touches a responder does not handle go to the next
// responder: a view's is its superview, a window's is the application (none here).
class Responder : public std::enable_shared_from_this<Responder> {
 public:
  Responder() = default;
  Responder(const Responder&) = delete;
  Responder& operator=(const Responder&) = delete;
  virtual ~Responder();

  // The next responder in the chain, or null at its end.
  virtual std::shared_ptr<Responder> nextResponder() const;

  // The default of each hands the touches on to nextResponder() unchanged.
  virtual void touchesBegan(const std::vector<std::shared_ptr<Touch>>& touches, Event* event);
  virtual void touchesMoved(const std::vector<std::shared_ptr<Touch>>& touches, Event* event);
  virtual void touchesEnded(const std::vector<std::shared_ptr<Touch>>& touches, Event* event);
  virtual void touchesCancelled(const std::vector<std::shared_ptr<Touch>>& touches, Event* event);
};

}  // namespace plat::ui
