#pragma once

#include <memory>

#include "platform/forms/Element.h"

namespace Ploventa {

// The forms application: one page.
class SampleApplication : public xf::Application {
 public:
  // The application with a new ChartPage as its main page (made once it is owned, as the page
  // becomes its child).
  static std::shared_ptr<SampleApplication> Create();

 protected:
  void OnStart() override {}
  void OnSleep() override {}
  void OnResume() override {}
};

}  // namespace Ploventa
