/*
 * Carries a forms application from launch to termination. The application must be loaded before
 * launching finishes, as that is when its main page gets a renderer and the window its root view.
 * From then on this object holds the page's renderer, and with it the tree of child renderers,
 * until teardown disposes it.
 */
#include "platform/formsui/FormsApplicationDelegate.h"

#include "platform/forms/Element.h"
#include "platform/formsui/DefaultRenderers.h"
#include "platform/formsui/Platform.h"
#include "platform/formsui/ViewRenderer.h"
#include "platform/ui/Window.h"

namespace xf {

FormsApplicationDelegate::FormsApplicationDelegate() = default;

FormsApplicationDelegate::~FormsApplicationDelegate() {
  Teardown();
}

void FormsApplicationDelegate::LoadApplication(std::shared_ptr<Application> application) {
  if (!application) throw ArgumentException("application must not be null");
  application_ = std::move(application);
  Application::SetCurrent(application_);
}

bool FormsApplicationDelegate::applicationDidFinishLaunching(plat::ui::Application&) {
  // An application that skipped the initialisation still gets its pages drawn.
  Forms::Init();
  auto window = std::make_shared<plat::ui::Window>();
  if (application_) {
    if (auto page = application_->MainPage()) {
      pageRenderer_ = Platform::GetOrCreateRenderer(*page);
      window->setRootView(pageRenderer_->NativeView());
    }
  }
  setWindow(window);
  // The flag pairs start with sleep: SendSleep goes out only after a SendStart, and once for each.
  if (application_ && !started_) {
    started_ = true;
    application_->SendStart();
  }
  return true;
}

void FormsApplicationDelegate::applicationWillTerminate(plat::ui::Application&) {
  if (application_ && started_) {
    started_ = false;
    application_->SendSleep();
  }
  Teardown();
}

void FormsApplicationDelegate::Teardown() {
  // The renderers and their elements hold each other until disposed.
  if (pageRenderer_) pageRenderer_->Dispose();
  // Teardown runs at termination and again in the destructor; the emptied pointer makes the second
  // pass skip the disposal.
  pageRenderer_.reset();
  if (const auto& window = this->window()) window->setRootView(nullptr);
}

}  // namespace xf
