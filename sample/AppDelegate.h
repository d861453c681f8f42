#pragma once

#include "platform/formsui/FormsApplicationDelegate.h"

namespace Ploventa::iOS {

// The application's delegate, made by the platform from the name "AppDelegate".
class AppDelegate : public xf::FormsApplicationDelegate {
 public:
  // Initialises the forms platform and the page markup's types, loads the SampleApplication and
  // answers what the base answers (which shows its main page).
  bool applicationDidFinishLaunching(plat::ui::Application& application) override;
};

}  // namespace Ploventa::iOS
