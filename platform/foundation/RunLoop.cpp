#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace plat::ns {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

std::shared_ptr<RunLoop>& mainSlot() {
  static std::shared_ptr<RunLoop> loop;
  return loop;
}

double steadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A delay a timer can be scheduled with: never negative or not a number.
double sanitizedInterval(double interval) {
  if (std::isnan(interval) || interval < 0) return 0;
  return interval;
}

}  // namespace

// The part of the loop that other threads may touch: the turn request and the stop flag, and the
// condition the real clock sleeps on.
// A loop that watches input sources sleeps in poll(), not on the condition: then a wake-up also
// writes the event descriptor, which poll() watches beside the sources.
struct RunLoop::Wake {
  mutable std::mutex mutex;
  std::condition_variable cv;
  bool needsTurn = false;
  bool stop = false;
  int eventFd = -1;

  ~Wake() {
    if (eventFd >= 0) ::close(eventFd);
  }
  // Called with the mutex held.
  void notify() {
    cv.notify_one();
    if (eventFd >= 0) {
      const std::uint64_t one = 1;
      // A full counter already wakes the poll; nothing else can fail here.
      [[maybe_unused]] ssize_t n = ::write(eventFd, &one, sizeof one);
    }
  }
};

// ---------------------------------------------------------------------------------------------
// Timer

Timer::Timer(double interval, Action action, std::any userInfo)
    : interval_(interval), action_(std::move(action)), userInfo_(std::move(userInfo)) {}

Timer::~Timer() = default;

std::shared_ptr<Timer> Timer::scheduledTimer(double interval, Action action, std::any userInfo) {
  return RunLoop::main().scheduleTimer(interval, std::move(action), std::move(userInfo));
}

void Timer::invalidate() {
  if (!valid_) return;
  // Keep this object alive while the loop lets go of it and the captures are released.
  auto self = weak_from_this().lock();
  valid_ = false;
  if (auto loop = loop_.lock()) loop->removeTimer(*this);
  Action released = std::move(action_);
  action_ = nullptr;
}

// ---------------------------------------------------------------------------------------------
// RunLoop

RunLoop::RunLoop(ClockKind clock, double startTime)
    : clock_(clock),
      virtualNow_(std::isfinite(startTime) ? startTime : 0),
      wake_(std::make_unique<Wake>()) {}

RunLoop::~RunLoop() {
  // Timers that outlive their loop never fire: release what their actions captured now.
  auto timers = std::move(timers_);
  timers_.clear();
  for (auto& [key, timer] : timers) {
    timer->valid_ = false;
    Timer::Action released = std::move(timer->action_);
    timer->action_ = nullptr;
  }
}

std::shared_ptr<RunLoop> RunLoop::make(ClockKind clock, double startTime) {
  return std::shared_ptr<RunLoop>(new RunLoop(clock, startTime));
}

RunLoop& RunLoop::main() {
  return *mainShared();
}

std::shared_ptr<RunLoop> RunLoop::mainShared() {
  auto& slot = mainSlot();
  if (!slot) slot = make(ClockKind::kReal);
  return slot;
}

std::shared_ptr<RunLoop> RunLoop::setMain(std::shared_ptr<RunLoop> loop) {
  auto& slot = mainSlot();
  auto previous = std::move(slot);
  slot = std::move(loop);
  return previous;
}

double RunLoop::mediaTime() const {
  return clock_ == ClockKind::kVirtual ? virtualNow_ : steadySeconds();
}

std::shared_ptr<Timer> RunLoop::scheduleTimer(double interval, Timer::Action action,
                                              std::any userInfo) {
  interval = sanitizedInterval(interval);
  auto timer = std::shared_ptr<Timer>(new Timer(interval, std::move(action), std::move(userInfo)));
  timer->fireDate_ = mediaTime() + interval;
  timer->sequence_ = nextSequence_++;
  timer->loop_ = weak_from_this();
  timers_.emplace(TimerKey{timer->fireDate_, timer->sequence_}, timer);
  if (clock_ == ClockKind::kReal) {
    // A sleeping loop must look at its new earliest timer.
    std::lock_guard lock(wake_->mutex);
    wake_->notify();
  }
  return timer;
}

void RunLoop::perform(std::function<void()> fn) {
  if (!fn) return;
  scheduleTimer(0, [fn = std::move(fn)](Timer&) { fn(); });
}

