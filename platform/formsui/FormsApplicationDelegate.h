#pragma once

#include <memory>

#include "platform/ui/Application.h"

namespace xf {

class Application;
class ViewRenderer;

// The application delegate of a forms application: the application's own delegate derives from
// it, initialises the platform (Forms::Init), loads its forms application and then lets this
// base finish launching, which shows the main page in a window whose root view is the page's
// renderer's native view and tells the application it started.
class FormsApplicationDelegate : public plat::ui::ApplicationDelegate {
 public:
  FormsApplicationDelegate();
  ~FormsApplicationDelegate() override;

  // Makes the application current and the one shown at launch. A null one is refused
  // (ArgumentException).
  void LoadApplication(std::shared_ptr<Application> application);
  const std::shared_ptr<Application>& LoadedApplication() const { return application_; }

  // The main page's renderer while the window shows it.
  const std::shared_ptr<ViewRenderer>& MainPageRenderer() const { return pageRenderer_; }

  // Shows the main page (an empty window without an application or a main page); true.
  bool applicationDidFinishLaunching(plat::ui::Application& application) override;
  // Tells the application it sleeps, then lets go of the page's renderers and the window.
  void applicationWillTerminate(plat::ui::Application& application) override;

 private:
  void Teardown();

  std::shared_ptr<Application> application_;
  std::shared_ptr<ViewRenderer> pageRenderer_;
  bool started_ = false;
};

}  // namespace xf
