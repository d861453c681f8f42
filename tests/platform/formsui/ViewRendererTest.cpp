/*
 * Exercises the link between xf elements and the renderers that give them native views, from
 * choosing a renderer through layout, property updates and touches to disposal. GaugeRenderer adds
 * a line to the shared gLog in each hook it overrides, and the tests compare that log with the
 * sequence they expect. The fixture empties the log and initialises the forms layer before each
 * test, so a test reads only its own history. The last test runs a whole application through
 * HostDelegate, which stops it with a timer, and then checks what remains afterwards.
 */
#include "platform/formsui/ViewRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/Label.h"
#include "platform/forms/Services.h"
#include "platform/formsui/DefaultRenderers.h"
#include "platform/formsui/FormsApplicationDelegate.h"
#include "platform/formsui/Platform.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/text/Font.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/Window.h"

namespace {

using plat::cg::Point;
using plat::cg::Rect;

// A view with a renderer of its own, and the log of every hook that renderer ran.
class Gauge : public xf::View {
 public:
  static const xf::BindableProperty LevelProperty;
  void SetLevel(double v) { Set(LevelProperty, v); }
};
// The name given here is the one change notifications carry, so it shows up in the log as
// "property Level". The tests set 1 to 4, so each call really changes the value from the default
// 0.0 or from the one before.
const xf::BindableProperty Gauge::LevelProperty =
    xf::BindableProperty::Create<Gauge, double>("Level", 0.0);

// A view nobody registered a renderer for (it falls back to the one for xf::View).
class Unrendered : public xf::View {};

// Shared by every GaugeRenderer, so two live gauges would mix their lines. It must be cleared
// before a sequence is compared exactly.
std::vector<std::string> gLog;

// Null gives "none", which is how the log shows a renderer that had no element before.
std::string NameOf(const std::shared_ptr<xf::Element>& e) {
  if (!e) return "none";
  return std::dynamic_pointer_cast<Gauge>(e) ? "gauge" : "other";
}

// Each override logs before doing anything else, so the log gives the order in which the hooks
// were entered.
class GaugeRenderer : public xf::ViewRenderer {
 public:
  bool takeTouches = true;
  // Kept so that a test can compare this exact view with a hit-test result and read its frame.
  std::shared_ptr<plat::ui::View> control;

 protected:
  void OnElementChanged(const xf::ElementChangedEventArgs& e) override {
    gLog.push_back("changed " + NameOf(e.OldElement) + " -> " + NameOf(e.NewElement));
    // The control is built for the first element only. When the renderer moves to another element,
    // Control() is already set and the same view is reused.
    if (e.NewElement && !Control()) {
      control = std::make_shared<plat::ui::View>();
      SetNativeControl(control);
    }
    ViewRenderer::OnElementChanged(e);
  }
  void OnElementPropertyChanged(xf::RefObject& sender,
                                const xf::PropertyChangedEventArgs& e) override {
    gLog.push_back("property " + e.PropertyName());
    ViewRenderer::OnElementPropertyChanged(sender, e);
  }
  // The flag separates an explicit disposal, logged as "dispose", from the other path, logged as
  // "finalize".
  void Dispose(bool disposing) override {
    gLog.push_back(disposing ? "dispose" : "finalize");
    ViewRenderer::Dispose(disposing);
  }
  std::shared_ptr<plat::ui::View> HitTest(const Point& point, plat::ui::Event* event) override {
    gLog.push_back("hit");
    // Inside the left half the touch stays with the forms side (the renderer's own view).
    if (point.x < NativeView()->bounds().size.width / 2) return NativeView();
    // Other points go through the ordinary search. In a gauge 200 wide the border is 100, so x =
    // 50 stops above and x = 150 gets here and ends at the control.
    return ViewRenderer::HitTest(point, event);
  }
};

class ViewRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog.clear();
    plat::ui::Screen::main().reset();
    xf::Forms::Init();
    // The registry outlives the fixture object, so the gauge is registered once per process. Init
    // runs before every test, and later tests rely on that registration surviving it.
    static bool registered = false;
    if (!registered) {
      registered = true;
      xf::RendererRegistry::Register<Gauge>(
          [](xf::Element&) { return std::make_shared<GaugeRenderer>(); });
    }
  }
  // As a member it is built before SetUp and destroyed after the test body, so it is there for
  // everything a test queues.
  plat::ns::ScopedVirtualRunLoop loop;
};

