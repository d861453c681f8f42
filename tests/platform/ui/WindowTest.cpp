/*
 * Exercises windows, image contexts and the application life cycle against a run loop, mostly one
 * with a virtual clock. The window tests change views, drain the loop so that layout and display
 * happen, then read a shared log of calls, the layers' contents or the pixels of a snapshot. The
 * image context tests push and pop drawing targets and check which one is current after each step.
 * The application tests register a delegate by name, let main run it to its end and compare the
 * events it recorded. The main screen, the current context, the main run loop and the recorded
 * events are process-wide, so tests reset, unwind or restore them.
 */
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/animation/Layer.h"
#include "platform/animation/ShapeLayer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageContext.h"
#include "platform/ui/Screen.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace plat::ui {
namespace {

using cg::Color;
using cg::Rect;

// Pixels compare as alpha, red, green, blue from the top byte down: 0xff0000ff is opaque blue, and
// 0 is fully transparent.
constexpr std::uint32_t kRed = 0xffff0000u, kBlue = 0xff0000ffu, kWhite = 0xffffffffu,
                        kGreen = 0xff00ff00u;

// Fills its bounds with a colour and logs each drawing.
struct Painter : View {
  cg::ColorRef colour;
  // Borrowed, not owned: the vector must outlive the view, since both layout and drawing append to
  // it.
  std::vector<std::string>* log;
  std::string name;
  int draws = 0;
  Painter(Rect frame, cg::ColorRef c, std::vector<std::string>* l, std::string n)
      : View(frame), colour(std::move(c)), log(l), name(std::move(n)) {}
  void layoutSubviews() override { log->push_back("layout " + name); }
  void drawRect(const Rect&) override {
    ++draws;
    log->push_back("draw " + name);
    cg::Context* ctx = cg::Context::current();
    // A failed ASSERT in here returns from drawRect only. The count and the log entry above are
    // already made, so they record the call even when no context is current.
    ASSERT_TRUE(ctx);
    ctx->setFillColor(colour);
    ctx->fillRect(bounds());
  }
};

struct WindowFixture : ::testing::Test {
  // Members are destroyed in reverse order, so the window goes first, while the log and the loop
  // it was used with still exist.
  ns::ScopedVirtualRunLoop loop;
  std::vector<std::string> log;
  std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 100, 80));
  void SetUp() override {
    // The screen outlives each test. Resetting it here undoes a scale that an earlier test set,
    // even if that test stopped at a failed ASSERT before its own reset.
    Screen::main().reset();
    window->setBackgroundColor(Color::whiteColor());
  }
};

TEST_F(WindowFixture, LayoutComesBeforeDisplayAndOnlyDirtyViewsDraw) {
  auto a = std::make_shared<Painter>(Rect(0, 0, 50, 50), Color::redColor(), &log, "a");
  auto b = std::make_shared<Painter>(Rect(50, 0, 50, 50), Color::blueColor(), &log, "b");
  window->addSubview(a);
  window->addSubview(b);
  ASSERT_TRUE(loop->runUntilIdle());
  // Both layouts come before the first drawing: the passes run one after the other over the whole
  // tree, not view by view.
  EXPECT_EQ(log, (std::vector<std::string>{"layout a", "layout b", "draw a", "draw b"}));
  log.clear();

  // Two requests before a turn merge into one drawing, and asking for layout alone does not make a
  // redraw.
  b->setNeedsDisplay();
  b->setNeedsDisplay();
  a->setNeedsLayout();
  ASSERT_TRUE(loop->runUntilIdle());
  EXPECT_EQ(log, (std::vector<std::string>{"layout a", "draw b"}));
  log.clear();

  // A size change redraws; a move does not.
  a->setFrame({10, 10, 50, 50});
  ASSERT_TRUE(loop->runUntilIdle());
  // The origin went from (0, 0) to (10, 10) at the same size, so not even layout runs.
  EXPECT_TRUE(log.empty());
  // The width shrinks from 50 to 40, which brings both a layout and a drawing.
  a->setFrame({0, 0, 40, 50});
  ASSERT_TRUE(loop->runUntilIdle());
  EXPECT_EQ(log, (std::vector<std::string>{"layout a", "draw a"}));
}

