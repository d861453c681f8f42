#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace plat::ns {
class Timer;
}  // namespace plat::ns

namespace plat::ui {
class Window;
}  // namespace plat::ui

namespace Ploventa::iOS {

// A run without a display: once the key window has drawn its first frame and nothing in it
// animates (or kMaxWait seconds have passed), its snapshot is written as a PNG, the file's
// absolute path printed on stdout, and the application terminated; a picture that cannot be made
// or written ends it with status 1 and the reason on stderr. Only a headless application is
// watched.
class HeadlessCapture {
 public:
  static constexpr double kMaxWait = 10;
  // A pending timer nearer than this counts as an animation's next frame.
  static constexpr double kQuietInterval = 0.1;

  using Trace = std::function<void(const std::string&)>;

  // `makeDirectory`: create the file's missing directories first (for the default path).
  HeadlessCapture(std::string path, bool makeDirectory, Trace trace);
  ~HeadlessCapture();
  HeadlessCapture(const HeadlessCapture&) = delete;
  HeadlessCapture& operator=(const HeadlessCapture&) = delete;

  // Starts watching the main run loop's turns (before the application's main runs).
  void Install();

  bool IsDone() const { return done_; }

 private:
  void Check();
  bool IsSettled(plat::ui::Window& window) const;
  void Capture(plat::ui::Window& window, bool timedOut);

  std::string path_;
  bool makeDirectory_;
  Trace trace_;
  std::uint64_t observer_ = 0;
  plat::ui::Window* watched_ = nullptr;
  std::shared_ptr<plat::ns::Timer> deadline_;
  std::shared_ptr<int> frames_ = std::make_shared<int>(0);
  bool timedOut_ = false;
  bool done_ = false;
};

}  // namespace Ploventa::iOS
