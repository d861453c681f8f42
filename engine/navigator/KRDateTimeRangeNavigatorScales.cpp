// The upper and lower date scales: which interval types they show and in
// which format, their label dates, texts, positions and band heights.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/navigator/KRDateTimeRangeNavigator.h"
#include "engine/navigator/KRRangeNavigatorStyles.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/text/TextDrawing.h"

namespace kr {

using plat::ns::CalendarUnit;
using plat::ns::Date;
using plat::ns::DateComponents;

namespace {

// The label formats of each interval type, longest first; a type steps to the
// next when its labels overflow. Week labels are composed (the week form is
// the level plus one); their format is not used.
const std::vector<std::string_view>& scaleFormatsOf(int type) {
  // Each row is indexed by the type number, so the rows must stay in the order year, quarter,
  // month, week, day, hour. The week row repeats one unused entry three times because its size
  // gives the week its three levels, and thus its forms 1 to 3.
  static const std::array<std::vector<std::string_view>, 6> formats = {{
      {"yyyy", "yy"},
      {"QQQQ yyyy", "QQQ yyyy", "QQQ"},
      {"MMMM, yyyy", "MMMM", "MMM", "MM"},
      {"yyyy", "yyyy", "yyyy"},
      {"EEEE, MMMM dd, yyyy", "EEE, MMM dd, yy", "EEE, dd", "EEE", "dd"},
      {"hha", "hh"},
  }};
  // A type outside 0 to 5 gets the nearest row instead of reading past the table.
  return formats[static_cast<std::size_t>(std::clamp(type, 0, 5))];
}

// At this level a scale takes its labels whether or not they fit, which is what ends the stepping
// to shorter formats.
int lastScaleLevelOf(int type) {
  return static_cast<int>(scaleFormatsOf(type).size()) - 1;
}

// The finer type a scale tries below this one; none for the hour.
int finerScaleTypeOf(int type) {
  // This relies on the types being numbered from coarse to fine in steps of one. The hour would
  // give 6, so the caller rules it out before asking.
  return type + 1;
}

bool listsScaleType(const std::vector<int>& intervals, int type) {
  return std::find(intervals.begin(), intervals.end(), type) != intervals.end();
}

// The smallest of 1, 2, 5, 10, 20, 50 ... units per label with which a walk over `units` units
// stays under `cap` dates (the minimum and the maximum among them).
int labelWalkMultiple(std::int64_t units, std::size_t cap) {
  // With no units to walk, or a cap that has no room beyond the fixed dates, the plain unit is
  // kept; this also keeps room above zero below.
  if (cap <= 3 || units <= 0) return 1;
  // Three places are held back: the minimum, the maximum, and one boundary more than the whole
  // division counts, since the walk starts before the minimum. For 1000 units and a cap of 302 the
  // room is 299; 1000 and 500 steps are too many, 200 fit, so the result is 5.
  const auto room = static_cast<std::int64_t>(cap) - 3;
  static constexpr int kSteps[] = {1, 2, 5};
  for (std::int64_t decade = 1; decade <= std::numeric_limits<int>::max() / 10; decade *= 10) {
    for (const int s : kSteps) {
      // The product is formed in 64 bits; the loop bound on decade keeps the largest candidate,
      // 500000000, within an int for the cast.
      const std::int64_t multiple = s * decade;
      if (units / multiple < room) return static_cast<int>(multiple);
    }
  }
  return std::numeric_limits<int>::max();
}

}  // namespace

// The order matters: the totals measured first limit the walks that setCustomInterval starts for
// its label dates.
void KRDateTimeRangeNavigator::measureIntervals() {
  measureMinMaxInSeconds();
  setCustomInterval();
}

void KRDateTimeRangeNavigator::measureMinMaxInSeconds() {
  const auto& cal = *calendar_;
  const DateComponents lo = cal.components(minimum_);
  const DateComponents hi = cal.components(maximum_);
  const auto field = [](const std::optional<int>& v) { return v.value_or(0); };

  totalYears_ = field(hi.year) - field(lo.year);
  // The difference counts elapsed months, while the labels need the month starts crossed. From 20
  // January to 10 March one full month elapses but two starts are crossed; day 10 being less than
  // day 20 adds the missing one. Days and hours are corrected the same way by their next smaller
  // field.
  totalMonths_ = cal.difference(CalendarUnit::Month, minimum_, maximum_) +
                 (field(hi.day) < field(lo.day) ? 1 : 0);
  totalDays_ = cal.difference(CalendarUnit::Day, minimum_, maximum_) +
               (field(hi.hour) < field(lo.hour) ? 1 : 0);
  totalHours_ = cal.difference(CalendarUnit::Hour, minimum_, maximum_) +
                (field(hi.minute) < field(lo.minute) ? 1 : 0);
  // Counted in days from the start of the minimum's week, so that a span
  // across a year end never gives a negative count.
  const Date weekStart = minimum_.byAddingSeconds(-(field(lo.weekday) - 1) * kSecondsPerDay);
  // Weekday 1 counts as the start of the week, so it shifts nothing. For a minimum on weekday 4
  // and a maximum ten days later, the count runs over 13 days and gives 13 / 7 + 1 = 2 weeks.
  totalWeeks_ = cal.difference(CalendarUnit::Day, weekStart, maximum_) / 7 + 1;
  totalSeconds_ = cal.difference(CalendarUnit::Second, minimum_, maximum_);
  // The value axis is seconds since the minimum; positionsForDate takes its span from these two
  // values.
  minimumValue_ = 0;
  maximumValue_ = static_cast<double>(totalSeconds_);
}

// Goes through the listed types from coarse to fine and lets each one that fits overwrite the
// scales of the one before, so the finest fitting type ends up below. With year, month and day
// listed and no room for days, the result of the month pass stays. An empty list leaves both
// scales without dates.
void KRDateTimeRangeNavigator::setCustomInterval() {
  // Dates of a scale that receives no type this time must not linger: grid
  // lines, snapping and taps would read a span that is gone.
  upperLabelValuesInDate_.clear();
  lowerLabelValuesInDate_.clear();

  static constexpr int kCoarseToFine[] = {
      KRRangeNavigatorIntervalTypeYear,  KRRangeNavigatorIntervalTypeQuarter,
      KRRangeNavigatorIntervalTypeMonth, KRRangeNavigatorIntervalTypeWeek,
      KRRangeNavigatorIntervalTypeDay,   KRRangeNavigatorIntervalTypeHour};
  // A single listed type goes on the upper scale. Calls for that scale do not hand over to a finer
  // type, so the lower one then stays without dates.
  const std::string_view firstPosition = intervals_.size() == 1 ? kUpperPosition : kLowerPosition;
  for (const int type : kCoarseToFine) {
    if (!listsScaleType(intervals_, type)) continue;
    intervalType_ = type;
    // The walk stops at the first type that does not fit, as a finer one would need still more
    // labels. The year is exempt from the test, so a listed year is placed even on a very narrow
    // track.
    if (type != KRRangeNavigatorIntervalTypeYear && !canSetInterval(type)) break;
    setIntervalTypeOnScale(type, firstPosition, 0);
    // The nearest coarser listed type goes above.
    for (int coarser = type - 1; coarser >= KRRangeNavigatorIntervalTypeYear; --coarser) {
      if (listsScaleType(intervals_, coarser)) {
        // This replaces whatever the call above may have put on the upper scale. It leaves the
        // lower dates alone, because only a call for the lower position moves on to a finer type.
        setIntervalTypeOnScale(coarser, kUpperPosition, 0);
        break;
      }
    }
  }
}

void KRDateTimeRangeNavigator::setYearIntervalInterval(std::string_view position, int level) {
  setIntervalTypeOnScale(KRRangeNavigatorIntervalTypeYear, position, level);
}
void KRDateTimeRangeNavigator::setQuarterIntervalInterval(std::string_view position, int level) {
  setIntervalTypeOnScale(KRRangeNavigatorIntervalTypeQuarter, position, level);
}
void KRDateTimeRangeNavigator::setMonthIntervalInterval(std::string_view position, int level) {
  setIntervalTypeOnScale(KRRangeNavigatorIntervalTypeMonth, position, level);
}
void KRDateTimeRangeNavigator::setWeekIntervalInterval(std::string_view position, int level) {
  setIntervalTypeOnScale(KRRangeNavigatorIntervalTypeWeek, position, level);
}
void KRDateTimeRangeNavigator::setDayIntervalInterval(std::string_view position, int level) {
  setIntervalTypeOnScale(KRRangeNavigatorIntervalTypeDay, position, level);
}
void KRDateTimeRangeNavigator::setHourIntervalInterval(std::string_view position, int level) {
  setIntervalTypeOnScale(KRRangeNavigatorIntervalTypeHour, position, level);
}

// Finds the longest format that fits, then either stores the labels or, on the lower scale, moves
// the type up and tries the next finer one below. Month with room for weeks thus becomes month
// above and weeks below, and the weeks may move up in turn for days. The recursion ends because
// each call raises the level, raises the type or switches to the upper position.
void KRDateTimeRangeNavigator::setIntervalTypeOnScale(int type, std::string_view position,
                                                      int level) {
  const auto& formats = scaleFormatsOf(type);
  level = std::clamp(level, 0, lastScaleLevelOf(type));
  const std::string_view format = formats[static_cast<std::size_t>(level)];
  const bool lastLevel = level == lastScaleLevelOf(type);

  // Both fields must be set before the next two calls, which read them to choose the step between
  // dates and the form of the week text.
  intervalType_ = type;
  if (type == KRRangeNavigatorIntervalTypeWeek) weekformat_ = level + 1;
  intervalArray_ = calculateLabelPositions();
  labelTextContainer_ = labelTextFromDatesWithFormat(intervalArray_, format);
  const double width = contentContainer_->frame().size.width;

  // Four quarter labels 90 wide need 360 on a track of 300, so the next format is tried; at 60
  // wide they need 240 and stay. The last level skips the test, as there is nothing shorter to
  // turn to.
  if (!lastLevel && isOverFlowForArrayWithlabelPosition(width, labelTextContainer_, position)) {
    setIntervalTypeOnScale(type, position, level + 1);
    return;
  }

  // What the scale found is kept aside: the fit test of the finer type below
  // builds lists of its own.
  auto dates = intervalArray_;
  auto labels = labelTextContainer_;
  // The lists are moved out, so store may run only once in a call; each path below calls it at
  // most once.
  const auto store = [&](std::string_view where) {
    intervalArray_ = std::move(dates);
    labelTextContainer_ = std::move(labels);
    setLabelPropertiesIntervalFormat(where, type, format);
  };

  if (type == KRRangeNavigatorIntervalTypeYear) {
    const bool finerFits = canSetInterval(KRRangeNavigatorIntervalTypeQuarter);
    // The year takes this path only in its longest format. The call for the upper position cannot
    // come back here, so it stores the year, and the quarter then fills the lower scale.
    if (level == 0 && position == kLowerPosition && finerFits) {
      setIntervalTypeOnScale(type, kUpperPosition, 0);
      setIntervalTypeOnScale(KRRangeNavigatorIntervalTypeQuarter, kLowerPosition, 0);
      return;
    }
    // In the long format the year goes on the upper scale even when the lower was asked for. The
    // short format keeps the asked position only if quarters would fit.
    if (level == 0) {
      store(kUpperPosition);
    } else {
      store(finerFits ? position : kUpperPosition);
    }
    return;
  }

  // A type that had to fall back to its last format stays where it was asked for: its labels were
  // accepted untested, so there is no sign of room for a finer type.
  if (!lastLevel && type != KRRangeNavigatorIntervalTypeHour && position == kLowerPosition &&
      canSetInterval(finerScaleTypeOf(type))) {
    // The day moves up one format shorter than its weekday-only form.
    const int upperLevel = (type == KRRangeNavigatorIntervalTypeDay && level == 3) ? 2 : level;
    setIntervalTypeOnScale(type, kUpperPosition, upperLevel);
    setIntervalTypeOnScale(finerScaleTypeOf(type), kLowerPosition, 0);
    return;
  }
  store(position);
}

// Tests a type in its shortest format against the lower scale's style. It leaves intervalType_,
// the formatter's format and, for the week, weekformat_ changed, so they must be set again before
// other dates or texts are built; setIntervalTypeOnScale does so on entry.
bool KRDateTimeRangeNavigator::canSetInterval(int type) {
  static const std::string_view kShortest[] = {"yy", "QQQ", "MM", "yyyy", "dd", "hh"};
  intervalType_ = type;
  if (type == KRRangeNavigatorIntervalTypeWeek) weekformat_ = 3;
  const auto dates = calculateLabelPositions();
  const auto labels = labelTextFromDatesWithFormat(
      dates, kShortest[static_cast<std::size_t>(std::clamp(type, 0, 5))]);
  return !isOverFlowForArrayWithlabelPosition(contentContainer_->frame().size.width, labels,
                                              kLowerPosition);
}

const KRRangeNavigatorScaleStyle& KRDateTimeRangeNavigator::scaleStyleFor(
    std::string_view position) const {
  // Any position other than the upper one counts as the lower, here and when labels are stored.
  return position == kUpperPosition ? *majorScaleStyle_ : *minorScaleStyle_;
}

bool KRDateTimeRangeNavigator::isOverFlowForArrayWithlabelPosition(
    double width, const KRRangeNavigatorLabelList& labels, std::string_view position) const {
  if (labels.empty()) return false;
  const auto& style = scaleStyleFor(position);
  double widest = 0;
  for (const auto& label : labels) {
    if (label) widest = std::max(widest, labelWidthForTextWithStyle(label->text(), style));
  }
  // Each label is given a slot as wide as the widest one. Twelve labels of at most 30 need 360 and
  // overflow a track of 300; ten need exactly 300 and still fit.
  return widest * static_cast<double>(labels.size()) > width;
}

double KRDateTimeRangeNavigator::labelWidthForTextWithStyle(
    const std::string& text, const KRRangeNavigatorScaleStyle& style) const {
  const auto& m = style.labelMargin();
  const auto& s = style.selectedLabelMargin();
  const double plain = sizeForTextForFont(text, style.labelFont().get()).width + m.left + m.right;
  const double selected =
      sizeForTextForFont(text, style.selectedLabelFont().get()).width + s.left + s.right;
  // The wider of the two looks counts, so that a label still fits its slot when it becomes
  // selected.
  return std::max(plain, selected);
}

plat::cg::Size KRDateTimeRangeNavigator::sizeForTextForFont(const std::string& text,
                                                            const plat::text::Font* font) {
  return plat::text::measureText(text, font);
}

void KRDateTimeRangeNavigator::setLabelPropertiesIntervalFormat(std::string_view position, int,
                                                                std::string_view format) {
  labelTextFormatter_->setDateFormat(format);
  if (position == kUpperPosition) {
    // The working lists are copied, not moved, so intervalArray_ and labelTextContainer_ still
    // hold the scale stored last.
    upperLabelValuesInDate_ = intervalArray_;
    upperLabelTextContainer_ = labelTextContainer_;
  } else {
    lowerLabelValuesInDate_ = intervalArray_;
    lowerLabelTextContainer_ = labelTextContainer_;
  }
}

// Builds the dates for whatever intervalType_ holds, so the caller must set it first. The start is
// the beginning of the unit that contains the minimum, which makes the later dates fall on unit
// boundaries: for a minimum of 15 March and months, the start is 1 March and the first date after
// the minimum is 1 April.
std::vector<Date> KRDateTimeRangeNavigator::calculateLabelPositions() {
  if (intervalType_ == KRRangeNavigatorIntervalTypeQuarter) return calculateQuarterLabelsPosition();
  const auto& cal = *calendar_;
  const DateComponents min = cal.components(minimum_);
  DateComponents start;
  start.year = min.year;
  start.month = min.month;
  start.day = min.day;
  start.hour = 0;
  start.minute = 0;
  start.second = 0;
  DateComponents step;
  CalendarUnit unit = CalendarUnit::Day;
  std::int64_t limit = 0;
  switch (intervalType_) {
    case KRRangeNavigatorIntervalTypeYear:
      start.month = 1;
      start.day = 1;
      step.year = 1;
      unit = CalendarUnit::Year;
      limit = totalYears_;
      break;
    case KRRangeNavigatorIntervalTypeMonth:
      start.day = 1;
      step.month = 1;
      unit = CalendarUnit::Month;
      limit = totalMonths_;
      break;
    case KRRangeNavigatorIntervalTypeWeek: {
      // Goes back to weekday 1, which may lie in the month or year before; that is why year, month
      // and day are all read again from the new date.
      const Date first = minimum_.byAddingSeconds(-(min.weekday.value_or(1) - 1) * kSecondsPerDay);
      const DateComponents w = cal.components(first);
      start.year = w.year;
      start.month = w.month;
      start.day = w.day;
      step.day = 7;
      unit = CalendarUnit::WeekOfYear;
      limit = totalWeeks_;
      break;
    }
    case KRRangeNavigatorIntervalTypeHour:
      start.hour = min.hour;
      step.hour = 1;
      unit = CalendarUnit::Hour;
      limit = totalHours_;
      break;
    default:
      step.day = 1;
      limit = totalDays_;
      break;
  }
  return calculateCommonLabelsPositionDateComponentsCalanderUnitLimit(start, step, unit, limit);
}

std::vector<Date>
KRDateTimeRangeNavigator::calculateCommonLabelsPositionDateComponentsCalanderUnitLimit(
    const DateComponents& start, const DateComponents& unitStep, CalendarUnit, std::int64_t limit) {
  // The list begins with the minimum and ends with the maximum, also when the limit is negative or
  // the start gives no date. Two neighbouring dates bound one label, so there is at least one
  // label.
  std::vector<Date> dates{minimum_};
  // A list with more labels than the track has points overflows whatever its
  // texts; stopping there bounds the walk over a span of millennia by hours.
  const auto cap =
      static_cast<std::size_t>(std::max(0.0, contentContainer_->frame().size.width)) + 2;
  // A span of more units than that walks in a coarser interval (a round multiple of the unit),
  // so that the labels reach the maximum spread over the track rather than stop early and leave
  // the rest of the track to one last label.
  const int multiple = labelWalkMultiple(limit, cap);
  DateComponents step = unitStep;
  // Only the field that the interval set is scaled; the empty ones stay empty. With a multiple of
  // 5, a yearly walk from 2003 goes on to 2008 and 2013.
  for (std::optional<int>* field : {&step.year, &step.month, &step.day, &step.hour}) {
    if (*field) {
      **field = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{**field} * multiple,
                                                          std::numeric_limits<int>::min(),
                                                          std::numeric_limits<int>::max()));
    }
  }
  if (limit >= 0) {
    std::optional<Date> d = calendar_->dateFromComponents(start);
    for (std::int64_t appended = 0; d && appended <= limit && dates.size() < cap; ++appended) {
      // The step comes before the append, so the start itself, which may lie before the minimum,
      // does not enter the list.
      d = calendar_->dateByAddingComponents(step, *d);
      // A boundary equal to the maximum is dropped too, since the maximum is appended below and
      // would otherwise bound an empty label.
      if (!d || *d >= maximum_) break;
      dates.push_back(*d);
    }
  }
  dates.push_back(maximum_);
  return dates;
}

