#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kr {

class KRChartHost;
class KRSeries;

// What every stacked kind (stacked columns, bars and areas and their 100 %
// variants) shares: the grouping label and the stack of each point, computed
// for every stacked series of the chart in one run of the stacking engine.
//
// The kinds derive from their plain counterpart (column, bar, area) for
// drawing and from this class for stacking; the chart groups them by the pair
// of axes and the grouping label (no label: "KRNoneGroup").
//
// Stacks. For point i, bottomYValue()[i] is the sum below the point's piece and
// topYValue()[i] its signed height (the value, or its percentage share in a
// 100 % series), both at single precision: positive and negative values stack
// apart, per x value (per index for an indexed series), in the group's series
// order; a missing value stacks as 0. Stacks are keyed by x value with the
// host's equality; points without an x never share a stack. The 100 % variants
// take the chart's sums of an index the first time any series of the group
// reaches it.
//
// The stack is computed lazily: anything that can change it (reload, an axis,
// visibility, the grouping label, an inserted or removed point) forgets the
// stacks of the group and flags new segments; the first stacked series to
// build its segments runs the engine for the whole chart. Until then the
// stacked accessors answer NaN and the pieces draw, label and hit nothing.
class KRStackingSeries {
 public:
  virtual ~KRStackingSeries();

  // The series this stacking part belongs to.
  virtual KRSeries& stackingSeries() = 0;
  const KRSeries& stackingSeries() const {
    return const_cast<KRStackingSeries*>(this)->stackingSeries();
  }
  // The 100 % variants stack percentage shares.
  virtual bool isHundredPercent() const { return false; }

  // None by default. A different label regroups the chart's side-by-side
  // series at once and rebuilds every visible series at the next layout pass.
  const std::optional<std::string>& groupingLabel() const { return groupingLabel_; }
  void setGroupingLabel(std::optional<std::string> label);

  // Empty until the engine has run.
  const std::vector<double>& bottomYValue() const { return bottomYValue_; }
  const std::vector<double>& topYValue() const { return topYValue_; }
  bool isStackComputed() const { return stackComputed_; }
  void setStack(std::vector<double> bottoms, std::vector<double> tops);

  // The stacked end (bottom plus height, single precision) and the bottom of
  // point i; NaN past the end or while the stack is not computed.
  double stackedTopYValueAtIndex(std::int64_t index) const;
  double stackedBottomYValueAtIndex(std::int64_t index) const;

  // Forgets the stacks of every stacked series in the chart's groups and of
  // this one, and flags those with points for new segments and ranges.
  void clearStackingData();
  // Forgets this series' stack only.
  void forgetStack();

  // The engine: fills the stacks of every visible stacked series of every
  // side-by-side group of the chart.
  static void stackingBottomYValue(KRChartHost& chart);

 protected:
  // Runs the engine when this series' stack is not computed.
  void ensureStack();
  // After a point was inserted or removed: every visible stacked series of
  // the chart with an equal label (this one too) forgets its stack and
  // rebuilds; the chart lays out again.
  void rebuildGroupAfterPointChange();
  // Reload, axis and visibility changes forget the stacks.
  void handleStackingKey(std::string_view key);

 private:
  std::optional<std::string> groupingLabel_;
  std::vector<double> bottomYValue_;
  std::vector<double> topYValue_;
  bool stackComputed_ = false;
};

}  // namespace kr
