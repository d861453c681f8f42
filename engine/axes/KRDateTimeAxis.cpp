/*
 * Turns a range in seconds into calendar-aligned bounds, labels and minor ticks. The interval step
 * fills interval_ and actualIntervalType_, which only have meaning as a pair: the number counts
 * units of that type, or seconds for milliseconds. Padding and label generation read that state
 * instead of working out the unit again, so the interval has to be computed before either runs.
 * Labels start at a date aligned down to the unit and step by calendar units, and each interval is
 * then divided into minor ticks. Auto scrolling stands apart and measures back from the end of the
 * visible range.
 */
#include "engine/axes/KRDateTimeAxis.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/axes/KRAxisFormatting.h"
#include "engine/axes/KRAxisLabel.h"
#include "engine/axes/KRAxisMath.h"
#include "engine/axes/KRAxisStyles.h"
#include "engine/axes/KRChartTrackballAxisLabelStyle.h"
#include "engine/core/KRChartHost.h"
#include "engine/core/KRFormatting.h"
#include "platform/foundation/DateFormatter.h"

namespace kr {

namespace {

using plat::ns::CalendarUnit;
using plat::ns::Date;
using plat::ns::DateComponents;
using Type = KRDateTimeIntervalType;

constexpr std::string_view kDefaultDateFormat = "MM/dd/yyyy";

// A double as a calendar field: truncated toward zero, kept inside the int
// range (the calendar then refuses what is still out of reach).
int field(double value) {
  constexpr double kLimit = 1e9;
  // NaN has to be caught first: clamp would pass it through, and converting it to int is
  // undefined. Infinities end up at plus or minus 1e9, which an int can hold.
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(std::trunc(value), -kLimit, kLimit));
}

// One formatter per thread, made on first use and kept until the thread ends, so the returned
// reference must not be handed to another thread.
const plat::ns::DateFormatter& defaultDateFormatter() {
  thread_local const auto formatter = plat::ns::DateFormatter::make(kDefaultDateFormat);
  return *formatter;
}

// The six fields of a date, or none for a date the calendar cannot take apart.
std::optional<DateComponents> sixFields(const plat::ns::Calendar& calendar, Date date) {
  if (!date.isValid()) return std::nullopt;
  DateComponents c = calendar.components(date);
  if (!c.year || !c.month || !c.day || !c.hour || !c.minute || !c.second) return std::nullopt;
  // Only these six fields are carried over, so a date rebuilt from them falls on a whole second.
  DateComponents six;
  six.year = c.year;
  six.month = c.month;
  six.day = c.day;
  six.hour = c.hour;
  six.minute = c.minute;
  six.second = c.second;
  return six;
}

// Empty for Auto, Milliseconds and unknown types. Callers dereference the result without a check
// only where the type is one of the six listed here.
std::optional<CalendarUnit> calendarUnit(Type type) {
  switch (type) {
    case Type::Years:
      return CalendarUnit::Year;
    case Type::Months:
      return CalendarUnit::Month;
    case Type::Days:
      return CalendarUnit::Day;
    case Type::Hours:
      return CalendarUnit::Hour;
    case Type::Minutes:
      return CalendarUnit::Minute;
    case Type::Seconds:
      return CalendarUnit::Second;
    default:
      return std::nullopt;
  }
}

// The units tried, largest first, when the axis chooses one.
constexpr Type kUnitsLargestFirst[] = {Type::Years, Type::Months,  Type::Days,
                                       Type::Hours, Type::Minutes, Type::Seconds};

// The deepest chain of carries: months, days, hours, minutes, seconds.
constexpr int kMaxCarryDepth = 5;

}  // namespace

// Both styles start with a date formatter, so positions in seconds read as dates. labelText uses
// the same pattern when the label style's formatter is of another kind.
KRDateTimeAxis::KRDateTimeAxis() {
  labelStyle()->setLabelFormatter(plat::ns::DateFormatter::make(kDefaultDateFormat));
  trackballLabelStyle()->setLabelFormatter(plat::ns::DateFormatter::make(kDefaultDateFormat));
}

plat::ns::Value KRDateTimeAxis::rangeBoundValue(double value) const {
  return plat::ns::Value::date(value);
}

