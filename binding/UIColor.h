#pragma once

#include <memory>

#include "platform/forms/Object.h"

namespace plat::cg {
class Color;
using ColorRef = std::shared_ptr<const Color>;
}  // namespace plat::cg

namespace Kestrune::KrChart::iOS {

// A colour as it crosses the binding. Colours are immutable shared objects that the engine
// compares by identity, so a proxy is made for every colour the engine answers. A subclass may
// hold no colour at all (a stand-in the renderer converts later); it reaches the engine as no
// colour.
class UIColor : public xf::RefObject {
 public:
  explicit UIColor(plat::cg::ColorRef color);
  ~UIColor() override;

  static std::shared_ptr<UIColor> FromRGBA(double red, double green, double blue, double alpha = 1);
  static std::shared_ptr<UIColor> FromWhite(double white, double alpha = 1);

  const plat::cg::ColorRef& Handle() const noexcept { return color_; }
  bool Equals(const xf::RefObject& other) const override;

 protected:
  UIColor();

 private:
  plat::cg::ColorRef color_;
};

}  // namespace Kestrune::KrChart::iOS
