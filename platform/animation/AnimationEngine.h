#pragma once

// The per-run-loop machinery behind layers, display links and compositors: the frame clock, the
// animation steps, delegate notifications and the end-of-turn stages. Internal to plat::ca.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace plat::ns {
class RunLoop;
class Timer;
}  // namespace plat::ns

namespace plat::ca {

class Layer;
class DisplayLink;
class Compositor;

class AnimationEngine : public std::enable_shared_from_this<AnimationEngine> {
 public:
  static constexpr double kFramesPerSecond = 60;

  // The engine of the main run loop, made (and hooked into the loop's stages) on first use.
  static std::shared_ptr<AnimationEngine> forMainLoop();

  explicit AnimationEngine(const std::shared_ptr<ns::RunLoop>& loop);
  ~AnimationEngine();

  // The frame a media time belongs to; frames are 1/60 s apart.
  static std::int64_t frameIndexAt(double mediaTime);
  std::int64_t lastFrameIndex() const { return lastFrame_; }

  void registerAnimatedLayer(const std::shared_ptr<Layer>& layer);
  void addDisplayLink(const std::shared_ptr<DisplayLink>& link);
  void removeDisplayLink(const DisplayLink* link);
  void addCompositor(const std::shared_ptr<Compositor>& compositor);
  void removeCompositor(const Compositor* compositor);

  // A delegate call, delivered in the display-link stage of the next turn.
  void post(std::function<void()> notification);

 private:
  void displayLinkStage();
  void displayStage();
  void compositeStage();
  void scheduleFrameIfNeeded();

  std::weak_ptr<ns::RunLoop> loop_;
  std::vector<std::uint64_t> observers_;
  std::int64_t lastFrame_;
  std::shared_ptr<ns::Timer> frameTimer_;
  std::vector<std::weak_ptr<Layer>> animatedLayers_;
  std::vector<std::shared_ptr<DisplayLink>> links_;
  std::vector<std::weak_ptr<Compositor>> compositors_;
  std::vector<std::function<void()>> notifications_;
};

}  // namespace plat::ca