// ---------------------------------------------------------------------------
// Settings

void KRDateTimeAxis::setIntervalType(KRDateTimeIntervalType type) {
  if (intervalType_ == type) return;
  intervalType_ = type;
  // With a fixed type no unit is chosen later, so the actual type must follow here; otherwise
  // padding and labels would go on using the unit of the previous setting.
  actualIntervalType_ = type;
  setChartRequiredAxisRefresh();
  didChangeValueForKey(kIntervalTypeKey);
}

void KRDateTimeAxis::setRangePadding(KRAxisRangePadding padding) {
  if (rangePadding_ == padding) return;
  rangePadding_ = padding;
  setChartRequiredAxisRefresh();
  didChangeValueForKey(kRangePaddingKey);
}

void KRDateTimeAxis::setAutoScrollingDeltaType(KRDateTimeDeltaType type) {
  if (autoScrollingDeltaType_ == type) return;
  autoScrollingDeltaType_ = type;
  setChartRequiredAxisRefresh();
  didChangeValueForKey(kAutoScrollingDeltaTypeKey);
}

void KRDateTimeAxis::setLabelFormatter(std::shared_ptr<plat::ns::Formatter> formatter) {
  // Compared by pointer: another formatter object with the same pattern still counts as a change.
  if (labelFormatter_ == formatter) return;
  labelFormatter_ = std::move(formatter);
  setChartRequiredAxisRefresh();
  didChangeValueForKey(kLabelFormatterKey);
}

// ---------------------------------------------------------------------------
// Range and interval

void KRDateTimeAxis::setActualMinimumAndMaximum() {
  // A bound that is set wins over the computed range, one side at a time. With both set,
  // boundValuesRange is not asked at all; a side with neither source becomes 0.
  const auto minimum = boundValue(this->minimum());
  const auto maximum = boundValue(this->maximum());
  if (minimum && maximum) {
    resolvedMinimum_ = *minimum;
    resolvedMaximum_ = *maximum;
    return;
  }
  const auto bound = boundValuesRange();
  resolvedMinimum_ = minimum ? *minimum : (bound ? bound->start() : 0);
  resolvedMaximum_ = maximum ? *maximum : (bound ? bound->end() : 0);
}

std::optional<KRDoubleRange> KRDateTimeAxis::calculateActualRange() {
  // The automatic case can return no range, and it leaves resolvedMinimum_ and resolvedMaximum_ as
  // they were.
  if (isAutoSetRange()) return boundValuesRange();
  setActualMinimumAndMaximum();
  return KRDoubleRange(resolvedMinimum_, resolvedMaximum_);
}

// Re-expresses the span in the fixed unit, starting at 0, so that the base class can pick a nice
// number of units. Calendar units count whole ones only: 36 hours in Days gives [0, 1]. Seconds
// and milliseconds both keep the fraction and are measured in seconds. Months and all remaining
// types count months.
KRDoubleRange KRDateTimeAxis::calculateRangeForStartDateEndDate(Date start, Date end) {
  switch (intervalType_) {
    case Type::Days:
    case Type::Hours:
    case Type::Minutes:
    case Type::Years:
      return {0,
              static_cast<double>(calendar_.difference(*calendarUnit(intervalType_), start, end))};
    case Type::Seconds:
      return {0, end.secondsSince(start)};
    case Type::Milliseconds:
      actualIntervalType_ = Type::Milliseconds;
      return {0, end.secondsSince(start)};
    default:
      return {0, static_cast<double>(calendar_.difference(CalendarUnit::Month, start, end))};
  }
}

double KRDateTimeAxis::calculateNiceIntervalForStartDateEndDateIntervalTypeAndSize(
    Date start, Date end, KRDateTimeIntervalType& type, plat::cg::Size size) {
  for (const Type unit : kUnitsLargestFirst) {
    const double count = static_cast<double>(calendar_.difference(*calendarUnit(unit), start, end));
    // The call names the base class on purpose: the override in this class would come back here
    // for an Auto axis and never end.
    const double nice = KRAxis::calculateNiceIntervalForRangeAndSize({0, count}, size);
    // The comparison is made in float so that a result a rounding error short of 1, such as
    // 0.99999999, still accepts the unit. The value returned keeps its double precision.
    if (static_cast<float>(nice) >= 1) {
      type = unit;
      return nice;
    }
  }
  // No unit reached 1, so the span is shorter than the axis can divide into whole seconds. The
  // interval is then a number of seconds, for example 0.2 for 200 milliseconds.
  type = Type::Milliseconds;
  return KRAxis::calculateNiceIntervalForRangeAndSize({0, end.secondsSince(start)}, size);
}