TEST_F(WindowFixture, PlainViewsKeepNoContent) {
  auto plain = std::make_shared<View>(Rect(0, 0, 50, 50));
  window->addSubview(plain);
  ASSERT_TRUE(loop->runUntilIdle());
  EXPECT_EQ(plain->layer()->contents(), nullptr);
  plain->setFrame({0, 0, 60, 60});
  // The view has drawn nothing so far, so a new size leaves nothing stale and its layer stays
  // unmarked.
  EXPECT_FALSE(plain->layer()->needsDisplay());
  plain->setNeedsDisplay();  // asked: it is displayed, and again keeps nothing
  EXPECT_TRUE(plain->layer()->needsDisplay());
  ASSERT_TRUE(loop->runUntilIdle());
  EXPECT_EQ(plain->layer()->contents(), nullptr);

  // A drawRect that calls the default one and then draws keeps its content.
  struct Polite : View {
    using View::View;
    // Switches the painting on between turns, so one view is seen first without content and then
    // with it.
    bool paint = false;
    void drawRect(const Rect& r) override {
      View::drawRect(r);
      if (!paint) return;
      cg::Context::current()->setFillColor(Color::redColor());
      cg::Context::current()->fillRect(bounds());
    }
  };
  auto polite = std::make_shared<Polite>(Rect(0, 0, 20, 20));
  window->addSubview(polite);
  ASSERT_TRUE(loop->runUntilIdle());
  EXPECT_EQ(polite->layer()->contents(), nullptr);  // nothing yet
  polite->paint = true;
  polite->setNeedsDisplay();
  ASSERT_TRUE(loop->runUntilIdle());
  EXPECT_NE(polite->layer()->contents(), nullptr);
  polite->setFrame({0, 0, 30, 30});  // drew something: a size change redraws it
  EXPECT_TRUE(polite->layer()->needsDisplay());
  ASSERT_TRUE(loop->runUntilIdle());
  // (25, 25) lies outside the old 20 by 20 bounds and inside the new 30 by 30 ones, so red there
  // means the content covers the new size.
  EXPECT_EQ(window->snapshot()->pixelAtPoint({25, 25}), kRed);
}

TEST_F(WindowFixture, DrawingThatAddsSublayersAndAnimationsIsTolerated) {
  struct Busy : View {
    using View::View;
    std::shared_ptr<ca::Layer> added;
    void drawRect(const Rect&) override {
      // Later drawings return here; otherwise each would add one more layer and animation.
      if (added) return;
      added = ca::Layer::layer();
      added->setFrame({0, 0, 10, 10});
      added->setBackgroundColor(Color::greenColor());
      // Changes the layer tree while that tree is being displayed, which is the case under test.
      layer()->addSublayer(added);
      auto fade = ca::BasicAnimation::animationWithKeyPath(std::string(ca::LayerKeys::kOpacity));
      fade->setFromValue(0.0);
      fade->setToValue(1.0);
      fade->setDuration(0.5);
      added->addAnimation(fade);
    }
  };
  auto busy = std::make_shared<Busy>(Rect(20, 20, 40, 40));
  window->addSubview(busy);
  ASSERT_TRUE(loop->runUntilIdle());
  ASSERT_TRUE(busy->added);
  EXPECT_TRUE(busy->added->hasAnimations());
  // One second is past the 0.5 second fade, so the animation is finished and taken off the layer.
  loop->advance(1);
  loop->runUntilIdle();
  EXPECT_FALSE(busy->added->hasAnimations());
  auto image = window->snapshot();
  ASSERT_TRUE(image);
  // The added layer covers 20 to 30 of the window on both axes. Full green shows that the layer's
  // own opacity applies again once the fade is gone.
  EXPECT_EQ(image->pixelAtPoint({25, 25}), kGreen);
}

