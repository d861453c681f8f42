#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/axes/KRRangeAxisBase.h"
#include "engine/core/KRDateTimeIntervalType.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

namespace plat::ns {
class Formatter;
}  // namespace plat::ns

namespace kr {

// The unit an auto-scrolling delta of a date-time axis counts in (its own
// order, not that of KRDateTimeIntervalType).
enum class KRDateTimeDeltaType : int {
  Auto = 0,
  Years = 1,
  Months = 2,
  Days = 3,
  Hours = 4,
  Minutes = 5,
  Seconds = 6,
  Milliseconds = 7,
};

// The value axis for dates. Every value, range and interval of the axis base
// is in seconds since 1970; this class adds calendar arithmetic: it counts
// ranges in calendar units, chooses the interval's unit, pads ranges to whole
// units, places labels on calendar boundaries stepping by whole units, and
// places minor ticks between them. Its Gregorian calendar works in the
// process' default time zone.
//
// Dates the calendar cannot handle (beyond about 316,000 years from 1970) are
// not taken apart: ranges of such dates are not padded, labels stop where a
// step cannot be made, and their texts are empty.
class KRDateTimeAxis : public KRRangeAxisBase {
 public:
  static constexpr std::string_view kIntervalTypeKey = "KRDateTimeAxis.intervalType";
  static constexpr std::string_view kRangePaddingKey = "KRDateTimeAxis.rangePadding";
  static constexpr std::string_view kAutoScrollingDeltaTypeKey =
      "KRDateTimeAxis.autoScrollingDeltaType";
  static constexpr std::string_view kLabelFormatterKey = "KRDateTimeAxis.labelFormatter";
  static constexpr double kSecondsPerDay = 86400;

  static std::shared_ptr<KRDateTimeAxis> make() { return makeAxis<KRDateTimeAxis>(); }

  std::string className() const override { return "KRDateTimeAxis"; }

  KRDateTimeIntervalType intervalType() const { return intervalType_; }
  // Also sets actualIntervalType.
  void setIntervalType(KRDateTimeIntervalType type);
  KRDateTimeIntervalType actualIntervalType() const { return actualIntervalType_; }
  void setActualIntervalType(KRDateTimeIntervalType type) { actualIntervalType_ = type; }
  KRAxisRangePadding rangePadding() const { return rangePadding_; }
  void setRangePadding(KRAxisRangePadding padding);
  KRDateTimeDeltaType autoScrollingDeltaType() const { return autoScrollingDeltaType_; }
  void setAutoScrollingDeltaType(KRDateTimeDeltaType type);
  // Requests a refresh only: labels are always formatted by the label style's
  // formatter.
  void setLabelFormatter(std::shared_ptr<plat::ns::Formatter> formatter);

  const plat::ns::Calendar& calendar() const { return calendar_; }
  // The actual interval last computed, in actualIntervalType units (seconds
  // for Milliseconds).
  double resolvedInterval() const { return interval_; }

  // ---- Pipeline ----
  std::optional<KRDoubleRange> calculateActualRange() override;
  void setActualMinimumAndMaximum();
  KRDoubleRange defaultRangeWithStart(double start) const override {
    return {start, start + kSecondsPerDay};
  }
  double calculateActualIntervalWithRangeAndSize(const KRDoubleRange& range,
                                                 plat::cg::Size size) override;
  double calculateNiceIntervalForRangeAndSize(const KRDoubleRange& range,
                                              plat::cg::Size size) override;
  KRDoubleRange rangeByApplyingRangePaddingForRangeAndIntervalAndSize(const KRDoubleRange& range,
                                                                      double interval,
                                                                      plat::cg::Size size) override;
  double calculateAutoScrollingDelta() override;
  void generateVisibleLabels() override;

  // ---- Date operations ----
  // [0, whole intervalType units between the dates].
  KRDoubleRange calculateRangeForStartDateEndDate(plat::ns::Date start, plat::ns::Date end);
  // The nice interval of the first unit (years down to seconds) that gives at
  // least 1; the type chosen goes to `type`.
  double calculateNiceIntervalForStartDateEndDateIntervalTypeAndSize(plat::ns::Date start,
                                                                     plat::ns::Date end,
                                                                     KRDateTimeIntervalType& type,
                                                                     plat::cg::Size size);
  // The first label date at or before the start for the interval and unit.
  plat::ns::Date dateByAligningStartDateIntervalIntervalType(plat::ns::Date start, float interval,
                                                             KRDateTimeIntervalType type) const;
  // The minor unit between two major dates and its interval.
  KRDateTimeIntervalType calculateActualMinorIntervalWithStartDateEndDateAndGetInterval(
      plat::ns::Date start, plat::ns::Date end, double& interval) const;
  // Appends minor tick positions from the start date up to the end date.
  void calculateMinorTickPositionFromMinorStartDateMinorEndDateIntervalWithIntervalType(
      plat::ns::Date start, plat::ns::Date end, double interval, KRDateTimeIntervalType type);
  double calculateDefaultScrollingDeltaRange();

 protected:
  KRDateTimeAxis();
  plat::ns::Value rangeBoundValue(double value) const override;

 private:
  plat::ns::Date addInterval(plat::ns::Date date, KRDateTimeIntervalType type, double value) const;
  // The date advanced by a carried fraction in the unit, splitting again.
  plat::ns::Date dateByAddingDecimalInterval(double interval, plat::ns::Date date,
                                             KRDateTimeIntervalType type, int depth) const;
  std::string labelText(double seconds);
  // The seconds of the date `delta` years or months before the visible end.
  double calendarDeltaSeconds(plat::ns::CalendarUnit unit, double delta) const;

  KRDateTimeIntervalType intervalType_ = KRDateTimeIntervalType::Auto;
  KRDateTimeIntervalType actualIntervalType_ = KRDateTimeIntervalType::Auto;
  KRAxisRangePadding rangePadding_ = KRAxisRangePadding::Auto;
  KRDateTimeDeltaType autoScrollingDeltaType_ = KRDateTimeDeltaType::Auto;
  std::shared_ptr<plat::ns::Formatter> labelFormatter_;
  plat::ns::Calendar calendar_;
  double interval_ = 0;
  double resolvedMinimum_ = 0;
  double resolvedMaximum_ = 0;
};

}  // namespace kr