std::vector<Date> KRDateTimeRangeNavigator::calculateQuarterLabelsPosition() {
  const auto& cal = *calendar_;
  const DateComponents min = cal.components(minimum_);
  // The quarter after the minimum's, from its month (not from a text that
  // another locale would write in other digits).
  const int quarter = (min.month.value_or(1) - 1) / 3 + 1;
  DateComponents january;
  january.year = min.year;
  january.month = 1;
  january.day = 1;
  std::vector<Date> dates{minimum_};
  const auto cap =
      static_cast<std::size_t>(std::max(0.0, contentContainer_->frame().size.width)) + 2;
  const auto yearStart = cal.dateFromComponents(january);
  for (std::int64_t k = quarter; yearStart && dates.size() < cap; ++k) {
    // The month offset is passed as an int, so the walk ends before the cast could overflow.
    if (k * 3 > std::numeric_limits<int>::max()) break;
    const auto boundary =
        cal.dateByAddingUnit(CalendarUnit::Month, static_cast<int>(k * 3), *yearStart);
    if (!boundary || *boundary >= maximum_) break;
    dates.push_back(*boundary);
  }
  dates.push_back(maximum_);
  return dates;
}

KRRangeNavigatorLabelList KRDateTimeRangeNavigator::labelTextFromDatesWithFormat(
    const std::vector<Date>& dates, std::string_view format) {
  KRRangeNavigatorLabelList labels;
  // A label covers the stretch from one date to the next, so n dates give n - 1 labels and a lone
  // date gives none.
  if (dates.size() < 2) return labels;
  labels.reserve(dates.size() - 1);
  const bool week = intervalType_ == KRRangeNavigatorIntervalTypeWeek;
  // Week labels use a fixed date pattern, which only their longest form shows; the format passed
  // in is ignored for them.
  labelTextFormatter_->setDateFormat(week ? std::string_view("MMM, dd") : format);
  std::string previous;
  for (std::size_t i = 0; i + 1 < dates.size(); ++i) {
    std::string text;
    if (week) {
      const std::string n = std::to_string(calendar_->components(dates[i]).weekOfYear.value_or(0));
      switch (weekformat_) {
        case 3:
          text = localisedWFormat_ + n;
          break;
        case 2:
          text = localisedWeekFormat_ + " " + n;
          break;
        case 1:
          text = localisedWeekFormat_ + " " + n + " " +
                 labelTextFormatter_->stringFromDate(dates[i]).value_or("");
          break;
        default:
          text = previous;
          break;
      }
    } else {
      // A date that cannot be formatted gives an empty text rather than no label, so that labels
      // and dates keep matching by index.
      text = labelTextFormatter_->stringFromDate(dates[i]).value_or("");
    }
    previous = text;
    labels.push_back(std::make_shared<KRRangeNavigatorLabel>(std::move(text)));
  }
  return labels;
}