TEST_F(WindowFixture, SnapshotRendersTheTreeInZOrderAtTheScreenScale) {
  auto a = std::make_shared<Painter>(Rect(10, 10, 40, 40), Color::redColor(), &log, "a");
  auto b = std::make_shared<Painter>(Rect(30, 30, 40, 40), Color::blueColor(), &log, "b");
  window->addSubview(a);
  window->addSubview(b);
  // A plain sublayer between the two views' layers.
  auto plain = ca::Layer::layer();
  plain->setFrame({0, 60, 100, 20});
  plain->setBackgroundColor(Color::greenColor());
  // Placed directly above a's layer, the strip lies below b, which was added after a.
  window->layer()->insertSublayerAbove(plain, a->layer().get());
  // A clipping view cuts its subview off at its bounds.
  auto clip = std::make_shared<View>(Rect(80, 0, 20, 20));
  clip->setClipsToBounds(true);
  auto overflow = std::make_shared<Painter>(Rect(0, 0, 40, 40), Color::redColor(), &log, "o");
  clip->addSubview(overflow);
  window->addSubview(clip);

  Screen::main().setScale(3);
  auto image = window->snapshot();  // lays out and displays first, without a turn
  ASSERT_TRUE(image);
  image->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/window_snapshot.png");
  // 100 by 80 points at scale 3 make 300 by 240 pixels; the points passed to pixelAtPoint below
  // stay in window coordinates.
  EXPECT_EQ(image->pixelWidth(), 300);
  EXPECT_EQ(image->pixelHeight(), 240);
  EXPECT_EQ(image->scale(), 3);
  EXPECT_EQ(image->pixelAtPoint({15, 15}), kRed);
  EXPECT_EQ(image->pixelAtPoint({40, 40}), kBlue);  // b is above a
  EXPECT_EQ(image->pixelAtPoint({5, 5}), kWhite);
  // b spans 30 to 70 and its far edge is exclusive, so y = 70 is the first row below it, where the
  // green strip shows.
  EXPECT_EQ(image->pixelAtPoint({50, 70}), kGreen);
  EXPECT_EQ(image->pixelAtPoint({90, 10}), kRed);
  // Unclipped, the 40 by 40 subview would reach down to y = 40 and make this point red.
  EXPECT_EQ(image->pixelAtPoint({90, 30}), kWhite);  // clipped away
  Screen::main().reset();

  auto empty = std::make_shared<Window>(Rect(0, 0, 0, 0));
  EXPECT_EQ(empty->snapshot(), nullptr);
}

TEST_F(WindowFixture, ASnapshotLeavesWhatItDrewDirectlyMarkedForTheNextDisplay) {
  // Calls the default drawRect before painting: whether it drew anything is read from its backing.
  struct Polite : Painter {
    using Painter::Painter;
    void drawRect(const Rect& r) override {
      View::drawRect(r);
      Painter::drawRect(r);
    }
  };
  auto a = std::make_shared<Polite>(Rect(10, 10, 40, 40), Color::redColor(), &log, "a");
  auto container = std::make_shared<View>(Rect(0, 50, 100, 30));  // draws nothing
  window->addSubview(a);
  window->addSubview(container);
  auto image = window->snapshot();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelAtPoint({15, 15}), kRed);
  EXPECT_EQ(a->draws, 1);
  // The snapshot called drawRect without storing a backing, so the layer must stay marked or the
  // next turn would leave it without contents.
  EXPECT_TRUE(a->layer()->needsDisplay());
  EXPECT_FALSE(a->layer()->contents());

  // The next turn gives each its backing as it would have without the snapshot.
  ASSERT_TRUE(loop->runUntilIdle());
  EXPECT_EQ(a->draws, 2);
  EXPECT_FALSE(a->layer()->needsDisplay());
  // In the layer's own coordinates: (5, 5) here is (15, 15) in the window.
  EXPECT_EQ(a->layer()->contentsPixelAt({5, 5}), kRed);
  EXPECT_FALSE(container->layer()->contents());
  container->setFrame({0, 50, 100, 20});  // a view that drew nothing is not redrawn for that
  EXPECT_FALSE(container->layer()->needsDisplay());
  EXPECT_EQ(window->snapshot()->pixelAtPoint({15, 15}), kRed);
  // The second snapshot used the stored backing, so the count has not moved.
  EXPECT_EQ(a->draws, 2);
}

