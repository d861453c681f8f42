/*
 * Test doubles for driving a chart, and readable printing of geometry values in failed assertions.
 * A test fills in public fields on a series, an indicator or a data source, hands them to a chart,
 * and then checks counters or log entries. Pointing several objects at the same log merges their
 * calls into one sequence, so order across objects can be checked. Logging is off while the log
 * pointer is null, but the counters still advance.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/axes/KRAxis.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRChartDataSource.h"
#include "engine/core/KRChartMutableArray.h"
#include "engine/indicators/KRTechnicalIndicator.h"
#include "engine/series/KRSeries.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"

namespace plat::cg {

// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads must stay in the
// namespace of the types they print.
inline void PrintTo(const Point& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ")";
}
inline void PrintTo(const Size& s, std::ostream* os) {
  *os << "(" << s.width << " x " << s.height << ")";
}
// Origin first, then size: Rect(1, 2, 3, 4) prints as (1, 2, 3 x 4).
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << " x " << r.size.height
      << ")";
}

}  // namespace plat::cg

namespace kr::testing {

// A shared log that test objects append their calls to, in order.
using CallLog = std::vector<std::string>;

// A series whose kind, axes and flags the test sets, and which logs the
// chart's calls into its layout pass.
class TestSeries : public KRSeries {
 public:
  // Cartesian unless the test says otherwise.
  static std::shared_ptr<TestSeries> make(std::string name, CallLog* log = nullptr) {
    auto series = std::make_shared<TestSeries>();
    series->name = std::move(name);
    series->log = log;
    // The kind is set here and not in the field's default, so a series built with a bare
    // make_shared does not get this flag.
    series->traits.cartesian = true;
    return series;
  }
  static std::shared_ptr<TestSeries> makeAccumulation(std::string name, CallLog* log = nullptr) {
    auto series = make(std::move(name), log);
    // Drops the cartesian flag that make() has just set; without the reset the series would claim
    // two kinds at once.
    series->traits = {};
    series->traits.accumulation = true;
    return series;
  }
  static std::shared_ptr<TestSeries> makePolar(std::string name, CallLog* log = nullptr) {
    auto series = make(std::move(name), log);
    series->traits = {};
    series->traits.polarRadar = true;
    return series;
  }

  KRSeriesKindTraits kindTraits() const override { return traits; }
  // An axis set by the test wins over the chart's primary axis. With neither an own axis nor a
  // chart the result is null.
  std::shared_ptr<KRAxis> actualXAxis() const override {
    if (xAxis) return xAxis;
    auto c = chart();
    return c ? c->primaryAxis() : nullptr;
  }
  // Falls back to the secondary axis. The transposed flag does not swap the two fallbacks.
  std::shared_ptr<KRAxis> actualYAxis() const override {
    if (yAxis) return yAxis;
    auto c = chart();
    return c ? c->secondaryAxis() : nullptr;
  }
  bool isActualTransposed() const override { return transposed; }
  // Does not call the base class, so a layout pass is recorded here without building segments.
  void createSegments() override {
    ++createCount;
    if (log) log->push_back("create " + name);
  }
  // The base class still runs, so range results stay real. Logging first puts this entry ahead of
  // anything logged during the base call.
  void updateRange() override {
    ++rangeCount;
    if (log) log->push_back("range " + name);
    KRSeries::updateRange();
  }

  std::string name;
  // Not owned: the log must outlive every call the chart makes on this series.
  CallLog* log = nullptr;
  KRSeriesKindTraits traits;
  std::shared_ptr<KRAxis> xAxis;
  std::shared_ptr<KRAxis> yAxis;
  bool transposed = false;
  int createCount = 0;
  int rangeCount = 0;
};

// An indicator that logs the chart's calls.
class TestIndicator : public KRTechnicalIndicator {
 public:
  static std::shared_ptr<TestIndicator> make(std::string name, CallLog* log = nullptr) {
    auto indicator = std::make_shared<TestIndicator>();
    indicator->name = std::move(name);
    indicator->log = log;
    return indicator;
  }
  // Replaces the base behaviour: the call is counted and logged, and nothing is reloaded.
  void reloadData() override {
    ++reloadCount;
    if (log) log->push_back("reload " + name);
  }
  // Only answers whether the index fits and leaves the points alone. The end position counts as
  // valid: with 3 points, index 3 is accepted and 4 is refused.
  bool insertDataPointAtIndex(std::int64_t index) override {
    if (log) log->push_back("insert " + name + " " + std::to_string(index));
    return index >= 0 && index <= static_cast<std::int64_t>(dataPoints().size());
  }
  // Stricter than insertion, because a point must exist at the index: with 3 points, 2 is accepted
  // and 3 is refused.
  bool removeDataPointAtIndex(std::int64_t index) override {
    if (log) log->push_back("remove " + name + " " + std::to_string(index));
    return index >= 0 && index < static_cast<std::int64_t>(dataPoints().size());
  }
  void createSegments() override {
    ++createCount;
    if (log) log->push_back("create " + name);
  }

  std::string name;
  CallLog* log = nullptr;
  int reloadCount = 0;
  int createCount = 0;
};

// A data source over plain lists. Series (and indicators) are listed by
// data-source index and may be null; points are kept per data-source index.
// Optional operations answer only when switched on in `optional`.
class TestDataSource : public KRChartDataSource {
 public:
  bool respondsTo(std::string_view selector) const override {
    // The name must match an entry exactly. The set holds std::string keys, so the view is copied
    // for the lookup.
    return optional.count(std::string(selector)) > 0;
  }

  std::int64_t numberOfSeriesInChart(KRChart&) override {
    if (log) log->push_back("numberOfSeries");
    // A set seriesCount overrides the list size, so a test can report a count that disagrees with
    // the list. With two series and a count of 3, index 2 then yields null.
    return seriesCount.value_or(static_cast<std::int64_t>(series.size()));
  }
  std::shared_ptr<KRSeries> chartSeriesAtIndex(KRChart&, std::int64_t index) override {
    if (log) log->push_back("series " + std::to_string(index));
    if (index < 0 || static_cast<std::size_t>(index) >= series.size()) return nullptr;
    return series[static_cast<std::size_t>(index)];
  }
  std::int64_t chartNumberOfDataPointsForSeriesAtIndex(KRChart&, std::int64_t index) override {
    if (log) log->push_back("count " + std::to_string(index));
    // Uses find and not operator[], so asking about an unknown index gives 0 without adding an
    // empty entry.
    auto it = points.find(index);
    return it == points.end() ? 0 : static_cast<std::int64_t>(it->second.size());
  }
  // Unlike the other chart queries this one is not logged, so fetching points adds no entries. An
  // unknown series or a point out of range gives null.
  std::shared_ptr<KRChartDataPoint> chartDataPointAtIndexForSeriesAtIndex(
      KRChart&, std::int64_t point, std::int64_t index) override {
    auto it = points.find(index);
    if (it == points.end() || point < 0 || static_cast<std::size_t>(point) >= it->second.size()) {
      return nullptr;
    }
    return it->second[static_cast<std::size_t>(point)];
  }
  std::int64_t numberOfIndicatorsInChart(KRChart&) override {
    if (log) log->push_back("numberOfIndicators");
    return static_cast<std::int64_t>(indicators.size());
  }
  std::shared_ptr<KRTechnicalIndicator> chartIndicatorAtIndex(KRChart&,
                                                              std::int64_t index) override {
    if (log) log->push_back("indicator " + std::to_string(index));
    if (index < 0 || static_cast<std::size_t>(index) >= indicators.size()) return nullptr;
    return indicators[static_cast<std::size_t>(index)];
  }

  // Points (x, y) for the data-source index.
  void setPoints(std::int64_t index, const std::vector<std::pair<double, double>>& values) {
    // Creates the entry when missing and otherwise replaces its points. No chart is told, so one
    // already showing this source must be reloaded by the caller.
    auto& list = points[index];
    list.clear();
    for (const auto& [x, y] : values) {
      list.push_back(KRChartDataPoint::makeWithXValueAndYValue(plat::ns::Value::number(x),
                                                               plat::ns::Value::number(y)));
    }
  }

  std::vector<std::shared_ptr<KRSeries>> series;
  std::vector<std::shared_ptr<KRTechnicalIndicator>> indicators;
  // Keyed by position, not by series object: reordering the series list leaves the points at their
  // old indexes.
  std::map<std::int64_t, std::vector<std::shared_ptr<KRChartDataPoint>>> points;
  std::optional<std::int64_t> seriesCount;
  std::set<std::string> optional;
  CallLog* log = nullptr;
};

}  // namespace kr::testing
