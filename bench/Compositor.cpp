// Compositing a chart's worth of layers (200) into a 1600 x 900 point surface at scale 2: once
// with every layer's content redrawn first, once from the cached contents alone.

#include "platform/animation/Compositor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/animation/Layer.h"
#include "platform/animation/ShapeLayer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Path.h"

namespace {

using namespace plat;

constexpr double kWidth = 1600, kHeight = 900, kScale = 2;

// Draws what a series surface or a segment draws: a polyline through many points, or a box.
class ChartishDelegate : public ca::LayerDelegate {
 public:
  void drawLayerInContext(ca::Layer& layer, cg::Context& context) override {
    const cg::Rect b = layer.bounds();
    if (b.size.width > 400) {
      context.setStrokeColor(cg::Color::blueColor());
      context.setLineWidth(2);
      context.beginPath();
      for (int i = 0; i < 500; ++i) {
        const double x = b.size.width * i / 499.0;
        const double y = b.size.height * (0.5 + 0.4 * std::sin(i * 0.05 + b.origin.x));
        if (i == 0) {
          context.moveTo(x, y);
        } else {
          context.lineTo(x, y);
        }
      }
      context.strokePath();
    } else {
      context.setFillColor(cg::Color::orangeColor());
      context.fillRect(b.insetBy(1, 1));
      context.setStrokeColor(cg::Color::blackColor());
      context.strokeRect(b.insetBy(1, 1));
    }
  }
};

struct Scene {
  ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<ChartishDelegate> delegate = std::make_shared<ChartishDelegate>();
  std::shared_ptr<ca::Layer> root;
  std::vector<std::shared_ptr<ca::Layer>> layers;  // the drawn layers; the root only holds them
  std::shared_ptr<ca::Compositor> compositor;
  std::shared_ptr<cg::Image> target;

  Scene() {
    root = ca::Layer::layer();
    root->setFrame({0, 0, kWidth, kHeight});
    root->setBackgroundColor(cg::Color::whiteColor());
    auto add = [&](std::shared_ptr<ca::Layer> layer, const cg::Rect& frame, double z) {
      layer->setFrame(frame);
      layer->setZPosition(z);
      layer->setContentsScale(kScale);
      layer->setDelegate(delegate);
      root->addSublayer(layer);
      layers.push_back(layer);
    };
    // Series surfaces over the plot area.
    for (int i = 0; i < 4; ++i)
      add(ca::Layer::layer(), {60, 40, 1500, 800}, 0);
    // Axis labels and legend items.
    for (int i = 0; i < 20; ++i)
      add(ca::Layer::layer(), {60.0 + i * 75, 850, 70, 30}, 10);
    // Column segments, a few of them shape layers with an outline.
    for (int i = 0; i < 175; ++i) {  // 1 root + 4 + 20 + 175 = 200 layers
      const double h = 100 + (i * 37) % 600;
      if (i % 5 == 0) {
        auto shape = ca::ShapeLayer::layer();
        auto path = std::make_shared<cg::Path>();
        path->addRect({0, 0, 6, h});
        shape->setPath(path);
        shape->setFillColor(cg::Color::greenColor());
        add(shape, {62.0 + i * 8.5, 840 - h, 6, h}, 0);
      } else {
        add(ca::Layer::layer(), {62.0 + i * 8.5, 840 - h, 6, h}, 0);
      }
    }
    compositor = ca::Compositor::create(root);
    target = cg::Image::create({kWidth, kHeight}, kScale);
  }

  void composite() {
    compositor->displayIfNeeded();
    cg::Context context(target);
    context.clearRect({0, 0, kWidth, kHeight});
    compositor->render(context);
  }
};

void BM_CompositeEveryLayerDirty(benchmark::State& state) {
  Scene scene;
  for (auto& layer : scene.layers)
    layer->setNeedsDisplay();
  scene.composite();  // the content images exist from here on, as in a running application
  for (auto _ : state) {
    for (auto& layer : scene.layers)
      layer->setNeedsDisplay();
    scene.composite();
    benchmark::DoNotOptimize(scene.target->pixelAt(100, 100));
  }
  state.counters["layers"] = static_cast<double>(scene.layers.size() + 1);
}
BENCHMARK(BM_CompositeEveryLayerDirty)->Unit(benchmark::kMillisecond);

void BM_CompositeNothingDirty(benchmark::State& state) {
  Scene scene;
  for (auto& layer : scene.layers)
    layer->setNeedsDisplay();
  scene.composite();
  for (auto _ : state) {
    scene.composite();
    benchmark::DoNotOptimize(scene.target->pixelAt(100, 100));
  }
  state.counters["layers"] = static_cast<double>(scene.layers.size() + 1);
}
BENCHMARK(BM_CompositeNothingDirty)->Unit(benchmark::kMillisecond);

}  // namespace