// Needs the dates and texts that measureIntervals stored, as well as its value span. Positions are
// computed for a hidden scale too; only its band height becomes 0.
void KRDateTimeRangeNavigator::measureLabels() {
  lowerLabelPositions_.clear();
  upperLabelPositions_.clear();
  lowerLabelPositions_ = positionsForDate(lowerLabelValuesInDate_);
  marginBottom_ = minorScaleStyle_->isVisible()
                      ? maxHeightForLabelsWithStyle(lowerLabelTextContainer_, *minorScaleStyle_)
                      : 0;
  upperLabelPositions_ = positionsForDate(upperLabelValuesInDate_);
  marginTop_ = majorScaleStyle_->isVisible()
                   ? maxHeightForLabelsWithStyle(upperLabelTextContainer_, *majorScaleStyle_)
                   : 0;
}

double KRDateTimeRangeNavigator::maxHeightForLabelsWithStyle(
    const KRRangeNavigatorLabelList& labels, const KRRangeNavigatorScaleStyle& style) {
  double plain = 0;
  double selected = 0;
  for (const auto& label : labels) {
    if (!label) continue;
    plain = std::max(plain, sizeForTextForFont(label->text(), style.labelFont().get()).height);
    selected = std::max(selected,
                        sizeForTextForFont(label->text(), style.selectedLabelFont().get()).height);
  }
  // Margins are added only when both looks have a height, so a scale without text takes no band.
  // Heights of 12 and 14 with margins of 8 and 4 in all give 20 and 18, and the band is 20.
  if (plain != 0 && selected != 0) {
    plain += style.labelMargin().top + style.labelMargin().bottom;
    selected += style.selectedLabelMargin().top + style.selectedLabelMargin().bottom;
  }
  return std::max(plain, selected);
}

std::vector<double> KRDateTimeRangeNavigator::positionsForDate(
    const std::vector<Date>& dates) const {
  std::vector<double> positions;
  if (dates.empty()) return positions;
  positions.reserve(dates.size());
  const double width = contentContainer_->frame().size.width;
  const double span = maximumValue_ - minimumValue_;
  for (const Date date : dates) {
    // Seconds are counted from the first date of the list, which the label walks set to the
    // minimum, so the first position is 0 and the maximum falls on the full width.
    const double s =
        static_cast<double>(calendar_->difference(CalendarUnit::Second, dates.front(), date));
    // On a track of 300 with a span of 86400 seconds, a date 21600 seconds in lands at 75. A span
    // of zero puts every date at 0 instead of dividing by it.
    positions.push_back(span > 0 ? width / span * s : 0);
  }
  return positions;
}

}  // namespace kr
