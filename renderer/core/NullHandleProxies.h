#pragma once

#include "binding/UIColor.h"
#include "binding/generated/AxesProxies.h"
#include "renderer/core/RendererTypes.h"

namespace Kestrune::KrChart::XForms::iOS {

// Stand-ins that hold no engine object, for engine properties that should get "no object"
// where the binding refuses null.
//
// A CustomColor reaches the engine as no colour (the binding lets a colour subclass through
// empty). The two axis stand-ins wrap nothing: the binding's null test refuses them as
// arguments (ArgumentNullException) as it refuses null, so a mapper that means "no axis" must
// not pass them to a setter; they serve as the renderer's marker of an axis left unset.
class CustomColor : public proxy::UIColor {
 public:
  CustomColor() = default;
};

class CustomAxis : public proxy::KRAxis {
 public:
  CustomAxis() : KRAxis(proxy::WrapTag{}, proxy::NativeHandle{}) {}
  std::string className() const override { return "Kestrune_KrChart_XForms_iOS_CustomAxis"; }
};

class CustomRangeAxisBase : public proxy::KRRangeAxisBase {
 public:
  CustomRangeAxisBase() : KRRangeAxisBase(proxy::WrapTag{}, proxy::NativeHandle{}) {}
  std::string className() const override {
    return "Kestrune_KrChart_XForms_iOS_CustomRangeAxisBase";
  }
};

}  // namespace Kestrune::KrChart::XForms::iOS