double KRDateTimeAxis::calculateNiceIntervalForRangeAndSize(const KRDoubleRange& range,
                                                            plat::cg::Size size) {
  const Date start(range.start());
  const Date end(range.end());
  if (intervalType_ != Type::Auto) {
    return KRAxis::calculateNiceIntervalForRangeAndSize(
        calculateRangeForStartDateEndDate(start, end), size);
  }
  actualIntervalType_ = Type::Auto;
  Type chosen = Type::Auto;
  const double nice =
      calculateNiceIntervalForStartDateEndDateIntervalTypeAndSize(start, end, chosen, size);
  actualIntervalType_ = chosen;
  return nice;
}

// The result is stored as well as returned, because padding reads interval_ later. A set interval
// counts in the actual unit, except that milliseconds are converted to seconds: 500 is stored as
// 0.5.
double KRDateTimeAxis::calculateActualIntervalWithRangeAndSize(const KRDoubleRange& range,
                                                               plat::cg::Size size) {
  if (const auto set = axis_math::setInterval(interval())) {
    // The nice interval only chooses the unit here.
    if (intervalType_ == Type::Auto) calculateNiceIntervalForRangeAndSize(range, size);
    interval_ = actualIntervalType_ == Type::Milliseconds ? *set / 1000 : *set;
  } else {
    interval_ = calculateNiceIntervalForRangeAndSize(range, size);
  }
  return interval_;
}