void RunLoop::removeTimer(const Timer& timer) {
  timers_.erase(TimerKey{timer.fireDate_, timer.sequence_});
}

std::uint64_t RunLoop::addObserver(int order, std::function<void()> fn) {
  auto observer = std::make_shared<Observer>(Observer{nextObserverId_++, order, std::move(fn)});
  // Sorted by order; a new observer goes after the ones of equal order.
  auto at =
      std::upper_bound(observers_.begin(), observers_.end(), order,
                       [](int o, const std::shared_ptr<Observer>& e) { return o < e->order; });
  observers_.insert(at, observer);
  return observer->id;
}

void RunLoop::removeObserver(std::uint64_t id) {
  auto it = std::find_if(observers_.begin(), observers_.end(),
                         [id](const std::shared_ptr<Observer>& o) { return o->id == id; });
  if (it == observers_.end()) return;
  (*it)->removed = true;
  observers_.erase(it);
}

void RunLoop::wakeUp() {
  std::lock_guard lock(wake_->mutex);
  wake_->needsTurn = true;
  wake_->notify();
}

std::uint64_t RunLoop::addInputSource(int fd, std::function<void()> onReadable) {
  if (fd < 0 || !onReadable) return 0;
  {
    std::lock_guard lock(wake_->mutex);
    if (wake_->eventFd < 0) wake_->eventFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  }
  auto source = std::make_shared<Source>(Source{nextSourceId_++, fd, std::move(onReadable)});
  sources_.push_back(source);
  return source->id;
}

void RunLoop::removeInputSource(std::uint64_t id) {
  auto it = std::find_if(sources_.begin(), sources_.end(),
                         [id](const std::shared_ptr<Source>& s) { return s->id == id; });
  if (it == sources_.end()) return;
  (*it)->removed = true;
  sources_.erase(it);
}

void RunLoop::waitForSources(double seconds) {
  int eventFd;
  {
    std::lock_guard lock(wake_->mutex);
    if (wake_->needsTurn || wake_->stop) return;
    eventFd = wake_->eventFd;
  }
  std::vector<pollfd> fds;
  fds.reserve(sources_.size() + 1);
  fds.push_back(pollfd{eventFd, POLLIN, 0});
  for (const auto& source : sources_)
    fds.push_back(pollfd{source->fd, POLLIN, 0});
  // Rounded up: a timer due in half a millisecond must not spin through zero-length waits.
  const int timeout = static_cast<int>(std::ceil(std::max(0.0, seconds) * 1000));
  const int ready = ::poll(fds.data(), fds.size(), timeout);
  if (ready <= 0) return;  // a timeout, or a signal (EINTR): the loop looks again
  if (fds[0].revents & POLLIN) {
    std::uint64_t count;
    [[maybe_unused]] ssize_t n = ::read(eventFd, &count, sizeof count);
  }
  const auto sources = sources_;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const short revents = fds[i + 1].revents;
    if (!(revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) continue;
    if (sources[i]->removed) continue;
    if (revents & POLLNVAL) {
      // A descriptor closed under the loop would wake it forever: drop it.
      removeInputSource(sources[i]->id);
      continue;
    }
    auto fn = sources[i]->fn;  // the handler may remove its own source
    fn();
  }
}

bool RunLoop::needsTurn() const {
  std::lock_guard lock(wake_->mutex);
  return wake_->needsTurn;
}

double RunLoop::nextFireDate() const {
  return timers_.empty() ? kInfinity : timers_.begin()->first.fireDate;
}

std::size_t RunLoop::pendingTimerCount() const {
  return timers_.size();
}

bool RunLoop::hasDueTimer(double now) const {
  return !timers_.empty() && timers_.begin()->first.fireDate <= now;
}

void RunLoop::runTurn() {
  {
    std::lock_guard lock(wake_->mutex);
    wake_->needsTurn = false;
  }
  ++turns_;
  struct InTurn {
    bool& flag;
    bool was;
    ~InTurn() { flag = was; }
  } inTurn{inTurn_, inTurn_};
  inTurn_ = true;

  // The timers due when the turn starts; the ones their actions schedule wait for a later turn.
  const double now = mediaTime();
  std::vector<std::shared_ptr<Timer>> due;
  for (const auto& [key, timer] : timers_) {
    if (key.fireDate > now) break;
    due.push_back(timer);
  }
  for (const auto& timer : due) {
    if (!timer->valid_) continue;  // invalidated by an earlier action in this turn
    timers_.erase(TimerKey{timer->fireDate_, timer->sequence_});
    timer->valid_ = false;
    Timer::Action action = std::move(timer->action_);
    timer->action_ = nullptr;
    if (action) action(*timer);
  }

  auto observers = observers_;
  for (const auto& observer : observers) {
    if (!observer->removed && observer->fn) observer->fn();
  }
}

