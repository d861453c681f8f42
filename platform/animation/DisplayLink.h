#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace plat::ca {

class AnimationEngine;

// Calls its target once per screen frame (60 per second) on the main run loop, in the display-link
// stage at the start of the turn's end-of-turn work. The run loop holds the link, and the link its
// target (the callback and what it captured), until the link is invalidated.
class DisplayLink : public std::enable_shared_from_this<DisplayLink> {
 public:
  using Callback = std::function<void(DisplayLink&)>;

  static std::shared_ptr<DisplayLink> displayLinkWithTarget(Callback callback);

  explicit DisplayLink(Callback callback);
  DisplayLink(const DisplayLink&) = delete;
  DisplayLink& operator=(const DisplayLink&) = delete;

  // Starts the frames on the main run loop; the first comes at the next frame. Adding twice, or
  // after invalidate(), does nothing.
  void addToMainRunLoop();
  // Stops the frames and releases the target. Harmless when repeated or called from the callback.
  void invalidate();
  bool isValid() const { return valid_; }

  bool isPaused() const { return paused_; }
  void setPaused(bool paused) { paused_ = paused; }

  // The media time of the frame being delivered (0 before the first).
  double timestamp() const { return timestamp_; }
  // Seconds between frames.
  double duration() const;
  double targetTimestamp() const { return timestamp_ + duration(); }

 private:
  friend class AnimationEngine;

  Callback callback_;
  bool valid_ = true;
  bool added_ = false;
  bool paused_ = false;
  double timestamp_ = 0;
  std::int64_t addedFrame_ = 0;
  std::weak_ptr<AnimationEngine> engine_;
};

}  // namespace plat::ca
