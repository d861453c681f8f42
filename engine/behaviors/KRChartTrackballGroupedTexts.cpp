// The trackball records of points that carry several values: the grouped
// label of a financial or range-column point with the lines of the indicators
// computed from its series, and the high and low records of a range area.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/axes/KRAxis.h"
#include "engine/behaviors/KRChartTrackballBehavior.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRChartHost.h"
#include "engine/indicators/KRTechnicalIndicator.h"
#include "engine/series/KRCartesianSeries.h"
#include "engine/series/KRChartSegment.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Value.h"

namespace kr {

namespace {

using plat::ns::Value;

// Both ends belong to the range. NaN fails both comparisons and so counts as outside.
bool groupedInside(const KRDoubleRange& range, double value) {
  return range.start() <= value && value <= range.end();
}

// Entry i of an indicator's list of values or periods; nil past its end.
Value groupedEntry(const std::shared_ptr<plat::ns::Array>& list, std::size_t i) {
  return list && i < list->count() ? list->objectAtIndex(i) : Value();
}

std::string groupedName(const std::shared_ptr<plat::ns::Array>& names, std::size_t i) {
  return groupedEntry(names, i).stringValue();
}

// An entry that is a number inside the range; NaN never is.
bool groupedShows(const Value& value, const KRDoubleRange& range) {
  return value.isNumber() && groupedInside(range, value.doubleValue());
}

}  // namespace

// The financial flag and the shared series are what make drawInContext collect these records in
// one box, indicator lines included. trackballPointInfos_ must already exist, since it is
// dereferenced unchecked.
std::shared_ptr<KRChartPointInfo> KRChartTrackballBehavior::appendGroupedRecord(
    const GroupedPoint& point, double x, double y, std::string text) {
  auto info = addChartPointInfoAtIndexSeriesXYSeriesLabelData(point.index, point.series, x, y,
                                                              std::move(text), point.data);
  info->setXValue(point.xValue);
  info->setSegment(point.segment);
  info->setIsFinancialSeries(true);
  trackballPointInfos_->push_back(info);
  return info;
}

void KRChartTrackballBehavior::
    addFinancialTrackballPointInfoInXPositionSeriesDataPointXValueAtIndex(
        double xPosition, const std::shared_ptr<KRCartesianSeries>& series,
        const std::shared_ptr<KRChartDataPoint>& data, double xValue, int index) {
  const auto chart = this->chart();
  // The index must be known not to be negative before the cast below, which would turn -1 into a
  // huge number.
  if (!chart || !series || !data || index < 0) return;
  const auto& segments = series->segments();
  if (static_cast<std::size_t>(index) >= segments.size()) return;
  const auto& segment = segments[static_cast<std::size_t>(index)];
  if (!segment || segment->isEmpty()) return;
  const auto yAxis = series->actualYAxis();
  const auto& range = yAxis ? yAxis->visibleRange() : std::nullopt;
  if (!range) return;
  const bool financial = series->kindTraits().financial;
  // An empty segment already stands for a missing value; checked again, since
  // the point may have changed since the segments were built.
  for (const Value* value : {&data->high(), &data->low()}) {
    if (plat::ns::isMissingNumber(*value)) return;
  }
  if (financial &&
      (plat::ns::isMissingNumber(data->open()) || plat::ns::isMissingNumber(data->close()))) {
    return;
  }
  const auto inside = [&range](const Value& v) { return groupedInside(*range, v.doubleValue()); };
  // One value inside the range is enough, and then the others are listed too. With 100 to 200
  // visible, a high of 210, a low of 90 and an open of 120 show all the prices. A range column has
  // no open or close to help, so 210 and 90 show nothing.
  if (!(financial && (inside(data->open()) || inside(data->close()))) && !inside(data->high()) &&
      !inside(data->low())) {
    return;
  }

  const GroupedPoint point{series, data, segment, xValue, index};
  const bool transposed = series->isActualTransposed();
  auto group = std::make_shared<KRChartPointInfo::List>();
  const auto addPrice = [&](const char* format, const Value& value) {
    double x = xPosition;
    double y = chart->pointForValueWithAxis(value.doubleValue(), *yAxis);
    // The pixel pair is computed as position along x, then value, so a transposed series exchanges
    // the two.
    if (transposed) std::swap(x, y);
    group->push_back(appendGroupedRecord(point, x, y, format + formattedValue(value)));
  };
  // The order of these calls is the order of the lines in the box. The high comes first, and
  // drawInContext places the group's box by its first record.
  addPrice("High    : ", data->high());
  addPrice("Low     : ", data->low());
  if (financial) {
    addPrice("Open   : ", data->open());
    addPrice("Close  : ", data->close());
    // Added after the prices, so that the indicator lines follow them directly and fall into the
    // same run of records. They are not entered in group.
    addIndicatorTrackballLines(point, xPosition);
  }
  // Every price record gets its group, also after an indicator stopped the
  // visit: a custom grouped label expects the group's records.
  for (const auto& info : *group)
    info->setGroupedInfo(group);
  // Moving empties group, so this has to stay after the loop that hands it to the records.
  groupLists_.push_back(std::move(group));
}

void KRChartTrackballBehavior::addIndicatorTrackballLines(const GroupedPoint& point,
                                                          double xPosition) {
  const auto chart = this->chart();
  const std::string* name = point.series->financialSeriesName();
  if (!chart || !name) return;
  // Copied: a delegate may reload the chart while the records are handed out.
  const auto indicators = chart->indicators();
  for (const auto& indicator : indicators) {
    // An indicator counts only if it draws its data from a series, names this very series and has
    // data points.
    if (!indicator || !indicator->isSeriesDataSource() || indicator->seriesName() != *name ||
        indicator->dataPoints().empty()) {
      continue;
    }
    const auto yAxis = indicator->actualYAxis();
    const auto& range = yAxis ? yAxis->visibleRange() : std::nullopt;
    // A missing visible range skips just this indicator, whereas a value that can't be shown ends
    // the visit for the point.
    if (!range) continue;
    // The value is placed on the indicator's own y axis and turned by its own transposed flag,
    // which may differ from those of the series.
    const auto add = [&](double value, std::string text) {
      double x = xPosition;
      double y = chart->pointForValueWithAxis(value, *yAxis);
      if (indicator->isTransposed()) std::swap(x, y);
      appendGroupedRecord(point, x, y, std::move(text));
    };
    const auto text = [this](double value) { return formattedValue(Value::number(value)); };
    const std::string& title = indicator->indicatorName();
    const auto names = indicator->getTrackBallArray();
    // Each branch answers false where the visit stops: no further indicator
    // is looked at for this point.
    bool goesOn = true;
    switch (indicator->trackballForm()) {
      case KRIndicatorTrackballForm::Bands: {
        const auto values = indicator->getSignalArray(point.index);
        const Value upper = groupedEntry(values, 0);
        const Value middle = groupedEntry(values, 1);
        const Value lower = groupedEntry(values, 2);
        // All three are tested before the first is added, so the bands appear complete or not at
        // all. The list holds upper, middle, lower, but the middle line is added first, since it
        // carries the title.
        if (!groupedShows(upper, *range) || !groupedShows(middle, *range) ||
            !groupedShows(lower, *range)) {
          goesOn = false;
          break;
        }
        add(middle.doubleValue(), title + " [" + groupedName(names, 0) + "] [" +
                                      groupedName(names, 1) + "] : " + text(middle.doubleValue()));
        add(upper.doubleValue(), "Top : " + text(upper.doubleValue()));
        add(lower.doubleValue(), "Bottom : " + text(lower.doubleValue()));
        break;
      }
      case KRIndicatorTrackballForm::Stochastic: {
        // An empty list shows no %K line (its text would read "nan").
        const auto values = indicator->getSignalArray(point.index);
        const Value k = groupedEntry(values, 0);
        const Value d = groupedEntry(values, 1);
        // The second value is tested only if the list has one; a list with a single usable value
        // passes.
        if (!values || !groupedShows(k, *range) ||
            (values->count() > 1 && !groupedShows(d, *range))) {
          goesOn = false;
          break;
        }
        add(k.doubleValue(), title + " [" + groupedName(names, 0) + "] %K [" +
                                 groupedName(names, 1) + "] : " + text(k.doubleValue()));
        // With one value the %K line stays, but the visit ends here. With two, %D follows and the
        // next indicator is looked at.
        if (values->count() < 2) {
          goesOn = false;
          break;
        }
        add(d.doubleValue(), "%D [" + groupedName(names, 2) + "] : " + text(d.doubleValue()));
        break;
      }
      case KRIndicatorTrackballForm::MACDLinesAndHistogram:
      case KRIndicatorTrackballForm::MACDLines:
      case KRIndicatorTrackballForm::MACDHistogram: {
        const auto values = indicator->getSignalArray(point.index);
        if (!values) {
          goesOn = false;
          break;
        }
        const Value macd = groupedEntry(values, 0);
        const Value signal = groupedEntry(values, 1);
        const Value histogram = groupedEntry(values, 2);
        // A number outside the range stops everything before a line is added. An entry that is not
        // a number passes here, as it matters only to the forms that show it, which test it below.
        for (const Value* v : {&macd, &signal, &histogram}) {
          if (v->isNumber() && !groupedInside(*range, v->doubleValue())) goesOn = false;
        }
        if (!goesOn) break;
        const auto form = indicator->trackballForm();
        // The combined form adds three lines, the lines form two and the histogram form one. A
        // missing signal value ends the visit with the first line already added.
        if (form != KRIndicatorTrackballForm::MACDHistogram) {
          if (!macd.isNumber()) {
            goesOn = false;
            break;
          }
          add(macd.doubleValue(), title + " [" + groupedName(names, 0) + "] [" +
                                      groupedName(names, 1) + "] : " + text(macd.doubleValue()));
          if (!signal.isNumber()) {
            goesOn = false;
            break;
          }
          add(signal.doubleValue(),
              "MACD EMA [" + groupedName(names, 2) + "] : " + text(signal.doubleValue()));
        }
        if (form != KRIndicatorTrackballForm::MACDLines) {
          if (!histogram.isNumber()) {
            goesOn = false;
            break;
          }
          add(histogram.doubleValue(), "MACD Histogram [" + groupedName(names, 0) + "] [" +
                                           groupedName(names, 1) + "] [" + groupedName(names, 2) +
                                           "]: " + text(histogram.doubleValue()));
        }
        break;
      }
      case KRIndicatorTrackballForm::Plain:
      case KRIndicatorTrackballForm::Period: {
        const double value = indicator->getSignalPoints(point.index);
        // NaN fails this test like a value outside the range, so either one ends the visit.
        if (!groupedShows(Value::number(value), *range)) {
          goesOn = false;
          break;
        }
        if (indicator->trackballForm() == KRIndicatorTrackballForm::Plain) {
          add(value, title + " : " + text(value));
        } else {
          add(value, title + " [" + std::to_string(indicator->getTrackBallPeriod()) +
                         "] : " + text(value));
        }
        break;
      }
    }
    if (!goesOn) return;
  }
}

void KRChartTrackballBehavior::
    addRangeAreaTrackballPointInfoInXPositionSeriesDataPointXValueAtIndex(
        double xPosition, const std::shared_ptr<KRCartesianSeries>& series,
        const std::shared_ptr<KRChartDataPoint>& data, double xValue, int index) {
  const auto chart = this->chart();
  if (!chart || !series || !data) return;
  // One missing end drops both records, although each end otherwise gets its own record and its
  // own range test.
  if (plat::ns::isMissingNumber(data->high()) || plat::ns::isMissingNumber(data->low())) return;
  const auto yAxis = series->actualYAxis();
  const auto& range = yAxis ? yAxis->visibleRange() : std::nullopt;
  if (!range) return;
  const auto& segments = series->segments();
  for (const auto& [format, value] :
       {std::pair{"High    : ", &data->high()}, std::pair{"Low    : ", &data->low()}}) {
    const double v = value->doubleValue();
    // Strict bounds: a high exactly on the visible maximum is not shown.
    if (!(range->start() < v && v < range->end())) continue;
    double x = xPosition;
    double y = chart->pointForValueWithAxis(v, *yAxis);
    if (series->isActualTransposed()) std::swap(x, y);
    auto info = addChartPointInfoAtIndexSeriesXYSeriesLabelData(
        index, series, x, y, std::string(format) + formattedValue(*value), data);
    info->setXValue(xValue);
    // Unlike the financial records, these are added even without a matching segment; the segment
    // then simply stays unset. They don't get the financial flag here either, so outside grouped
    // mode each has its own label.
    if (index >= 0 && static_cast<std::size_t>(index) < segments.size()) {
      info->setSegment(segments[static_cast<std::size_t>(index)]);
    }
    trackballPointInfos_->push_back(std::move(info));
  }
}

}  // namespace kr