// Widens the range to whole intervals for Round, and by one more interval at each end for
// Additional; other paddings return it unchanged. It works from interval_ and actualIntervalType_,
// so calculateActualIntervalWithRangeAndSize must have run for this range first. Whenever a step
// fails, the original range comes back whole, never with just one end padded.
KRDoubleRange KRDateTimeAxis::rangeByApplyingRangePaddingForRangeAndIntervalAndSize(
    const KRDoubleRange& range, double interval, plat::cg::Size size) {
  (void)interval;
  (void)size;
  const bool round = rangePadding_ == KRAxisRangePadding::Round;
  const bool additional = rangePadding_ == KRAxisRangePadding::Additional;
  if (!round && !additional) return range;
  const double i = interval_;
  // Padding steps by whole intervals; without a usable one the range stays.
  if (!std::isfinite(i) || !(i > 0)) return range;
  const Type type = actualIntervalType_;

  // Only the part after the whole second is aligned. With i = 0.1 a start of 10.35 goes down to
  // 10.3 and an end of 12.62 goes up to 12.7; Additional makes that 10.2 and 12.8.
  if (!calendarUnit(type)) {
    // Milliseconds, Auto and other types work on the seconds themselves.
    const double w = std::trunc(range.start());
    const double f = range.start() - w;
    const double w2 = std::trunc(range.end());
    const double f2 = range.end() - w2;
    double start = w + i * std::floor(f / i);
    double end = w2 + i * std::ceil(f2 / i);
    if (additional) {
      start -= i;
      end += i;
    }
    const KRDoubleRange padded(start, end);
    // Very large values can overflow here, and then the unpadded range is kept.
    return axis_math::isFiniteRange(padded) ? padded : range;
  }

  auto startFields = sixFields(calendar_, Date(range.start()));
  auto endFields = sixFields(calendar_, Date(range.end()));
  if (!startFields || !endFields) return range;
  DateComponents& s = *startFields;
  DateComponents& e = *endFields;

  // The unit's field of the start aligned down to a multiple of i, of the end
  // moved up to the next multiple (a whole i further when already one).
  const auto alignDown = [i](int value) { return std::trunc(i * std::trunc(value / i)); };
  // With i = 5, day 17 aligns down to 15 and up to 17 + 5 - 2 = 20, while day 15 stays at 15 going
  // down and also moves to 20 going up.
  const auto alignUp = [i](int value) {
    const double whole = std::trunc(i);
    const double r = whole >= 1 ? std::fmod(static_cast<double>(value), whole) : value;
    return std::trunc(i * std::trunc(std::trunc(value + i - r) / i));
  };
  const auto place = [&](std::optional<int>& startField, std::optional<int>& endField,
                         double lowest) {
    // The lower bound is applied before the extra interval, so Additional can still push a field
    // below it. With i = 5, day 3 first becomes 1 and then -4, which is left to the calendar to
    // resolve when the date is rebuilt.
    double a = std::max(alignDown(*startField), lowest);
    double b = std::max(alignUp(*endField), lowest);
    if (additional) {
      a = std::trunc(a - i);
      b = std::trunc(b + i);
    }
    startField = field(a);
    endField = field(b);
  };
  // Resets every field smaller than the unit by falling through the cases, so the bounds land on
  // the start of a unit. With hours and i = 6, an end at 14:35:20 becomes 18:00:00.
  const auto clearBelow = [](DateComponents& c, Type unit) {
    switch (unit) {
      case Type::Years:
        c.month = 1;
        [[fallthrough]];
      case Type::Months:
        c.day = 1;
        [[fallthrough]];
      case Type::Days:
        c.hour = 0;
        [[fallthrough]];
      case Type::Hours:
        c.minute = 0;
        [[fallthrough]];
      case Type::Minutes:
        c.second = 0;
        break;
      default:
        break;
    }
  };

  switch (type) {
    case Type::Years:
      place(s.year, e.year, 1);
      break;
    case Type::Months:
      // An end in December moves on to January of the next year (month 13),
      // so that the range still covers the data.
      place(s.month, e.month, 1);
      break;
    case Type::Days:
      place(s.day, e.day, 1);
      break;
    case Type::Hours:
      // Hour and minute 0 are valid, so negative infinity switches the lower bound off for them.
      place(s.hour, e.hour, -std::numeric_limits<double>::infinity());
      break;
    case Type::Minutes:
      place(s.minute, e.minute, -std::numeric_limits<double>::infinity());
      break;
    case Type::Seconds: {
      const int startSecond = *s.second;
      double a = alignDown(startSecond);
      // Seconds do not align the end: it moves later by as much as the start moved earlier. With i
      // = 10, a start second of 47 becomes 40, and an end second of 12 becomes 19.
      double b = *e.second + (startSecond - a);
      if (additional) {
        a = std::trunc(a - i);
        b = std::trunc(b + i);
      }
      s.second = field(a);
      e.second = field(b);
      break;
    }
    default:
      break;
  }
  clearBelow(s, type);
  clearBelow(e, type);
  const auto startDate = calendar_.dateFromComponents(s);
  const auto endDate = calendar_.dateFromComponents(e);
  if (!startDate || !endDate) return range;
  return {startDate->secondsSince1970, endDate->secondsSince1970};
}

// ---------------------------------------------------------------------------
// Labels and ticks

Date KRDateTimeAxis::addInterval(Date date, KRDateTimeIntervalType type, double value) const {
  return KRDateByAddingInterval(date, type, calendar_, static_cast<float>(value));
}

// Alignment works on the unit's own field, not on time elapsed since some origin: with an interval
// of 6 hours, 17:40 becomes 12:00, and with 5 days the 17th becomes the 15th. Milliseconds return
// the start untouched. An unusable interval skips the alignment, but the date is still rebuilt
// from its fields and so loses any part of a second.
Date KRDateTimeAxis::dateByAligningStartDateIntervalIntervalType(
    Date start, float interval, KRDateTimeIntervalType type) const {
  if (type == Type::Milliseconds) return start;
  auto fields = sixFields(calendar_, start);
  if (!fields) return start;
  DateComponents& c = *fields;
  const bool usable = std::isfinite(interval) && interval > 0;
  const auto v = [interval](int value) {
    return static_cast<float>(
        std::trunc(std::trunc(static_cast<float>(value) / interval) * interval));
  };
  if (usable) {
    switch (type) {
      case Type::Days:
        // Day 3 with an interval of 5 would align to 0, which is no day of the month, so the
        // lowest result is 1. Months and years are bounded for the same reason.
        c.day = field(std::max(v(*c.day), 1.0f));
        c.hour = 0;
        c.minute = 0;
        c.second = 0;
        break;
      case Type::Hours:
        c.hour = field(v(*c.hour));
        c.minute = 0;
        c.second = 0;
        break;
      case Type::Minutes:
        c.minute = field(v(*c.minute));
        c.second = 0;
        break;
      case Type::Months:
        c.month = field(std::max(v(*c.month), 1.0f));
        c.day = 1;
        c.hour = 0;
        c.minute = 0;
        c.second = 0;
        break;
      case Type::Seconds:
        c.second = field(v(*c.second));
        break;
      case Type::Years:
        c.year = field(std::max(v(*c.year), 1.0f));
        c.month = 1;
        c.day = 1;
        c.hour = 0;
        c.minute = 0;
        c.second = 0;
        break;
      default:
        break;
    }
  }
  return calendar_.dateFromComponents(c).value_or(start);
}