TEST(ImageContextTest, StackOfContextsAndImages) {
  ns::ScopedVirtualRunLoop loop;
  Screen::main().reset();
  EXPECT_EQ(ImageContext::currentImage(), nullptr);
  ImageContext::end();  // harmless

  cg::Context* outer = nullptr;
  ImageContext::begin({10, 10}, /*opaque=*/false, 1);
  outer = cg::Context::current();
  ASSERT_TRUE(outer);
  outer->setFillColor(Color::redColor());
  outer->fillRect({0, 0, 5, 5});

  ImageContext::begin({4, 4}, /*opaque=*/true);  // the screen's scale
  EXPECT_NE(cg::Context::current(), outer);
  auto inner = ImageContext::currentImage();
  ASSERT_TRUE(inner);
  // The reset screen has scale 2, so 4 points become 8 pixels.
  EXPECT_EQ(inner->pixelWidth(), 8);
  EXPECT_EQ(inner->pixelAt(1, 1), 0xff000000u);  // opaque starts black
  ImageContext::end();

  EXPECT_EQ(cg::Context::current(), outer);
  auto image = ImageContext::currentImage();
  outer->fillRect({5, 5, 5, 5});  // drawn after the copy was taken
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelAt(1, 1), kRed);
  // The later fill covers this pixel in the context, but the image taken before it still shows it
  // transparent.
  EXPECT_EQ(image->pixelAt(7, 7), 0u);
  EXPECT_EQ(ImageContext::depth(), 1u);

  // Render a layer tree into it.
  auto layer = ca::Layer::layer();
  layer->setFrame({100, 100, 10, 10});  // its position is not applied
  auto sub = ca::Layer::layer();
  sub->setFrame({0, 5, 10, 5});
  sub->setBackgroundColor(Color::blueColor());
  layer->addSublayer(sub);
  ImageContext::renderLayer(*layer);
  // The sublayer fills rows 5 to 9. Had the layer's origin of (100, 100) been applied, it would
  // fall outside this 10 by 10 context.
  EXPECT_EQ(ImageContext::currentImage()->pixelAt(2, 8), kBlue);
  ImageContext::end();
  EXPECT_EQ(ImageContext::depth(), 0u);
  EXPECT_EQ(cg::Context::current(), nullptr);
  ImageContext::renderLayer(*layer);  // no context: nothing

  // Sizes that make no image still balance begin and end.
  ImageContext::begin({NAN, 5});
  ImageContext::begin({-1, 5});
  ImageContext::begin({1e9, 1e9});
  EXPECT_EQ(ImageContext::currentImage(), nullptr);
  EXPECT_EQ(cg::Context::current(), nullptr);
  ImageContext::end();
  EXPECT_EQ(ImageContext::endTakingImage(), nullptr);
  ImageContext::end();
  EXPECT_EQ(ImageContext::depth(), 0u);
  EXPECT_EQ(ImageContext::endTakingImage(), nullptr);
}

TEST(ImageContextTest, EndingCanHandOverTheImageDrawnIntoItself) {
  ns::ScopedVirtualRunLoop loop;
  ImageContext::begin({10, 10}, /*opaque=*/false, 1);
  cg::Context* outer = cg::Context::current();
  ImageContext::begin({6, 4}, /*opaque=*/false, 2);
  cg::Context* inner = cg::Context::current();
  inner->setFillColor(Color::redColor());
  inner->fillRect({0, 0, 3, 4});
  // Pops one level as end does and also returns the image, so the outer context is current again.
  auto image = ImageContext::endTakingImage();
  ASSERT_TRUE(image);
  EXPECT_EQ(ImageContext::depth(), 1u);
  EXPECT_EQ(cg::Context::current(), outer);
  EXPECT_EQ(image->pixelWidth(), 12);
  EXPECT_EQ(image->pixelAt(1, 1), kRed);
  // The fill is 3 points wide, 6 pixels at scale 2, so column 10 of 12 stays transparent.
  EXPECT_EQ(image->pixelAt(10, 1), 0u);
  ImageContext::end();
}