// GetOrCreateRenderer stores what it makes in the element's slot and returns the stored one next
// time, while GetRenderer only reads the slot. Dispose empties it again.
TEST_F(ViewRendererTest, TheFactoryPicksTheClosestRegistrationAndFillsTheSlot) {
  auto gauge = std::make_shared<Gauge>();
  auto renderer = xf::Platform::GetOrCreateRenderer(*gauge);
  ASSERT_TRUE(std::dynamic_pointer_cast<GaugeRenderer>(renderer));
  EXPECT_EQ(renderer->Element(), gauge);
  EXPECT_EQ(xf::Platform::GetRenderer(*gauge), renderer);
  EXPECT_EQ(xf::Platform::GetOrCreateRenderer(*gauge), renderer);  // kept in the slot

  struct Case {
    std::shared_ptr<xf::Element> element;
    const char* expected;
  };
  const Case cases[] = {
      {std::make_shared<Unrendered>(), "plain"},
      {std::make_shared<xf::ContentPage>(), "page"},
      {std::make_shared<xf::StackLayout>(), "layout"},
      {std::make_shared<xf::ContentView>(), "layout"},
      {std::make_shared<xf::Label>(), "label"},
  };
  for (const auto& c : cases) {
    auto r = xf::Platform::GetOrCreateRenderer(*c.element);
    // A later match overwrites an earlier one, and "plain" stays when none fits. The answer "page"
    // therefore also shows that the page's renderer is neither a LayoutRenderer nor a
    // LabelRenderer.
    std::string kind = "plain";
    if (std::dynamic_pointer_cast<xf::PageRenderer>(r)) kind = "page";
    if (std::dynamic_pointer_cast<xf::LayoutRenderer>(r)) kind = "layout";
    if (std::dynamic_pointer_cast<xf::LabelRenderer>(r)) kind = "label";
    EXPECT_EQ(kind, c.expected);
    r->Dispose();
    EXPECT_EQ(xf::Platform::GetRenderer(*c.element), nullptr);
  }
  // A view without a renderer of its own shows an empty view.
  auto plain = xf::Platform::CreateRenderer(*cases[0].element);
  EXPECT_EQ(plain->Control(), nullptr);
  EXPECT_TRUE(plain->NativeView()->subviews().empty());
  plain->Dispose();
  renderer->Dispose();
}

TEST_F(ViewRendererTest, HooksSeeElementChangesPropertyChangesAndDisposeOnce) {
  auto first = std::make_shared<Gauge>();
  auto second = std::make_shared<Gauge>();
  auto renderer = xf::Platform::GetOrCreateRenderer(*first);
  first->SetLevel(1);
  // Moving to another element is logged as one change naming both old and new. It also moves the
  // subscription, which the next two SetLevel calls prove: 2 on the first gauge leaves no line, 3
  // on the second does.
  renderer->SetElement(second);
  renderer->SetElement(second);  // the same element: nothing
  first->SetLevel(2);            // no longer heard
  second->SetLevel(3);
  renderer->Dispose();
  renderer->Dispose();
  second->SetLevel(4);  // nor after disposal
  // "property Renderer" comes from filling the element's slot while the renderer is already
  // listening. Disposal adds only "dispose": letting go of the element does not log a change to
  // "none", and the second Dispose logs nothing.
  EXPECT_EQ(gLog, (std::vector<std::string>{"changed none -> gauge", "property Renderer",
                                            "property Level", "changed gauge -> gauge",
                                            "property Level", "dispose"}));
  EXPECT_EQ(renderer->Element(), nullptr);
  EXPECT_EQ(renderer->Control(), nullptr);
  EXPECT_EQ(xf::Platform::GetRenderer(*first), nullptr);
  renderer->SetElement(first);  // a disposed renderer takes no element
  EXPECT_EQ(renderer->Element(), nullptr);
}

