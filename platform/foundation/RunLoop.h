#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat::ns {

class RunLoop;

// The order in which the end-of-turn work of the layer and view code runs. Kept in one place so
// that every stage that registers an observer agrees on it: display-link frames and animation
// steps first, then layout, then drawing of layer contents, then compositing.
struct RunLoopStage {
  static constexpr int kDisplayLinks = 100;
  static constexpr int kLayout = 200;
  static constexpr int kDisplay = 300;
  static constexpr int kComposite = 400;
};

// A one-shot timer on a run loop. The loop holds the timer, and the timer holds its action (and
// whatever the action captured) until it fires or is invalidated; both are released after that.
class Timer : public std::enable_shared_from_this<Timer> {
 public:
  using Action = std::function<void(Timer&)>;

  // A timer on the main run loop that fires once, `interval` seconds from now. A negative or
  // not-a-number interval counts as 0 (the next turn); an infinite one never fires.
  static std::shared_ptr<Timer> scheduledTimer(double interval, Action action,
                                               std::any userInfo = {});

  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  ~Timer();

  // The media time at which the timer fires.
  double fireDate() const { return fireDate_; }
  double timeInterval() const { return interval_; }
  const std::any& userInfo() const { return userInfo_; }

  // True until the timer has fired or was invalidated.
  bool isValid() const { return valid_; }

  // Stops the timer from firing and releases its action. Harmless when repeated, after the timer
  // fired, or from inside its own action.
  void invalidate();

 private:
  friend class RunLoop;
  Timer(double interval, Action action, std::any userInfo);

  double fireDate_ = 0;
  double interval_ = 0;
  std::uint64_t sequence_ = 0;
  bool valid_ = true;
  Action action_;
  std::any userInfo_;
  std::weak_ptr<RunLoop> loop_;
};

// The run loop. One turn fires the timers that are due (in due-time order, ties in creation
// order; a timer scheduled during a turn fires in a later turn even when it is due at once), then
// runs the end-of-turn observers in the order of their `order` (ties in registration order).
//
// The clock is either real (monotonic seconds, the loop sleeping until its next timer) or
// virtual (time moves only through advance(); runUntilIdle() runs the turns that are pending at
// the current time). Tests install a fresh virtual main loop through ScopedVirtualRunLoop.
class RunLoop : public std::enable_shared_from_this<RunLoop> {
 public:
  enum class ClockKind { kReal, kVirtual };

  // Turns that one instant of time may take before the loop gives up on settling it; a loop that
  // keeps requesting turns (or keeps scheduling timers due at once) therefore cannot hang.
  static constexpr int kMaxTurnsPerInstant = 1000;
  // Turns that one advance() may run in total, whatever the timers do.
  static constexpr std::int64_t kMaxTurnsPerAdvance = 1000000;

  static std::shared_ptr<RunLoop> make(ClockKind clock, double startTime = 0);

  // The process' main loop; created with the real clock the first time it is asked for unless a
  // loop was installed before.
  static RunLoop& main();
  static std::shared_ptr<RunLoop> mainShared();
  // Replaces the main loop (tests install a virtual one). Returns the loop it replaced.
  static std::shared_ptr<RunLoop> setMain(std::shared_ptr<RunLoop> loop);

  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;
  ~RunLoop();

  ClockKind clockKind() const { return clock_; }
  bool isVirtual() const { return clock_ == ClockKind::kVirtual; }

  // Monotonic seconds. Under the virtual clock, the time the test advanced to.
  double mediaTime() const;

  // Number of turns run so far.
  std::uint64_t turnCount() const { return turns_; }
  bool isInTurn() const { return inTurn_; }

  // A one-shot timer `interval` seconds from now (see Timer::scheduledTimer).
  std::shared_ptr<Timer> scheduleTimer(double interval, Timer::Action action,
                                       std::any userInfo = {});
  // Runs `fn` in the next turn, after the timers already due: a timer due at once.
  void perform(std::function<void()> fn);

  // End-of-turn observers. The id removes the observer; removing an observer from inside a turn
  // keeps it from running later in that turn.
  std::uint64_t addObserver(int order, std::function<void()> fn);
  void removeObserver(std::uint64_t id);