// --- Application -----------------------------------------------------------------------------

struct TestDelegate : ApplicationDelegate {
  // Static, so the test can read it after main has returned and the delegate is gone. Derived
  // delegates write to the same list, so each test clears it first.
  static inline std::vector<std::string> events;
  bool applicationDidFinishLaunching(Application& app) override {
    events.push_back("launched " + std::to_string(app.arguments().size()));
    auto window = std::make_shared<Window>();
    // The delegate keeps the window; the local pointer ends with this method.
    setWindow(window);
    ns::Timer::scheduledTimer(2.0, [&app](ns::Timer&) {
      events.push_back("timer");
      app.terminate();
    });
    return true;
  }
  void applicationWillTerminate(Application&) override { events.push_back("terminate"); }
};

TEST(ApplicationTest, RunsTheRegisteredDelegateOnTheVirtualClock) {
  ns::ScopedVirtualRunLoop loop;
  Screen::main().reset();
  Application::registerDelegateClass("TestDelegate",
                                     [] { return std::make_shared<TestDelegate>(); });
  EXPECT_TRUE(Application::isDelegateClassRegistered("TestDelegate"));
  TestDelegate::events.clear();
  const char* args[] = {"app", "--flag", nullptr};
  EXPECT_EQ(Application::main(2, const_cast<char**>(args), "TestDelegate"), 0);
  EXPECT_EQ(TestDelegate::events, (std::vector<std::string>{"launched 2", "timer", "terminate"}));
  // The virtual clock jumps to the timer's due time, so main returns at exactly 2 without real
  // waiting.
  EXPECT_DOUBLE_EQ(loop->mediaTime(), 2.0);
  EXPECT_EQ(Application::shared(), nullptr);
  EXPECT_EQ(Window::keyWindow(), nullptr);  // the window went with the delegate
}

TEST(ApplicationTest, UnknownDelegateAndNullArguments) {
  ns::ScopedVirtualRunLoop loop;
  EXPECT_EQ(Application::main(0, nullptr, "NobodyRegisteredThis"), 1);
  Application::registerDelegateClass("NullMaker", [] { return nullptr; });
  // A maker that returns null fails like an unknown name, with exit code 1; the negative count
  // with null arguments is tolerated.
  EXPECT_EQ(Application::main(-3, nullptr, "NullMaker"), 1);
  // Registering an empty maker removes the name.
  Application::registerDelegateClass("NullMaker", nullptr);
  EXPECT_FALSE(Application::isDelegateClassRegistered("NullMaker"));

  // A delegate that does nothing: the loop runs out of timers and main returns.
  Application::registerDelegateClass("Idle",
                                     [] { return std::make_shared<ApplicationDelegate>(); });
  EXPECT_EQ(Application::main(0, nullptr, "Idle"), 0);
}

TEST(ApplicationTest, RunsOnTheRealClockUntilTerminated) {
  auto previous = ns::RunLoop::setMain(ns::RunLoop::make(ns::RunLoop::ClockKind::kReal));
  TestDelegate::events.clear();
  // Replaces only the launch step; the "terminate" entry comes from the inherited
  // applicationWillTerminate.
  struct Quick : TestDelegate {
    bool applicationDidFinishLaunching(Application& app) override {
      events.push_back("launched");
      ns::Timer::scheduledTimer(0.02, [&app](ns::Timer&) { app.terminate(); });
      return true;
    }
  };
  Application::registerDelegateClass("Quick", [] { return std::make_shared<Quick>(); });
  EXPECT_EQ(Application::main(0, nullptr, "Quick"), 0);
  EXPECT_EQ(TestDelegate::events, (std::vector<std::string>{"launched", "terminate"}));
  // Puts back the earlier main loop, so later tests do not inherit the real clock. The checks
  // above are EXPECTs, so a failed one still gets here.
  ns::RunLoop::setMain(previous);
}

}  // namespace
}  // namespace plat::ui
