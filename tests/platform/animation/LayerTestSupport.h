/*
 * Gives layer animation tests a virtual run loop, pixel and rectangle checks and a layer with its
 * own animatable key. The fixture owns the loop, and the time a test reads is that loop's media
 * time. The pixel check unpacks one sampled pixel into channels and compares them with a
 * tolerance. The custom layer takes its ratio through a setter or the key-value methods and logs
 * it at each draw, so a test can follow the values that reached drawing.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/animation/Layer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"

namespace plat::ca::testing {

// A fresh virtual main run loop for every test, so frames and media times start at 0.
class LayerTest : public ::testing::Test {
 protected:
  ns::ScopedVirtualRunLoop loop_;
  ns::RunLoop& loop() { return loop_.loop(); }
  double now() { return loop().mediaTime(); }
};

struct Rgba {
  int r, g, b, a;
};

inline Rgba rgbaAt(const cg::Image& image, double x, double y) {
  // The pixel word holds alpha in the top byte, then red, green and blue: 0x80FF0000 unpacks to r
  // 255, g 0, b 0, a 128.
  const std::uint32_t p = image.pixelAtPoint({x, y});
  return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
          static_cast<int>(p & 0xff), static_cast<int>(p >> 24)};
}

// Compares the four channels separately, so with the default tolerance of 3 a wanted 200 accepts
// 197 to 203, and one channel outside its range fails the whole pixel.
inline ::testing::AssertionResult pixelNear(const cg::Image& image, double x, double y, Rgba want,
                                            int tolerance = 3) {
  const Rgba got = rgbaAt(image, x, y);
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "pixel at (" << x << ", " << y << ") is rgba(" << got.r << ", " << got.g << ", "
         << got.b << ", " << got.a << "), expected rgba(" << want.r << ", " << want.g << ", "
         << want.b << ", " << want.a << ")";
}

inline void writeOutput(const cg::Image& image, const std::string& name) {
  image.writePng(std::string(KR_TEST_OUTPUT_DIR) + "/animation_" + name + ".png");
}

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kNone{0, 0, 0, 0};

inline std::shared_ptr<Layer> coloredLayer(const cg::Rect& frame, cg::ColorRef color) {
  auto layer = Layer::layer();
  layer->setFrame(frame);
  layer->setBackgroundColor(std::move(color));
  return layer;
}

inline void expectRect(const cg::Rect& got, const cg::Rect& want) {
  EXPECT_NEAR(got.origin.x, want.origin.x, 1e-9);
  EXPECT_NEAR(got.origin.y, want.origin.y, 1e-9);
  EXPECT_NEAR(got.size.width, want.size.width, 1e-9);
  EXPECT_NEAR(got.size.height, want.size.height, 1e-9);
}

// A layer class with a custom animatable property, as the chart's drawing surfaces have: a
// negative ratio is rejected by the setter.
class RatioLayer : public Layer {
 public:
  static constexpr std::string_view kRatio = "animationRatio";
  float animationRatio() const { return ratio_; }
  void setAnimationRatio(float ratio) {
    // A rejected value leaves the old ratio in place and sends no change notice.
    if (ratio < 0) return;
    ratio_ = ratio;
    didChangeValueForKey(kRatio);
  }
  bool needsDisplayForKey(std::string_view key) const override {
    return key == kRatio || Layer::needsDisplayForKey(key);
  }
  std::optional<AnimationValue> valueForKey(std::string_view key) const override {
    if (key == kRatio) return static_cast<double>(ratio_);
    return Layer::valueForKey(key);
  }
  void setValueForKey(std::string_view key, const AnimationValue& value) override {
    if (key == kRatio) {
      // A value held as another alternative than double is dropped, and the return below keeps the
      // key from reaching the base class.
      if (auto* d = std::get_if<double>(&value)) setAnimationRatio(static_cast<float>(*d));
      return;
    }
    Layer::setValueForKey(key, value);
  }
  void drawInContext(cg::Context&) override { seen.push_back(ratio_); }

  std::vector<float> seen;

 private:
  float ratio_ = 0;
};

}  // namespace plat::ca::testing