KRDateTimeIntervalType
KRDateTimeAxis::calculateActualMinorIntervalWithStartDateEndDateAndGetInterval(
    Date start, Date end, double& interval) const {
  const double divisions = minorTicksPerInterval() + 1.0;
  for (const Type unit : kUnitsLargestFirst) {
    const double count = static_cast<double>(calendar_.difference(*calendarUnit(unit), start, end));
    const double minor = count / divisions;
    if (minor >= 1) {
      interval = minor;
      return unit;
    }
  }
  interval = end.secondsSince(start) / divisions;
  return Type::Milliseconds;
}

namespace {

// The next smaller unit of a carried fraction and how many of it make one.
struct Carry {
  // Auto means there is no smaller unit to carry into; callers test for it before using perUnit.
  Type unit = Type::Auto;
  double perUnit = 0;
};

Carry smallerUnit(Type type, int month) {
  switch (type) {
    case Type::Days:
      return {Type::Hours, 24};
    case Type::Hours:
      return {Type::Minutes, 60};
    case Type::Minutes:
      return {Type::Seconds, 60};
    case Type::Months:
      return {Type::Days, month % 2 == 1 ? 30.0 : 31.0};
    default:
      // Years, milliseconds and automatic have no smaller unit; seconds are
      // advanced with their fraction.
      return {};
  }
}

// The carry of a fractional interval into the smaller unit: f * d * trunc(m) / m.
double carryOf(double interval, double perUnit) {
  // From 0 up to 1 the whole part is 0 and so is the product; returning early also avoids dividing
  // by 0. For 6.2 days the carry is 0.2 * 24 * 6 / 6.2, about 4.65 hours.
  if (interval < 1) return 0;
  const double whole = std::trunc(interval);
  return (interval - whole) * perUnit * whole / interval;
}

bool hasFraction(double interval) {
  // False for negative intervals, whose difference is not above 0, and for NaN and infinity, whose
  // difference is NaN. Such values therefore never start a carry.
  const double f = interval - std::trunc(interval);
  return f > 0 && f < 1;
}

}  // namespace

Date KRDateTimeAxis::dateByAddingDecimalInterval(double interval, Date date,
                                                 KRDateTimeIntervalType type, int depth) const {
  const Date advanced = addInterval(date, type, interval);
  if (depth >= kMaxCarryDepth || !hasFraction(interval)) return advanced;
  const auto fields = sixFields(calendar_, date);
  const Carry carry = smallerUnit(type, fields ? *fields->month : 1);
  if (carry.unit == Type::Auto) return advanced;
  return dateByAddingDecimalInterval(carryOf(interval, carry.perUnit), advanced, carry.unit,
                                     depth + 1);
}

