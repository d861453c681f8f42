#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/axes/KRChartStripLine.h"
#include "engine/core/KRDateTimeIntervalType.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

namespace kr {

// A strip line whose start and limit are dates and whose width and repeat step
// count in calendar units (widthType, repeatEveryType), stepped with its own
// Gregorian calendar in the process' default time zone. Calendar units add
// whole units only (a width of 1.5 days is one day); Milliseconds amounts are
// divided by 1000 first. Auto stands for the unit the date-time axis would
// choose for its actual range at the chart's size (Months without a date-time
// axis with a range).
//
// A date-time strip line always steps by its calendar, whatever the axis kind;
// a date the calendar cannot move ends the repetition.
class KRChartDateTimeStripLine : public KRChartStripLine {
 public:
  static constexpr std::string_view kWidthTypeKey = "widthType";
  static constexpr std::string_view kRepeatEveryTypeKey = "repeatEveryType";

  static std::shared_ptr<KRChartDateTimeStripLine> make() {
    return makeStripLine<KRChartDateTimeStripLine>();
  }

  std::string className() const override { return "KRChartDateTimeStripLine"; }
  std::shared_ptr<KRChartKeyNotification> copy() const override;

  // None (the default): no band. Compared by value.
  const std::optional<plat::ns::Date>& start() const { return start_; }
  void setStart(std::optional<plat::ns::Date> start);
  // None (the default): repeat to the visible end.
  const std::optional<plat::ns::Date>& repeatUntil() const { return repeatUntil_; }
  void setRepeatUntil(std::optional<plat::ns::Date> until);
  KRDateTimeIntervalType widthType() const { return widthType_; }
  void setWidthType(KRDateTimeIntervalType type);
  KRDateTimeIntervalType repeatEveryType() const { return repeatEveryType_; }
  void setRepeatEveryType(KRDateTimeIntervalType type);
  const plat::ns::Calendar& calendar() const { return calendar_; }

  double convertStartToDouble() const override;
  double convertRepeatUntilToDouble() const override;
  std::optional<plat::ns::Date> addWidthDate(plat::ns::Date date, double width) const override;
  std::optional<plat::ns::Date> addRepeatEveryDate(plat::ns::Date date, double step) const override;

  // The unit Auto stands for on the axis (the type itself when it is not
  // Auto): the date-time axis' automatic choice for its actual range at the
  // size of the chart's clip rectangle, without touching the axis' own
  // interval type; Months without a date-time axis that has an actual range.
  KRDateTimeIntervalType calculateAutoIntervalTypeInAxis(const std::shared_ptr<KRAxis>& axis,
                                                         KRDateTimeIntervalType type) const;

 protected:
  KRChartDateTimeStripLine();
  void willUpdateBands() override;
  void didUpdateBands() override;

 private:
  plat::ns::Date addAmount(plat::ns::Date date, KRDateTimeIntervalType type, double amount) const;
  KRDateTimeIntervalType resolvedType(KRDateTimeIntervalType type) const;

  std::optional<plat::ns::Date> start_;
  std::optional<plat::ns::Date> repeatUntil_;
  KRDateTimeIntervalType widthType_ = KRDateTimeIntervalType::Auto;
  KRDateTimeIntervalType repeatEveryType_ = KRDateTimeIntervalType::Auto;
  plat::ns::Calendar calendar_;
  // The unit Auto stands for, resolved once for one band computation.
  std::optional<KRDateTimeIntervalType> autoType_;
};

}  // namespace kr
