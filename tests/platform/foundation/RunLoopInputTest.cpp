/*
 * Tests how a real-clock run loop waits on file descriptors, timers and calls from other threads.
 * Pipes serve as input sources; helper threads write to them or call the loop while it sleeps.
 * Time limits are generous, so they tell a prompt wake-up from a missed one without measuring
 * speed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/foundation/RunLoop.h"

namespace {

using plat::ns::RunLoop;

// A real loop of its own for each test (the main loop stays as the other tests left it).
struct Pipe {
  // -1 marks a descriptor that was not opened, so the destructor skips it if pipe() failed.
  int fds[2] = {-1, -1};
  Pipe() { EXPECT_EQ(::pipe(fds), 0); }
  ~Pipe() {
    for (int fd : fds)
      if (fd >= 0) ::close(fd);
  }
  void write(char c = 'x') const { ASSERT_EQ(::write(fds[1], &c, 1), 1); }
  char read() const {
    char c = 0;
    EXPECT_EQ(::read(fds[0], &c, 1), 1);
    return c;
  }
};

TEST(RunLoopInputTest, AReadableSourceWakesTheSleepingLoopAndATimerStillFires) {
  auto loop = RunLoop::make(RunLoop::ClockKind::kReal);
  Pipe pipe;
  std::vector<char> got;
  loop->addInputSource(pipe.fds[0], [&] {
    // The byte has to be read, or the descriptor stays readable and the handler is called again.
    got.push_back(pipe.read());
    if (got.size() == 2) loop->stop();
  });
  bool fired = false;
  loop->scheduleTimer(0.01, [&](plat::ns::Timer&) {
    fired = true;
    pipe.write('b');
  });
  // The timer writes at about 10 ms and this thread at about 30 ms, hence the order b, a.
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    pipe.write('a');
  });
  const auto start = std::chrono::steady_clock::now();
  // Five seconds is only the upper bound; the second byte stops the loop long before.
  loop->runFor(5);
  writer.join();
  EXPECT_TRUE(fired);
  EXPECT_EQ(got, (std::vector<char>{'b', 'a'}));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(RunLoopInputTest, WakeUpAndStopFromAnotherThreadInterruptTheWait) {
  auto loop = RunLoop::make(RunLoop::ClockKind::kReal);
  Pipe pipe;
  loop->addInputSource(pipe.fds[0], [&] { pipe.read(); });
  int turns = 0;
  loop->addObserver(0, [&] { ++turns; });
  std::thread other([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    loop->wakeUp();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    loop->stop();
  });
  const auto start = std::chrono::steady_clock::now();
  // run() has no time limit, so a lost stop() would hang here.
  loop->run();
  other.join();
  EXPECT_GE(turns, 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(RunLoopInputTest, SourcesRemovedOrClosedStopBeingWatched) {
  auto loop = RunLoop::make(RunLoop::ClockKind::kReal);
  EXPECT_EQ(loop->addInputSource(-1, [] {}), 0u);
  Pipe pipe;
  int calls = 0;
  // Declared before the handler, which captures it by reference and reads it only after
  // addInputSource() has returned the id.
  std::uint64_t id = 0;
  id = loop->addInputSource(pipe.fds[0], [&] {
    ++calls;
    loop->removeInputSource(id);  // from inside its own handler
  });
  // Two bytes are written and none is read, so the descriptor stays readable. Only the removal
  // keeps the count at 1.
  pipe.write();
  pipe.write();
  loop->runFor(0.05);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(loop->inputSourceCount(), 0u);

  // A descriptor closed under the loop is dropped instead of waking it forever.
  int closedFd = ::dup(pipe.fds[0]);
  int closedCalls = 0;
  loop->addInputSource(closedFd, [&] { ++closedCalls; });
  ::close(closedFd);
  loop->runFor(0.05);
  EXPECT_EQ(closedCalls, 0);
  EXPECT_EQ(loop->inputSourceCount(), 0u);
}

}  // namespace
