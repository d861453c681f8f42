/*
 * Turns the engine's range callback into one event argument object and raises it on the model
 * navigator, provided that navigator still exists.
 */
#include "renderer/navigator/RangeNavigatorDelegate.h"

#include "model/control/KrRangeNavigator.h"
#include "renderer/core/Conversions.h"
#include "renderer/core/ModelAccess.h"

namespace Kestrune::RangeNavigator::XForms::iOS {

namespace core = ::Kestrune::KrChart::XForms::iOS;
namespace model = ::Kestrune::KrChart::XForms;

RangeNavigatorDelegate::RangeNavigatorDelegate(
    const std::shared_ptr<model::KrRangeNavigator>& navigator)
    : navigator_(navigator) {}

void RangeNavigatorDelegate::RangeNavigatorDidChangeStartDateAndEndDate(
    const std::shared_ptr<::Kestrune::KrChart::iOS::KRDateTimeRangeNavigator>&,
    const plat::ns::Value& startDate, const plat::ns::Value& endDate) {
  // The lock keeps the navigator alive until its handlers return, even if one of them drops the
  // last other reference. An expired navigator, like a value that is no date, ends the call
  // quietly.
  auto navigator = navigator_.lock();
  if (!navigator || !startDate.isDate() || !endDate.isDate()) return;
  auto args = std::make_shared<model::RangeNavigatorRangeEventArgs>();
  args->Start = core::ToDateTime(plat::ns::Date(startDate.doubleValue()));
  args->End = core::ToDateTime(plat::ns::Date(endDate.doubleValue()));
  core::RunModelCode([&] { navigator->RaiseRangeChanged(args); });
}

}  // namespace Kestrune::RangeNavigator::XForms::iOS
