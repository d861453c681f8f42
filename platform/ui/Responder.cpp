/*
 * Default behaviour of the responder chain: a touch callback asks nextResponder() for the next
 * link and repeats the same call there, so an unhandled touch climbs until an override keeps it or
 * the chain ends.
 */
#include "platform/ui/Responder.h"

namespace plat::ui {

Responder::~Responder() = default;

std::shared_ptr<Responder> Responder::nextResponder() const {
  // Null stops the climb, and touches that got this far are dropped.
  return nullptr;
}

void Responder::touchesBegan(const std::vector<std::shared_ptr<Touch>>& touches, Event* event) {
  if (auto next = nextResponder()) next->touchesBegan(touches, event);
}

void Responder::touchesMoved(const std::vector<std::shared_ptr<Touch>>& touches, Event* event) {
  if (auto next = nextResponder()) next->touchesMoved(touches, event);
}

void Responder::touchesEnded(const std::vector<std::shared_ptr<Touch>>& touches, Event* event) {
  if (auto next = nextResponder()) next->touchesEnded(touches, event);
}

void Responder::touchesCancelled(const std::vector<std::shared_ptr<Touch>>& touches, Event* event) {
  if (auto next = nextResponder()) next->touchesCancelled(touches, event);
}

}  // namespace plat::ui
