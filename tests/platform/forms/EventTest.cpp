/*
 * Checks how an event keeps, calls and drops handlers: by target and method, by key, and for
 * targets that no longer exist. The listener's two methods log different numbers, so a log shows
 * which handler ran and in what order.
 */
#include "platform/forms/Event.h"

#include <gtest/gtest.h>

namespace {

class Listener : public xf::RefObject {
 public:
  void OnA(int v) { log.push_back(v); }
  void OnB(int v) { log.push_back(100 + v); }
  std::vector<int> log;
};

TEST(EventTest, AddAndRemoveByTargetAndMethodRemovingTheLastMatch) {
  xf::Event<int> event;
  auto a = std::make_shared<Listener>();
  auto b = std::make_shared<Listener>();
  event.Add(a.get(), &Listener::OnA);
  event.Add(a.get(), &Listener::OnA);  // duplicates allowed
  event.Add(a.get(), &Listener::OnB);
  event.Add(b.get(), &Listener::OnA);
  event.Raise(1);
  EXPECT_EQ(a->log, (std::vector<int>{1, 1, 101}));
  event.Remove(a.get(), &Listener::OnA);
  event.Remove(b.get(), &Listener::OnB);  // not subscribed: nothing
  a->log.clear();
  event.Raise(2);
  EXPECT_EQ(a->log, (std::vector<int>{2, 102}));
  EXPECT_EQ(b->log, (std::vector<int>{1, 2}));
  EXPECT_EQ(event.Count(), 3u);
}

TEST(EventTest, HandlersThatRemoveThemselvesOrOthersWhileRunning) {
  xf::Event<int> event;
  std::vector<std::string> log;
  // Both keys are captured by reference and read only when the event is raised, after each has
  // been assigned.
  xf::HandlerKey second;
  xf::HandlerKey first = event.Add([&](int) {
    log.push_back("first");
    event.Remove(first);
    event.Remove(second);
  });
  second = event.Add([&](int) { log.push_back("second"); });
  event.Raise(0);  // the running raise keeps its snapshot
  // Both handlers are gone by now, so this raise adds nothing to the log.
  event.Raise(0);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  EXPECT_FALSE(event.HasHandlers());
}

TEST(EventTest, TargetsAreHeldWeakly) {
  xf::Event<int> event;
  auto listener = std::make_shared<Listener>();
  std::weak_ptr<Listener> weak = listener;
  event.Add(listener.get(), &Listener::OnA);
  // Drops the only strong reference; the subscription must not count as one.
  listener.reset();
  EXPECT_TRUE(weak.expired());
  event.Raise(3);  // skipped, no crash
}

}  // namespace
