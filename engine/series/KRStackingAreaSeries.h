#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/series/KRAreaSegment.h"
#include "engine/series/KRAreaSeries.h"
#include "engine/series/KRStackingSeries.h"

namespace kr {

// One run of a stacked area: the band between the stack below the series
// (yBottomValues) and the stack including it (bottoms plus the heights in
// yValues), with the border along its top edge.
class KRStackingAreaSegment : public KRAreaSegment {
 public:
  std::string className() const override { return "KRStackingAreaSegment"; }

  std::vector<double>& yBottomValues() { return yBottomValues_; }
  const std::vector<double>& yBottomValues() const { return yBottomValues_; }
  // 0 past the end.
  double getYBottomValueAtIndex(std::size_t index) const override;

 private:
  std::vector<double> yBottomValues_;
};

// Areas stacked on the areas of the other stacked series of their group (see
// KRStackingSeries): one band per run of present values (a missing value cuts
// it), each in the series' colour of index 0. The y range covers the bands
// (clamped to -100 .. 100 for the 100 % variant); hit tests use the stacked
// ends; an automatic label sits inside the band.
class KRStackingAreaSeries : public KRAreaSeries, public KRStackingSeries {
 public:
  std::string className() const override { return "KRStackingAreaSeries"; }
  // cartesian and stackedAutoLabel.
  KRSeriesKindTraits kindTraits() const override;
  bool isStacked() const override { return true; }
  std::string stackedGroupLabel() const override { return groupingLabel().value_or(std::string()); }
  const KRStackingSeries* stackingPart() const override { return this; }
  KRSeries& stackingSeries() override { return *this; }

  void reloadData() override;
  bool insertDataPointAtIndex(std::int64_t index) override;
  bool removeDataPointAtIndex(std::int64_t index) override;
  std::shared_ptr<KRChartSegment> createSegmentInstance() override;
  // Runs the stacking engine when this series' stack is not computed, then
  // one band per run (none without a stack).
  void createSegments() override;
  void updateRange() override;
  void notifyObserverForKey(std::string_view key) override;

  // Label hooks: the stacked end of point i.
  void positionsAtIndexWithXAndY(std::int64_t index, double& x, double& y) const override;
  double calculateDataMarkerLabelPositionAtIndex(std::int64_t index) const override;
  // The connector of a non-negative value falls for an outer label and rises
  // otherwise (of a negative value the reverse).
  plat::cg::Point calculateConnectorLinePositionWithCenterXCenterYIndexSizeAndAngle(
      double x, double y, std::int64_t index, plat::cg::Size size, float angle) override;

  // The first present point whose 30 x 30 box around its stacked end holds
  // the location (chart-view points); none: the point count plus one.
  std::int64_t dataPointIndexAtPoint(plat::cg::Point location) override;
  // The point test, else the band around the nearest point up to its present
  // neighbours (even-odd).
  bool isSeriesContainsPoint(plat::cg::Point location) override;
};

// Stacks each value's percentage share of its x value's stack.
class KRStackingArea100Series : public KRStackingAreaSeries {
 public:
  std::string className() const override { return "KRStackingArea100Series"; }
  bool isHundredPercent() const override { return true; }
};

}  // namespace kr
