#pragma once

#include <memory>
#include <string>

#include "binding/generated/ChartProxies.h"

namespace Kestrune::KrChart::XForms {
class KrRangeNavigator;
}

namespace Kestrune::RangeNavigator::XForms::iOS {

// Reports the engine navigator's range changes to the model navigator as RangeChanged. It
// answers only the range callback, so the engine never asks it for scale labels. The model
// navigator is held weakly: the engine navigator, which the model holds as its peer, holds this
// delegate strongly.
class RangeNavigatorDelegate
    : public ::Kestrune::KrChart::iOS::KRRangeNavigatorDelegateBase<RangeNavigatorDelegate> {
 public:
  explicit RangeNavigatorDelegate(
      const std::shared_ptr<::Kestrune::KrChart::XForms::KrRangeNavigator>& navigator);

  std::string className() const override {
    return "Kestrune_RangeNavigator_XForms_iOS_RangeNavigatorDelegate";
  }

  std::shared_ptr<::Kestrune::KrChart::XForms::KrRangeNavigator> Navigator() const {
    return navigator_.lock();
  }

  // Raises RangeChanged with both dates as local dates. Values that are no dates raise nothing;
  // a failure of the application's handlers stops here, inside the engine's callback.
  void RangeNavigatorDidChangeStartDateAndEndDate(
      const std::shared_ptr<::Kestrune::KrChart::iOS::KRDateTimeRangeNavigator>& rangeNavigator,
      const plat::ns::Value& startDate, const plat::ns::Value& endDate) override;

 private:
  std::weak_ptr<::Kestrune::KrChart::XForms::KrRangeNavigator> navigator_;
};

}  // namespace Kestrune::RangeNavigator::XForms::iOS
