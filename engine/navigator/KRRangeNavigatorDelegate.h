#pragma once

#include <string>
#include <string_view>

#include "engine/navigator/KRRangeNavigatorTypes.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"

namespace kr {

class KRDateTimeRangeNavigator;

// What the range navigator tells the application. Every method is optional:
// the navigator asks respondsTo() with the selector first and calls only what
// the delegate says it implements.
//
// The navigator holds its delegate strongly. A delegate that owns its
// navigator (a controller keeping the view) makes a cycle; the owner breaks it
// by setting the navigator's delegate to none when it lets the navigator go.
class KRRangeNavigatorDelegate : public plat::ns::Object {
 public:
  static constexpr std::string_view kRangeNavigatorDidChangeStartDateAndEndDate =
      "rangeNavigator:didChangeStartDate:andEndDate:";
  static constexpr std::string_view kRangeNavigatorDidCreateMajorScaleLabels =
      "rangeNavigator:didCreateMajorScaleLabels:";
  static constexpr std::string_view kRangeNavigatorDidCreateMinorScaleLabels =
      "rangeNavigator:didCreateMinorScaleLabels:";

  std::string className() const override { return "KRRangeNavigatorDelegate"; }

  // The user changed the view range (raised by touches only).
  virtual void rangeNavigatorDidChangeStartDateAndEndDate(KRDateTimeRangeNavigator& navigator,
                                                          plat::ns::Date start, plat::ns::Date end);
  // The labels of the upper (lower) scale about to be drawn: the list holds the
  // navigator's own label objects, whose text and visibility may be changed;
  // the answer is the list drawn until the next label redraw. Null entries draw
  // nothing. The defaults answer the list unchanged.
  virtual KRRangeNavigatorLabelList rangeNavigatorDidCreateMajorScaleLabels(
      KRDateTimeRangeNavigator& navigator, KRRangeNavigatorLabelList labels);
  virtual KRRangeNavigatorLabelList rangeNavigatorDidCreateMinorScaleLabels(
      KRDateTimeRangeNavigator& navigator, KRRangeNavigatorLabelList labels);
};

}  // namespace kr