void KRDateTimeAxis::
    calculateMinorTickPositionFromMinorStartDateMinorEndDateIntervalWithIntervalType(
        Date start, Date end, double interval, KRDateTimeIntervalType type) {
  if (interval == 0 || type == Type::Auto || minorTicksPerInterval() < 1) return;
  if (!std::isfinite(interval)) return;
  const auto fields = sixFields(calendar_, start);
  // The carry is worked out once, from the month of the start date, and added on every step, so
  // all ticks of one interval share the same spacing rule.
  const Carry carry = smallerUnit(type, fields ? *fields->month : 1);
  const bool carried = hasFraction(interval) && carry.unit != Type::Auto;
  const double carryValue = carried ? carryOf(interval, carry.perUnit) : 0;
  const double actualStart = actualRange() ? actualRange()->start() : 0;
  const int count = std::min(minorTicksPerInterval(), KRRangeAxisBase::kMaxWalkSteps);
  Date date = start;
  // Room is checked again before each step because every tick added uses some of it. The count is
  // capped too, so a huge tick setting cannot keep the loop running.
  for (int k = 0; k < count && hasRoomForMinorTicks(); ++k) {
    date = addInterval(date, type, interval);
    if (carried) date = dateByAddingDecimalInterval(carryValue, date, carry.unit, 1);
    // The aligned start can lie before the axis range, so dates at or before the range's start are
    // passed over without ending the walk. Dates after the next major date are dropped.
    if (date.secondsSince1970 > actualStart && date <= end) {
      minorTickPositions().push_back(date.secondsSince1970);
    }
  }
}

std::string KRDateTimeAxis::labelText(double seconds) {
  const auto& formatter = labelStyle()->labelFormatter();
  const Date date(seconds);
  std::optional<std::string> text;
  // The cast also yields null when no formatter is set, so both that case and a formatter of
  // another kind use the default pattern. A date that cannot be formatted reaches the delegate as
  // an empty text.
  if (const auto* dates = dynamic_cast<const plat::ns::DateFormatter*>(formatter.get())) {
    text = dates->stringFromDate(date);
  } else {
    text = defaultDateFormatter().stringFromDate(date);
  }
  return axis_formatting::delegateLabelText(*this, text.value_or(std::string()),
                                            plat::ns::Value::date(seconds));
}

// Walks from the aligned date to the visible end, adding a label and a major tick at each date
// inside the range and minor ticks between them. With edge labels, the range's two ends get labels
// of their own. It relies on actualIntervalType_ being the unit that visibleInterval() counts in.
void KRDateTimeAxis::generateVisibleLabels() {
  if (!visibleRange()) return;
  const double vi = visibleInterval();
  // The walk needs a step that moves forward.
  if (!std::isfinite(vi) || !(vi > 0)) return;
  // Only the tick lists are emptied here; labels are appended to whatever visibleLabels() holds.
  // The early returns above leave all three lists as they were.
  majorTickPositions().clear();
  minorTickPositions().clear();
  const KRDoubleRange visible = *visibleRange();
  const Type type = actualIntervalType_;
  const Date aligned = dateByAligningStartDateIntervalIntervalType(Date(visible.start()),
                                                                   static_cast<float>(vi), type);
  labelFormatter_ = labelStyle()->labelFormatter();
  const bool edges = labelsRangeEdges();
  if (edges) {
    visibleLabels().push_back(
        std::make_shared<KRAxisLabel>(visible.start(), labelText(visible.start())));
    majorTickPositions().push_back(visible.start());
  }

  Date candidate = aligned;
  Date next = addInterval(candidate, type, vi);
  double minorInterval = 0;
  // Unit and interval are measured on the first major interval and reused for the later ones, even
  // where those differ in length, as months do.
  const Type minorType = calculateActualMinorIntervalWithStartDateEndDateAndGetInterval(
      candidate, next, minorInterval);
  const bool minorTicks = showMinorGridLines() && minorTicksPerInterval() >= 1;
  // The aligned date often lies before the visible start and then gets no label, yet part of its
  // interval is visible. Its minor ticks are therefore made here, ahead of the walk.
  if (minorTicks && candidate.secondsSince1970 <= visible.end()) {
    calculateMinorTickPositionFromMinorStartDateMinorEndDateIntervalWithIntervalType(
        candidate, next, minorInterval, minorType);
  }
  bool first = true;
  // With edge labels the aligned date itself gets no label, unless the step
  // does not move it: then it is the walk's single label.
  if (edges && next > candidate) {
    candidate = next;
    first = false;
  }
  // Each step starts from the previous date and is not aligned again. With 5 days and a visible
  // start on 17 March, the walk begins at the 15th, labels the 20th, 25th and 30th, and goes on to
  // 4 April. kMaxWalkSteps bounds it when the interval is tiny for the range.
  for (int step = 0; candidate.secondsSince1970 <= visible.end() && step < kMaxWalkSteps; ++step) {
    const Date advanced = addInterval(candidate, type, vi);
    const double position = candidate.secondsSince1970;
    if (visible.inside(position)) {
      visibleLabels().push_back(std::make_shared<KRAxisLabel>(position, labelText(position)));
      majorTickPositions().push_back(position);
      // The interval from the aligned date had its minor ticks already.
      if (minorTicks && !first) {
        calculateMinorTickPositionFromMinorStartDateMinorEndDateIntervalWithIntervalType(
            candidate, advanced, minorInterval, minorType);
      }
    }
    first = false;
    // A step that does not move forward (a whole part of 0, a date the calendar
    // cannot reach) ends the walk.
    if (!(advanced > candidate)) break;
    candidate = advanced;
  }
  // The comparison is exact, so the end label is left out only when the last label sits precisely
  // on the visible end.
  if (edges && !visibleLabels().empty() && visibleLabels().back()->position() != visible.end()) {
    visibleLabels().push_back(
        std::make_shared<KRAxisLabel>(visible.end(), labelText(visible.end())));
    majorTickPositions().push_back(visible.end());
  }
}

