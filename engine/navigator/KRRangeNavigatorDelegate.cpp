/*
 * Gives the optional delegate calls their bodies, so a subclass overrides just those it answers
 * to: the change notice does nothing, and the label calls pass their by-value list straight back.
 */
#include "engine/navigator/KRRangeNavigatorDelegate.h"

namespace kr {

void KRRangeNavigatorDelegate::rangeNavigatorDidChangeStartDateAndEndDate(KRDateTimeRangeNavigator&,
                                                                          plat::ns::Date,
                                                                          plat::ns::Date) {}

KRRangeNavigatorLabelList KRRangeNavigatorDelegate::rangeNavigatorDidCreateMajorScaleLabels(
    KRDateTimeRangeNavigator&, KRRangeNavigatorLabelList labels) {
  return labels;
}

KRRangeNavigatorLabelList KRRangeNavigatorDelegate::rangeNavigatorDidCreateMinorScaleLabels(
    KRDateTimeRangeNavigator&, KRRangeNavigatorLabelList labels) {
  return labels;
}

}  // namespace kr
