#pragma once

// Shared fixtures of the touch and gesture tests: a root view under a virtual run loop, a view
// that logs the touches it is sent, and a recorder of recogniser actions.

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Event.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Touch.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/TouchScript.h"
#include "platform/ui/View.h"

namespace plat::ui::testing {

using Log = std::vector<std::string>;

// Logs "name:phase" for every touch message; hands the touches on up the responder chain unless
// it is told to keep them.
class LoggingView : public View {
 public:
  LoggingView(std::string name, Log* log, const cg::Rect& frame)
      : View(frame), name_(std::move(name)), log_(log) {}

  bool keepsTouches = false;
  TouchList lastTouches;

  void touchesBegan(const TouchList& touches, Event* event) override {
    record("began", touches);
    if (!keepsTouches) View::touchesBegan(touches, event);
  }
  void touchesMoved(const TouchList& touches, Event* event) override {
    record("moved", touches);
    if (!keepsTouches) View::touchesMoved(touches, event);
  }
  void touchesEnded(const TouchList& touches, Event* event) override {
    record("ended", touches);
    if (!keepsTouches) View::touchesEnded(touches, event);
  }
  void touchesCancelled(const TouchList& touches, Event* event) override {
    record("cancelled", touches);
    if (!keepsTouches) View::touchesCancelled(touches, event);
  }

 private:
  void record(const char* phase, const TouchList& touches) {
    lastTouches = touches;
    log_->push_back(name_ + ":" + phase);
  }

  std::string name_;
  Log* log_;
};

// Adds a target that logs "name:<state number>" and remembers the location in the root view.
inline GestureRecognizer::TargetId logActions(GestureRecognizer& recognizer, std::string name,
                                              Log* log) {
  return recognizer.addTarget([name = std::move(name), log](GestureRecognizer& r) {
    log->push_back(name + ":" + std::to_string(static_cast<int>(r.state())));
  });
}

// A root view of 400 x 300 points with a dispatcher and a script, under a fresh virtual clock.
class TouchTest : public ::testing::Test {
 protected:
  template <class R>
  std::shared_ptr<R> add(const std::shared_ptr<View>& view, const std::string& name) {
    auto recognizer = std::make_shared<R>();
    logActions(*recognizer, name, &log);
    view->addGestureRecognizer(recognizer);
    return recognizer;
  }

  std::shared_ptr<LoggingView> addView(const std::string& name, const cg::Rect& frame,
                                       const std::shared_ptr<View>& parent = nullptr) {
    auto view = std::make_shared<LoggingView>(name, &log, frame);
    (parent ? parent : std::static_pointer_cast<View>(root))->addSubview(view);
    return view;
  }

  // Entries of the log that start with the prefix.
  std::vector<std::string> entries(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& entry : log) {
      if (entry.rfind(prefix, 0) == 0) out.push_back(entry);
    }
    return out;
  }

  // The recognisers' entries (their state numbers), without the views'.
  std::vector<std::string> actions() const {
    std::vector<std::string> out;
    for (const auto& entry : log) {
      const auto colon = entry.find(':');
      if (colon + 1 < entry.size() && std::isdigit(static_cast<unsigned char>(entry[colon + 1]))) {
        out.push_back(entry);
      }
    }
    return out;
  }

  ns::ScopedVirtualRunLoop loop_;
  Log log;
  std::shared_ptr<LoggingView> root =
      std::make_shared<LoggingView>("root", &log, cg::Rect(0, 0, 400, 300));
  std::shared_ptr<TouchDispatcher> dispatcher = TouchDispatcher::make(root);
  TouchScript script{dispatcher};
};

}  // namespace plat::ui::testing
