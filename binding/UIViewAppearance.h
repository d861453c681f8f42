#pragma once

#include <memory>
#include <string>
#include <typeinfo>

#include "platform/forms/Object.h"

namespace plat::ui {
class Appearance;
}  // namespace plat::ui

namespace Kestrune::KrChart::iOS {

// The name an outside class is registered under: its RegisteredName() where it declares one,
// else its C++ name.
template <class T>
std::string RegisteredClassName() {
  if constexpr (requires { T::RegisteredName(); }) {
    return std::string(T::RegisteredName());
  } else {
    return xf::TypeName(typeid(T));
  }
}

// The platform's view appearance proxy: the appearance object of a view class, which gives no
// view any styling here. Every accessor of a view proxy answers a new wrapper, also for the same
// appearance object.
class UIViewAppearance : public xf::RefObject {
 public:
  explicit UIViewAppearance(std::shared_ptr<plat::ui::Appearance> appearance)
      : appearance_(std::move(appearance)) {}

  const std::shared_ptr<plat::ui::Appearance>& Handle() const noexcept { return appearance_; }
  virtual std::string className() const { return "UIViewAppearance"; }

 private:
  std::shared_ptr<plat::ui::Appearance> appearance_;
};

}  // namespace Kestrune::KrChart::iOS
