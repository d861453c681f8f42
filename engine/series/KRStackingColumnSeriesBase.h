#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/series/KRColumnSeriesBase.h"
#include "engine/series/KRStackingSeries.h"

namespace kr {

// What the stacked column and bar kinds add to the column and bar series:
// each rectangle runs from the point's stacked bottom to its stacked end (see
// KRStackingSeries), the series of one group share one slot, which starts from
// the group's side-by-side index (a spacing change moves the rectangles in
// place and never makes a slot jump), the y range covers the pieces (clamped
// to -100 .. 100 for the 100 % variants), and labels sit along the piece, an
// automatic one inside it.
class KRStackingColumnSeriesBase : public KRColumnSeriesBase, public KRStackingSeries {
 public:
  ~KRStackingColumnSeriesBase() override;

  // cartesian and stackedAutoLabel (neither column nor bar).
  KRSeriesKindTraits kindTraits() const override;
  bool isStacked() const override { return true; }
  std::string stackedGroupLabel() const override { return groupingLabel().value_or(std::string()); }
  const KRStackingSeries* stackingPart() const override { return this; }
  KRShapeDrawFunction legendGlyph() const override { return KRDrawRectangle; }
  bool isStackingSlotKind() const override { return true; }
  KRSeries& stackingSeries() override { return *this; }

  // The base's reload, then the stacks are forgotten.
  void reloadData() override;
  // The point goes in or out; the whole group is rebuilt at the next layout
  // pass.
  bool insertDataPointAtIndex(std::int64_t index) override;
  bool removeDataPointAtIndex(std::int64_t index) override;
  // Runs the stacking engine when this series' stack is not computed, then
  // one rectangle per point.
  void createSegments() override;
  // The cartesian range of the raw values (from 0 .. 0 for a 100 % series),
  // widened by every present piece's ends; a 100 % range is clamped to
  // -100 .. 100.
  void updateRange() override;
  // Axis and visibility changes forget the stacks; then the base's handling.
  void notifyObserverForKey(std::string_view key) override;

 protected:
  double valueEndAtIndex(std::int64_t index) const override;
  double valueBaseAtIndex(std::int64_t index) const override;
  bool isConnectorInner(KRDataMarkerLabelPosition position) const override;
  bool movesSegmentsOnSpacingChange() const override { return true; }
  // The stacked extent of a piece made by the column or bar base.
  template <class Segment>
  std::shared_ptr<Segment> stackSegment(std::shared_ptr<Segment> segment, std::int64_t index) const;
};

template <class Segment>
std::shared_ptr<Segment> KRStackingColumnSeriesBase::stackSegment(std::shared_ptr<Segment> segment,
                                                                  std::int64_t index) const {
  const double bottom = stackedBottomYValueAtIndex(index);
  const double end = stackedTopYValueAtIndex(index);
  segment->setY2(std::isnan(bottom) ? 0.0 : bottom);
  if (std::isnan(end)) {
    // A stack not computed yet: nothing to draw, label or hit.
    segment->setEmpty(true);
  } else if (!segment->isEmpty()) {
    segment->setY1(end);
  }
  return segment;
}

}  // namespace kr