bool RunLoop::settle(std::int64_t& budget) {
  int turns = 0;
  while (needsTurn() || hasDueTimer(mediaTime())) {
    if (turns >= kMaxTurnsPerInstant || budget <= 0) return false;
    runTurn();
    ++turns;
    --budget;
  }
  return true;
}

bool RunLoop::runUntilIdle() {
  std::int64_t budget = kMaxTurnsPerInstant;
  return settle(budget);
}

bool RunLoop::advance(double seconds) {
  if (clock_ != ClockKind::kVirtual) return false;
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  const double target = virtualNow_ + seconds;
  std::int64_t budget = kMaxTurnsPerAdvance;
  bool settled = true;
  for (;;) {
    if (!settle(budget)) {
      settled = false;
      if (budget <= 0) break;
      // This instant would not settle: let time move on. The overdue timers fire late, in
      // order, in the next turn.
    }
    double next = kInfinity;
    for (const auto& [key, timer] : timers_) {
      if (key.fireDate > virtualNow_) {
        next = key.fireDate;
        break;
      }
    }
    if (next > target) break;
    virtualNow_ = next;
  }
  virtualNow_ = std::max(virtualNow_, target);
  if (budget > 0 && !settle(budget)) settled = false;
  return settled;
}

void RunLoop::runRealUntil(double deadline) {
  {
    std::lock_guard lock(wake_->mutex);
    wake_->stop = false;
  }
  for (;;) {
    {
      std::lock_guard lock(wake_->mutex);
      if (wake_->stop) break;
    }
    const double now = mediaTime();
    if (now >= deadline) break;
    if (needsTurn() || hasDueTimer(now)) {
      runTurn();
      continue;
    }
    // Sleep until the next timer, the deadline, a wake-up or a stop; never longer than an hour
    // at a time, so that a far-away date cannot overflow the clock's arithmetic.
    const double wakeAt = std::min(nextFireDate(), deadline);
    const double wait = std::min(wakeAt - now, 3600.0);
    if (!sources_.empty()) {
      waitForSources(wait);
      continue;
    }
    std::unique_lock lock(wake_->mutex);
    if (wake_->needsTurn || wake_->stop) continue;
    wake_->cv.wait_for(lock, std::chrono::duration<double>(wait));
  }
}

void RunLoop::run() {
  if (clock_ == ClockKind::kVirtual) {
    runUntilIdle();
    return;
  }
  runRealUntil(kInfinity);
}

void RunLoop::runFor(double seconds) {
  if (!std::isfinite(seconds) && seconds > 0) {
    run();
    return;
  }
  seconds = sanitizedInterval(seconds);
  if (clock_ == ClockKind::kVirtual) {
    advance(seconds);
    return;
  }
  runRealUntil(mediaTime() + seconds);
}

void RunLoop::stop() {
  std::lock_guard lock(wake_->mutex);
  wake_->stop = true;
  wake_->notify();
}

std::shared_ptr<void> RunLoop::attachment(std::string_view key) const {
  auto it = attachments_.find(key);
  return it == attachments_.end() ? nullptr : it->second;
}

void RunLoop::setAttachment(std::string key, std::shared_ptr<void> value) {
  if (value) {
    attachments_[std::move(key)] = std::move(value);
  } else if (auto it = attachments_.find(key); it != attachments_.end()) {
    // Destroy the old value after it left the table: its destructor may look the table up.
    auto old = std::move(it->second);
    attachments_.erase(it);
  }
}

// ---------------------------------------------------------------------------------------------
// ScopedVirtualRunLoop

ScopedVirtualRunLoop::ScopedVirtualRunLoop(double startTime)
    : loop_(RunLoop::make(RunLoop::ClockKind::kVirtual, startTime)),
      previous_(RunLoop::setMain(loop_)) {}

ScopedVirtualRunLoop::~ScopedVirtualRunLoop() {
  auto mine = RunLoop::setMain(std::move(previous_));
  mine.reset();
  loop_.reset();
}

}  // namespace plat::ns
