#pragma once

#include <memory>
#include <string>

#include "platform/formsui/ViewRenderer.h"

namespace Kestrune::KrChart::iOS {
class KRDateTimeRangeNavigator;
}
namespace Kestrune::KrChart::XForms {
class KrRangeNavigator;
}

namespace Kestrune::RangeNavigator::XForms::iOS {

// Shows a model range navigator as an engine navigator. Attaching makes a new engine navigator,
// replays every property of the model navigator onto it (the first replay copies what the
// application set; the style slots replay their style objects onto the engine's own styles and
// follow their changes), then gives it the delegate that reports range changes, records it as
// the navigator's peer and installs it as the native control. Every later property change of
// the navigator or of one of its styles is copied. Detaching (or disposing) takes every handler
// off the model and disposes the engine navigator and the content's renderer made here.
class KrRangeNavigatorRenderer : public xf::ViewRenderer {
 public:
  // Registers the renderer for KrRangeNavigator with the renderer registry; once per process.
  static void Init();

  KrRangeNavigatorRenderer();
  ~KrRangeNavigatorRenderer() override;
  using xf::ViewRenderer::Dispose;

  std::string className() const {
    return "Kestrune_RangeNavigator_XForms_iOS_KrRangeNavigatorRenderer";
  }

  std::shared_ptr<::Kestrune::KrChart::XForms::KrRangeNavigator> FormsNavigator() const;
  std::shared_ptr<::Kestrune::KrChart::iOS::KRDateTimeRangeNavigator> NativeNavigator() const;
  // The renderer of the view shown as content, when this renderer made it.
  std::shared_ptr<xf::ViewRenderer> ContentRenderer() const;

  struct State;

 protected:
  void OnElementChanged(const xf::ElementChangedEventArgs& e) override;
  void OnElementPropertyChanged(xf::RefObject& sender,
                                const xf::PropertyChangedEventArgs& e) override;
  void Dispose(bool disposing) override;

 private:
  void Detach();

  std::shared_ptr<State> state_;
};

}  // namespace Kestrune::RangeNavigator::XForms::iOS
