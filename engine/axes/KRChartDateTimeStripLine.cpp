/*
 * Gives a strip line its date arithmetic: start and limit become seconds since 1970, while width
 * and repeat step are added through a calendar. The base class calls willUpdateBands() before its
 * band loop and didUpdateBands() after it, and asks for the shifted dates in between. The unit for
 * Auto is therefore worked out once per computation and not for each band.
 */
#include "engine/axes/KRChartDateTimeStripLine.h"

#include <cmath>
#include <limits>

#include "engine/axes/KRAxis.h"
#include "engine/axes/KRDateTimeAxis.h"
#include "engine/core/KRChartHost.h"
#include "engine/core/KRFormatting.h"

namespace kr {

using plat::ns::Date;

KRChartDateTimeStripLine::KRChartDateTimeStripLine() = default;

std::shared_ptr<KRChartKeyNotification> KRChartDateTimeStripLine::copy() const {
  return make();
}

void KRChartDateTimeStripLine::setStart(std::optional<Date> start) {
  changeValue(start_, start, kStartKey);
}

void KRChartDateTimeStripLine::setRepeatUntil(std::optional<Date> until) {
  changeValue(repeatUntil_, until, kRepeatUntilKey);
}

void KRChartDateTimeStripLine::setWidthType(KRDateTimeIntervalType type) {
  changeValue(widthType_, type, kWidthTypeKey);
}

void KRChartDateTimeStripLine::setRepeatEveryType(KRDateTimeIntervalType type) {
  changeValue(repeatEveryType_, type, kRepeatEveryTypeKey);
}

// Not a number stands for a missing date; the base class makes no bands for such a start.
double KRChartDateTimeStripLine::convertStartToDouble() const {
  return start_ ? start_->secondsSince1970 : std::numeric_limits<double>::quiet_NaN();
}

double KRChartDateTimeStripLine::convertRepeatUntilToDouble() const {
  return repeatUntil_ ? repeatUntil_->secondsSince1970 : std::numeric_limits<double>::quiet_NaN();
}

// The axis writes its choice into a local variable. Without a chart the size stays at its default,
// and a choice still left at Auto becomes Months.
KRDateTimeIntervalType KRChartDateTimeStripLine::calculateAutoIntervalTypeInAxis(
    const std::shared_ptr<KRAxis>& axis, KRDateTimeIntervalType type) const {
  if (type != KRDateTimeIntervalType::Auto) return type;
  const auto dateAxis = std::dynamic_pointer_cast<KRDateTimeAxis>(axis);
  if (!dateAxis || !dateAxis->actualRange()) return KRDateTimeIntervalType::Months;
  const KRDoubleRange range = *dateAxis->actualRange();
  const Date start(range.start());
  const Date end(range.end());
  if (!start.isValid() || !end.isValid()) return KRDateTimeIntervalType::Months;
  plat::cg::Size size;
  if (const auto chart = dateAxis->chart()) size = chart->chartClipRect().size;
  KRDateTimeIntervalType chosen = KRDateTimeIntervalType::Auto;
  dateAxis->calculateNiceIntervalForStartDateEndDateIntervalTypeAndSize(start, end, chosen, size);
  return chosen == KRDateTimeIntervalType::Auto ? KRDateTimeIntervalType::Months : chosen;
}

// The cached unit exists only during a band computation; at other times Auto is resolved anew, so
// a changed axis range is taken into account.
KRDateTimeIntervalType KRChartDateTimeStripLine::resolvedType(KRDateTimeIntervalType type) const {
  if (type != KRDateTimeIntervalType::Auto) return type;
  if (autoType_) return *autoType_;
  return calculateAutoIntervalTypeInAxis(axis(), type);
}

void KRChartDateTimeStripLine::willUpdateBands() {
  autoType_ = calculateAutoIntervalTypeInAxis(axis(), KRDateTimeIntervalType::Auto);
}

// Dropping the unit here keeps the next computation from using one chosen for an older range.
void KRChartDateTimeStripLine::didUpdateBands() {
  autoType_.reset();
}

Date KRChartDateTimeStripLine::addAmount(Date date, KRDateTimeIntervalType type,
                                         double amount) const {
  const KRDateTimeIntervalType unit = resolvedType(type);
  // An amount of 1500 milliseconds is passed on as 1.5.
  if (unit == KRDateTimeIntervalType::Milliseconds) amount /= 1000;
  // A date returned unmoved reads as no progress in nextStart(), which ends the repetition.
  if (!std::isfinite(amount)) return date;
  return KRDateByAddingInterval(date, unit, calendar_, static_cast<float>(amount));
}

std::optional<Date> KRChartDateTimeStripLine::addWidthDate(Date date, double width) const {
  return addAmount(date, widthType_, width);
}

std::optional<Date> KRChartDateTimeStripLine::addRepeatEveryDate(Date date, double step) const {
  return addAmount(date, repeatEveryType_, step);
}

}  // namespace kr
