#include "binding/UIColor.h"

#include <utility>

#include "platform/graphics/Color.h"

namespace Kestrune::KrChart::iOS {

UIColor::UIColor() = default;
UIColor::UIColor(plat::cg::ColorRef color) : color_(std::move(color)) {}
UIColor::~UIColor() = default;

std::shared_ptr<UIColor> UIColor::FromRGBA(double red, double green, double blue, double alpha) {
  return std::make_shared<UIColor>(plat::cg::Color::rgba(red, green, blue, alpha));
}

std::shared_ptr<UIColor> UIColor::FromWhite(double white, double alpha) {
  return std::make_shared<UIColor>(plat::cg::Color::grey(white, alpha));
}

// Two proxies of one colour object are equal, as the engine compares colours by identity.
bool UIColor::Equals(const xf::RefObject& other) const {
  auto* color = dynamic_cast<const UIColor*>(&other);
  return color && (color == this || (color_ && color->color_ == color_));
}

}  // namespace Kestrune::KrChart::iOS
