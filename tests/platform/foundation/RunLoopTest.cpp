/*
 * Tests the run loop's timers, observers and turns, mainly on a virtual clock that moves only when
 * a test calls advance(). A turn fires the due timers and then runs the observers by stage.
 * runUntilIdle() repeats turns at the current instant, and both calls return false when a loop
 * keeps asking for more turns than the bound allows. The fixture installs its virtual loop as the
 * main loop, which is where Timer::scheduledTimer() puts its timers. The last test uses a real
 * clock and schedules on its own loop directly.
 */
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace plat::ns {
namespace {

class RunLoopTest : public ::testing::Test {
 protected:
  ScopedVirtualRunLoop loop_;
  RunLoop& loop() { return loop_.loop(); }
};

TEST_F(RunLoopTest, TimersFireInDueOrderTiesInCreationOrderAtTheirDueTime) {
  std::vector<std::string> fired;
  std::vector<double> times;
  // The returned action copies the name, since the parameter is gone once record() returns; the
  // two logs are captured by reference.
  auto record = [&](std::string name) {
    return [&, name](Timer&) {
      fired.push_back(name);
      times.push_back(loop().mediaTime());
    };
  };
  Timer::scheduledTimer(0.5, record("c"));
  Timer::scheduledTimer(0.2, record("a"));
  Timer::scheduledTimer(0.5, record("d"));
  Timer::scheduledTimer(0.2, record("b"));
  Timer::scheduledTimer(2.0, record("late"));

  EXPECT_TRUE(loop().advance(1.0));
  EXPECT_EQ(fired, (std::vector<std::string>{"a", "b", "c", "d"}));
  // Actions see the clock at their own due time, not at the 1.0 that advance() is heading for.
  EXPECT_EQ(times, (std::vector<double>{0.2, 0.2, 0.5, 0.5}));
  EXPECT_DOUBLE_EQ(loop().mediaTime(), 1.0);
  EXPECT_EQ(loop().pendingTimerCount(), 1u);
}

TEST_F(RunLoopTest, TimerScheduledDuringATurnForNowFiresInTheNextTurn) {
  std::vector<std::uint64_t> turns;
  Timer::scheduledTimer(0, [&](Timer&) {
    turns.push_back(loop().turnCount());
    // The inner timer is due at once but must wait for the next turn. Firing it in the same turn
    // would let a chain of such timers hold up the observers.
    Timer::scheduledTimer(0, [&](Timer&) { turns.push_back(loop().turnCount()); });
  });
  EXPECT_TRUE(loop().runUntilIdle());
  ASSERT_EQ(turns.size(), 2u);
  EXPECT_EQ(turns[1], turns[0] + 1);
}

TEST_F(RunLoopTest, TimerCarriesUserInfoAndHoldsItsTargetUntilItFires) {
  auto target = std::make_shared<int>(7);
  std::weak_ptr<int> weak = target;
  int seen = 0;
  // The action holds its own copy of the shared pointer, so after the reset below the timer alone
  // keeps the target alive. The result is 7 + 35 = 42.
  auto timer = Timer::scheduledTimer(
      1.0, [&seen, target](Timer& t) { seen = *target + std::any_cast<int>(t.userInfo()); }, 35);
  target.reset();
  EXPECT_FALSE(weak.expired()) << "a scheduled timer keeps what its action captured";
  EXPECT_TRUE(timer->isValid());
  EXPECT_DOUBLE_EQ(timer->fireDate(), 1.0);

  loop().advance(1.0);
  EXPECT_EQ(seen, 42);
  EXPECT_FALSE(timer->isValid());
  EXPECT_TRUE(weak.expired()) << "a fired timer lets go of its action";
  // The user info outlives the action: it is still readable after the timer has fired.
  EXPECT_EQ(std::any_cast<int>(timer->userInfo()), 35);
}

TEST_F(RunLoopTest, InvalidatedTimerNeverFiresAndReleasesItsTarget) {
  auto target = std::make_shared<int>(1);
  std::weak_ptr<int> weak = target;
  int fired = 0;
  auto timer = Timer::scheduledTimer(0.1, [&fired, target](Timer&) { ++fired; });
  target.reset();
  timer->invalidate();
  // The target is released by invalidate() itself, before the loop runs again.
  EXPECT_TRUE(weak.expired());
  timer->invalidate();  // harmless when repeated
  loop().advance(1);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(loop().pendingTimerCount(), 0u);
}

TEST_F(RunLoopTest, TimerInvalidatedByAnEarlierTimerOfTheSameTurnDoesNotFire) {
  int fired = 0;
  std::shared_ptr<Timer> second;
  // Both timers are due at 0.1 and the older fires first. The second is assigned before advance()
  // runs, so the captured pointer is set by then.
  Timer::scheduledTimer(0.1, [&](Timer& self) {
    self.invalidate();  // harmless from inside its own action
    second->invalidate();
  });
  second = Timer::scheduledTimer(0.1, [&](Timer&) { ++fired; });
  loop().advance(0.1);
  EXPECT_EQ(fired, 0);
}

TEST_F(RunLoopTest, ObserversRunAfterTimersInOrderTiesInRegistrationOrder) {
  std::vector<std::string> log;
  // Stages are registered out of order on purpose: the stage decides the order, and registration
  // order only settles the tie between the two layout observers.
  loop().addObserver(RunLoopStage::kDisplay, [&] { log.push_back("display"); });
  loop().addObserver(RunLoopStage::kLayout, [&] { log.push_back("layout1"); });
  loop().addObserver(RunLoopStage::kComposite, [&] { log.push_back("composite"); });
  loop().addObserver(RunLoopStage::kLayout, [&] { log.push_back("layout2"); });
  loop().addObserver(RunLoopStage::kDisplayLinks, [&] { log.push_back("links"); });
  Timer::scheduledTimer(0, [&](Timer&) { log.push_back("timer"); });
  loop().runUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"timer", "links", "layout1", "layout2", "display",
                                           "composite"}));
}