// A page shown in a window: the content's renderer fills the page's native view, labels show
// their text, stacks stack, and the renderer's hit-test hook decides who takes a touch.
TEST_F(ViewRendererTest, APageInAWindowLaysOutItsTreeAndRoutesTouches) {
  auto page = std::make_shared<xf::ContentPage>();
  auto stack = std::make_shared<xf::StackLayout>();
  auto title = std::make_shared<xf::Label>();
  title->SetText("Sales");
  title->SetTextColor(xf::Color(1, 0, 0));
  title->SetFontSize(20);
  auto gauge = std::make_shared<Gauge>();
  // A fixed height gives the layout checks below a known number to compare with.
  gauge->SetHeightRequest(100);
  stack->Add(title);
  stack->Add(gauge);
  page->SetContent(stack);

  auto window = std::make_shared<plat::ui::Window>(Rect{0, 0, 200, 300});
  auto pageRenderer = xf::Platform::GetOrCreateRenderer(*page);
  window->setRootView(pageRenderer->NativeView());
  window->makeKeyAndVisible();
  // Queued work is drained before any frame is read.
  loop->runUntilIdle();

  // GetRenderer creates nothing, so a result here shows that the child renderers were made while
  // the page's renderer was built and shown.
  auto stackRenderer = xf::Platform::GetRenderer(*stack);
  auto titleRenderer = xf::Platform::GetRenderer(*title);
  auto gaugeRenderer = std::dynamic_pointer_cast<GaugeRenderer>(xf::Platform::GetRenderer(*gauge));
  ASSERT_TRUE(stackRenderer && titleRenderer && gaugeRenderer);
  EXPECT_EQ(stackRenderer->NativeView()->frame(), (Rect{0, 0, 200, 300}));
  auto label = std::dynamic_pointer_cast<plat::ui::Label>(titleRenderer->Control());
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "Sales");
  EXPECT_DOUBLE_EQ(label->font()->pointSize(), 20);
  const Rect titleFrame = titleRenderer->NativeView()->frame();
  // The title's height depends on font metrics, so it only gets a lower bound, and the gauge's
  // position is worked out from the measured value. A title 24 high would put the gauge at 24 +
  // kSpacing.
  EXPECT_GT(titleFrame.size.height, 15);
  EXPECT_EQ(titleFrame.size.width, 200);
  const Rect gaugeFrame = gaugeRenderer->NativeView()->frame();
  EXPECT_DOUBLE_EQ(gaugeFrame.origin.y, titleFrame.size.height + xf::LayoutRenderer::kSpacing);
  EXPECT_DOUBLE_EQ(gaugeFrame.size.height, 100);
  EXPECT_DOUBLE_EQ(gauge->Bounds().Height, 100);  // the element was laid out too
  // The frame is relative to the renderer's own view, so its origin is 0,0 although the gauge sits
  // below the title.
  EXPECT_EQ(gaugeRenderer->control->frame(), (Rect{0, 0, 200, 100}));

  // A changed label property reaches the native label.
  title->SetText("Sales 2026");
  // The loop is not run in between, so the change must reach the native label within SetText
  // itself.
  EXPECT_EQ(label->text(), "Sales 2026");

  // Touches: the hook runs for points in the gauge; the left half stays with the renderer.
  gLog.clear();
  const Point left{50, gaugeFrame.origin.y + 50}, right{150, gaugeFrame.origin.y + 50};
  EXPECT_EQ(window->hitTest(left, nullptr), gaugeRenderer->NativeView());
  EXPECT_EQ(window->hitTest(right, nullptr), gaugeRenderer->control);
  EXPECT_EQ(gLog, (std::vector<std::string>{"hit", "hit"}));

  auto image = window->snapshot();
  ASSERT_TRUE(image);
  image->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/formsui_page.png");
  EXPECT_EQ(image->pixelAtPoint({190, 290}), 0xffffffffu);  // the page is white

  // Disposing the page's renderer disposes the tree and empties every slot.
  pageRenderer->Dispose();
  for (const xf::Element* e : std::initializer_list<const xf::Element*>{page.get(), stack.get(),
                                                                        title.get(), gauge.get()}) {
    EXPECT_EQ(xf::Platform::GetRenderer(*e), nullptr);
  }
  // The log still holds the two hits and disposal may add other lines, so only the presence of the
  // entry is checked.
  EXPECT_NE(std::find(gLog.begin(), gLog.end(), "dispose"), gLog.end());
}