  // Input sources (real clock): while the loop sleeps it also watches each descriptor, and runs
  // its handler on the loop's thread when the descriptor is readable or closed by its peer (the
  // handler must read or remove it, or it runs again at once). The id removes the source; a
  // source removed from inside a handler does not run again. A negative descriptor is refused
  // (id 0). Under the virtual clock sources are kept and never watched.
  std::uint64_t addInputSource(int fd, std::function<void()> onReadable);
  void removeInputSource(std::uint64_t id);
  std::size_t inputSourceCount() const { return sources_.size(); }

  // Requests a turn even though no timer is due, so that the observers run (something was marked
  // dirty). Safe to call from any thread.
  void wakeUp();
  bool needsTurn() const;

  // Virtual clock: moves media time forward by `seconds`, running every timer and turn that comes
  // due on the way, in order, with media time set to each timer's due time before it fires. A
  // step that is negative or not finite counts as 0. Returns
  // false when a bound stopped a loop that kept requesting turns. On a real clock it does nothing
  // and returns false.
  bool advance(double seconds);
  // Virtual clock: runs turns at the current time until no work is pending (no timer due, no turn
  // requested). Returns false when kMaxTurnsPerInstant was reached first.
  bool runUntilIdle();

  // Real clock: runs turns, sleeping until the next timer or wake-up, until stop(). Under the
  // virtual clock there is nothing to wait for: run() is runUntilIdle().
  void run();
  // Real clock: as run(), for at most `seconds` (or until stop()). Under the virtual clock it is
  // advance(seconds).
  void runFor(double seconds);
  // Ends run()/runFor() after the current turn. Safe to call from any thread.
  void stop();

  // Time of the earliest valid timer, or infinity.
  double nextFireDate() const;
  std::size_t pendingTimerCount() const;

  // Per-loop services (the animation engine keeps its frame state here, so that it ends with the
  // loop it ran on).
  std::shared_ptr<void> attachment(std::string_view key) const;
  void setAttachment(std::string key, std::shared_ptr<void> value);

 private:
  struct TimerKey {
    double fireDate;
    std::uint64_t sequence;
    bool operator<(const TimerKey& o) const {
      return fireDate < o.fireDate || (fireDate == o.fireDate && sequence < o.sequence);
    }
  };
  struct Observer {
    std::uint64_t id;
    int order;
    std::function<void()> fn;
    bool removed = false;
  };
  struct Source {
    std::uint64_t id;
    int fd;
    std::function<void()> fn;
    bool removed = false;
  };
  struct Wake;

  RunLoop(ClockKind clock, double startTime);
  friend class Timer;

  void removeTimer(const Timer& timer);
  bool hasDueTimer(double now) const;
  void runTurn();
  // Runs turns at the current time while work is pending; false when the bound was reached.
  bool settle(std::int64_t& budget);
  void runRealUntil(double deadline);
  // Sleeps at most `seconds` on the sources and the wake-up descriptor; runs the ready handlers.
  void waitForSources(double seconds);

  ClockKind clock_;
  double virtualNow_ = 0;
  std::uint64_t nextSequence_ = 1;
  std::uint64_t nextObserverId_ = 1;
  std::uint64_t turns_ = 0;
  bool inTurn_ = false;
  std::map<TimerKey, std::shared_ptr<Timer>> timers_;
  std::vector<std::shared_ptr<Observer>> observers_;
  std::vector<std::shared_ptr<Source>> sources_;
  std::uint64_t nextSourceId_ = 1;
  std::map<std::string, std::shared_ptr<void>, std::less<>> attachments_;
  std::unique_ptr<Wake> wake_;
};

// Installs a fresh virtual main run loop for its lifetime and puts the previous main loop back
// afterwards. A test fixture holds one.
class ScopedVirtualRunLoop {
 public:
  explicit ScopedVirtualRunLoop(double startTime = 0);
  ~ScopedVirtualRunLoop();
  ScopedVirtualRunLoop(const ScopedVirtualRunLoop&) = delete;
  ScopedVirtualRunLoop& operator=(const ScopedVirtualRunLoop&) = delete;

  RunLoop& loop() { return *loop_; }
  RunLoop* operator->() { return loop_.get(); }

 private:
  std::shared_ptr<RunLoop> loop_;
  std::shared_ptr<RunLoop> previous_;
};

}  // namespace plat::ns