TEST_F(RunLoopTest, RemovedObserverStopsRunningEvenLaterInTheSameTurn) {
  int a = 0, b = 0;
  // The first observer captures the id by reference, since the second one does not exist yet.
  std::uint64_t idB = 0;
  loop().addObserver(1, [&] {
    ++a;
    loop().removeObserver(idB);
  });
  idB = loop().addObserver(2, [&] { ++b; });
  loop().wakeUp();
  loop().runUntilIdle();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  loop().removeObserver(12345);  // unknown id: nothing happens
}

TEST_F(RunLoopTest, WakeUpRequestsOneTurnAndAnIdleLoopRunsNone) {
  int turns = 0;
  loop().addObserver(0, [&] { ++turns; });
  EXPECT_TRUE(loop().runUntilIdle());
  EXPECT_EQ(turns, 0);
  loop().wakeUp();
  // Two requests before a turn merge into one.
  loop().wakeUp();
  EXPECT_TRUE(loop().needsTurn());
  EXPECT_TRUE(loop().runUntilIdle());
  EXPECT_EQ(turns, 1);
  EXPECT_FALSE(loop().needsTurn());
}

TEST_F(RunLoopTest, LoopThatKeepsRequestingTurnsStopsAtTheBound) {
  int turns = 0;
  loop().addObserver(0, [&] {
    // Each turn asks for another, so the loop never becomes idle; runUntilIdle() gives up after
    // exactly the maximum number of turns.
    ++turns;
    loop().wakeUp();
  });
  loop().wakeUp();
  EXPECT_FALSE(loop().runUntilIdle());
  EXPECT_EQ(turns, RunLoop::kMaxTurnsPerInstant);
}

TEST_F(RunLoopTest, AdvanceWithATimerThatReschedulesItselfAtOnceStillReachesItsTarget) {
  int fired = 0;
  // The function captures itself by reference to schedule itself again, so it must outlive the
  // loop's use of it.
  std::function<void(Timer&)> again = [&](Timer&) {
    ++fired;
    Timer::scheduledTimer(0, again);
  };
  Timer::scheduledTimer(0.5, again);
  int later = 0;
  Timer::scheduledTimer(0.75, [&](Timer&) { ++later; });
  // The bound is hit at 0.5, which makes the result false, but the clock goes on: the timer at
  // 0.75 fires and time ends at 1.0.
  EXPECT_FALSE(loop().advance(1.0));
  EXPECT_DOUBLE_EQ(loop().mediaTime(), 1.0);
  EXPECT_GE(fired, RunLoop::kMaxTurnsPerInstant);
  EXPECT_EQ(later, 1);
}