// The application's delegate shows the main page in a window and tells the application about
// its life.
class LifeApp : public xf::Application {
 public:
  // Borrowed from the test, which must set it before the application starts, as the hooks use it
  // without a null check. The vector has to outlive the run.
  std::vector<std::string>* log = nullptr;

 protected:
  void OnStart() override { log->push_back("start"); }
  void OnSleep() override { log->push_back("sleep"); }
};

// Expects app to be set before launch. It keeps the root view and the page's renderer while the
// application is up, so the test can examine them after main has returned.
class HostDelegate : public xf::FormsApplicationDelegate {
 public:
  std::shared_ptr<LifeApp> app;
  std::shared_ptr<plat::ui::View> rootSeen;
  std::shared_ptr<xf::ViewRenderer> rendererSeen;
  bool applicationDidFinishLaunching(plat::ui::Application& application) override {
    xf::Forms::Init();
    // The application must be handed over before the base launch, which puts its main page on
    // screen. Only after that are the window's root view and MainPageRenderer() read.
    LoadApplication(app);
    const bool answer = FormsApplicationDelegate::applicationDidFinishLaunching(application);
    rootSeen = window()->rootView();
    rendererSeen = MainPageRenderer();
    // This is what ends the run: terminate() lets main return to the test.
    plat::ns::Timer::scheduledTimer(1,
                                    [&application](plat::ns::Timer&) { application.terminate(); });
    return answer;
  }
};

TEST_F(ViewRendererTest, TheApplicationDelegateShowsTheMainPage) {
  std::vector<std::string> log;
  auto app = std::make_shared<LifeApp>();
  app->log = &log;
  auto page = std::make_shared<xf::ContentPage>();
  page->SetContent(std::make_shared<Unrendered>());
  app->SetMainPage(page);
  std::shared_ptr<HostDelegate> seen;
  // The factory captures the test's locals by reference, so it is unregistered as soon as main
  // returns and cannot be called once they are gone.
  plat::ui::Application::registerDelegateClass("HostDelegate", [&] {
    seen = std::make_shared<HostDelegate>();
    seen->app = app;
    return seen;
  });
  EXPECT_EQ(plat::ui::Application::main(0, nullptr, "HostDelegate"), 0);
  plat::ui::Application::registerDelegateClass("HostDelegate", nullptr);
  ASSERT_TRUE(seen && seen->rendererSeen);
  EXPECT_EQ(seen->rootSeen, seen->rendererSeen->NativeView());
  EXPECT_TRUE(std::dynamic_pointer_cast<xf::PageRenderer>(seen->rendererSeen));
  EXPECT_EQ(xf::Application::Current(), app);
  // No pause is simulated, so "sleep" comes from the termination.
  EXPECT_EQ(log, (std::vector<std::string>{"start", "sleep"}));
  // Terminating let go of the renderers: nothing holds the page but the application.
  EXPECT_TRUE(seen->rendererSeen->IsDisposed());
  EXPECT_EQ(xf::Platform::GetRenderer(*page), nullptr);
  EXPECT_THROW(seen->LoadApplication(nullptr), xf::ArgumentException);
}

}  // namespace
