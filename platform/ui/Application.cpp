#include "platform/ui/Application.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Window.h"

namespace plat::ui {

namespace {

std::map<std::string, Application::DelegateFactory, std::less<>>& registry() {
  static std::map<std::string, Application::DelegateFactory, std::less<>> factories;
  return factories;
}

Application* gShared = nullptr;

}  // namespace

ApplicationDelegate::~ApplicationDelegate() = default;

bool ApplicationDelegate::applicationDidFinishLaunching(Application&) {
  return true;
}

void ApplicationDelegate::applicationWillTerminate(Application&) {}

void Application::registerDelegateClass(std::string name, DelegateFactory factory) {
  if (!factory) {
    registry().erase(name);
    return;
  }
  registry()[std::move(name)] = std::move(factory);
}

bool Application::isDelegateClassRegistered(std::string_view name) {
  return registry().find(name) != registry().end();
}

Application* Application::shared() {
  return gShared;
}

int Application::main(int argc, char** argv, std::string_view delegateClassName) {
  if (gShared) {
    std::fprintf(stderr, "Application::main: an application is already running\n");
    return 1;
  }
  auto found = registry().find(delegateClassName);
  std::shared_ptr<ApplicationDelegate> delegate;
  if (found != registry().end()) delegate = found->second();
  if (!delegate) {
    std::fprintf(stderr, "Application::main: no application delegate class named '%.*s'\n",
                 static_cast<int>(delegateClassName.size()), delegateClassName.data());
    return 1;
  }

  Application application;
  for (int i = 0; argv && i < argc; ++i) {
    if (argv[i]) application.arguments_.emplace_back(argv[i]);
  }
  application.delegate_ = std::move(delegate);
  gShared = &application;
  application.delegate_->applicationDidFinishLaunching(application);
  if (auto window = application.delegate_->window()) window->makeKeyAndVisible();
  application.run();
  gShared = nullptr;
  return 0;
}

void Application::run() {
  ns::RunLoop& loop = ns::RunLoop::main();
  if (!loop.isVirtual()) {
    if (!stopped_) loop.run();
    return;
  }
  const double limit = loop.mediaTime() + kVirtualRunLimit;
  while (!stopped_) {
    const bool settled = loop.runUntilIdle();
    if (stopped_) break;
    const double now = loop.mediaTime();
    const double next = loop.nextFireDate();
    if (!std::isfinite(next) || next > limit) break;
    if (next <= now && !settled) break;  // it keeps itself busy at one instant
    loop.advance(std::max(0.0, next - now));
  }
}

void Application::stop() {
  stopped_ = true;
  ns::RunLoop::main().stop();
}

void Application::terminate() {
  if (!terminated_) {
    terminated_ = true;
    if (delegate_) delegate_->applicationWillTerminate(*this);
  }
  stop();
}

}  // namespace plat::ui