TEST_F(RunLoopTest, BadIntervalsAndStepsHaveDefinedOutcomes) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  int now = 0, never = 0;
  // A NaN or negative interval counts as 0 and is due at once, while an infinite one stays valid
  // but is not reached.
  auto a = Timer::scheduledTimer(nan, [&](Timer&) { ++now; });
  auto b = Timer::scheduledTimer(-3, [&](Timer&) { ++now; });
  auto c = Timer::scheduledTimer(inf, [&](Timer&) { ++never; });
  EXPECT_EQ(a->timeInterval(), 0);
  EXPECT_EQ(b->fireDate(), 0);

  // An invalid step leaves the clock where it is but still runs what is due, so the first two
  // timers fire here.
  for (double step : {nan, -1.0, inf}) {
    EXPECT_TRUE(loop().advance(step));
    EXPECT_EQ(loop().mediaTime(), 0) << step;
  }
  EXPECT_EQ(now, 2);
  EXPECT_TRUE(loop().advance(1e9));
  EXPECT_EQ(never, 0);
  EXPECT_TRUE(c->isValid());
}

TEST_F(RunLoopTest, PerformRunsInTheNextTurn) {
  std::vector<int> log;
  loop().perform([&] { log.push_back(1); });
  loop().perform(nullptr);  // ignored
  // perform() only queues the work; running it at once would fail this check.
  EXPECT_TRUE(log.empty());
  loop().runUntilIdle();
  EXPECT_EQ(log, std::vector<int>{1});
}

TEST_F(RunLoopTest, ScopedLoopIsTheMainLoopAndPutsThePreviousBack) {
  RunLoop* outer = &RunLoop::main();
  EXPECT_EQ(outer, &loop());
  {
    // The argument is the clock's starting time.
    ScopedVirtualRunLoop inner(100);
    EXPECT_EQ(&RunLoop::main(), &inner.loop());
    EXPECT_DOUBLE_EQ(RunLoop::main().mediaTime(), 100);
    EXPECT_TRUE(RunLoop::main().isVirtual());
  }
  EXPECT_EQ(&RunLoop::main(), outer);
}

TEST_F(RunLoopTest, TimerOutlivingItsLoopReleasesItsTargetAndNeverFires) {
  auto target = std::make_shared<int>(1);
  std::weak_ptr<int> weak = target;
  std::shared_ptr<Timer> timer;
  {
    ScopedVirtualRunLoop inner;
    // This timer goes to the inner loop, which is the main loop while the scope lasts. When that
    // loop is destroyed it has to release the action, although the test still holds the timer.
    timer = Timer::scheduledTimer(1, [target](Timer&) {});
    target.reset();
  }
  EXPECT_TRUE(weak.expired());
  EXPECT_FALSE(timer->isValid());
  // Calling invalidate() must not reach for the loop, which no longer exists.
  timer->invalidate();
}

TEST(RunLoopRealClockTest, RunSleepsUntilTimersAndStops) {
  auto loop = RunLoop::make(RunLoop::ClockKind::kReal);
  std::vector<int> log;
  const double start = loop->mediaTime();
  // The timers are created out of order, so the log shows that due time decides. The third stops
  // the loop, without which run() would not return.
  loop->scheduleTimer(0.02, [&](Timer&) { log.push_back(2); });
  loop->scheduleTimer(0.01, [&](Timer&) { log.push_back(1); });
  loop->scheduleTimer(0.03, [&](Timer&) { loop->stop(); });
  loop->run();
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
  EXPECT_GE(loop->mediaTime() - start, 0.03);
  // Three timers, three turns at most: the loop slept in between rather than spinning.
  EXPECT_LE(loop->turnCount(), 3u);

  const double before = loop->mediaTime();
  loop->runFor(0.02);
  EXPECT_GE(loop->mediaTime() - before, 0.02);
  // The turn count covers the loop's whole life. Waiting 0.02 seconds with no timers left must not
  // push it past three.
  EXPECT_LE(loop->turnCount(), 3u);
}

}  // namespace
}  // namespace plat::ns