// ---------------------------------------------------------------------------
// Auto scrolling

double KRDateTimeAxis::calendarDeltaSeconds(CalendarUnit unit, double delta) const {
  const double end = visibleRange() ? visibleRange()->end() : 0;
  const auto before = calendar_.dateByAddingWholeUnits(unit, -delta, Date(end));
  if (!before) return std::numeric_limits<double>::quiet_NaN();
  return static_cast<double>(calendar_.difference(CalendarUnit::Day, *before, Date(end))) *
         kSecondsPerDay;
}

// Picks the largest unit of which the visible range holds more than delta, then converts delta
// from that unit to seconds. With delta 3, ten days give 3 days, or 259,200 seconds. Exactly three
// days are not more than 3, so hours are used and the result is 10,800. Without a visible range
// every count is 0, and a positive delta is taken as milliseconds.
double KRDateTimeAxis::calculateDefaultScrollingDeltaRange() {
  const double delta = autoScrollingDelta();
  const Date start(visibleRange() ? visibleRange()->start() : 0);
  const Date end(visibleRange() ? visibleRange()->end() : 0);
  const auto count = [&](CalendarUnit unit) {
    return static_cast<double>(calendar_.difference(unit, start, end));
  };
  if (count(CalendarUnit::Year) > delta) return calendarDeltaSeconds(CalendarUnit::Year, delta);
  if (count(CalendarUnit::Month) > delta) return calendarDeltaSeconds(CalendarUnit::Month, delta);
  if (count(CalendarUnit::Day) > delta) return delta * kSecondsPerDay;
  if (count(CalendarUnit::Hour) > delta) return delta * 3600;
  if (count(CalendarUnit::Minute) > delta) return delta * 60;
  if (count(CalendarUnit::Second) > delta) return delta;
  return delta * 0.001;
}

double KRDateTimeAxis::calculateAutoScrollingDelta() {
  const double delta = autoScrollingDelta();
  switch (autoScrollingDeltaType_) {
    case KRDateTimeDeltaType::Auto:
      return calculateDefaultScrollingDeltaRange();
    case KRDateTimeDeltaType::Years:
      return calendarDeltaSeconds(CalendarUnit::Year, delta);
    case KRDateTimeDeltaType::Months:
      return calendarDeltaSeconds(CalendarUnit::Month, delta);
    case KRDateTimeDeltaType::Hours:
      return delta * 60 * 60;
    case KRDateTimeDeltaType::Minutes:
      return delta * 60;
    case KRDateTimeDeltaType::Seconds:
      return delta;
    case KRDateTimeDeltaType::Milliseconds:
      return delta * 0.001;
    // Days also serves unknown types, and a day is a fixed 86,400 seconds here; only years and
    // months consult the calendar.
    case KRDateTimeDeltaType::Days:
    default:
      return delta * 24 * 60 * 60;
  }
}

}  // namespace kr
