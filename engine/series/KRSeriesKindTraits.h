#pragma once

namespace kr {

// What the series base and the chart need to know of a series kind, where the
// shared algorithms branch on a kind. Each kind answers its own traits from
// kindTraits() in its own files; the base series (an accumulation chart's plain
// series) answers all false.
struct KRSeriesKindTraits {
  // Data changes rebuild the chart's legend (one entry per point).
  bool accumulation = false;
  // Drawn against a horizontal and a vertical axis.
  bool cartesian = false;
  // Drawn against polar axes; never painted in the selection colour.
  bool polarRadar = false;
  // Segments run in reverse point order, so the colour of position k is that
  // of point count - 1 - k.
  bool reversedSegments = false;
  // Labels go above or below by the local shape of the line
  // (isTopWithLabelIndex).
  bool lineFamily = false;
  // The connector starts at the hook's point and the label sits at its far end.
  bool scatterOrBubble = false;
  // The connector is never clamped into the layer.
  bool bubble = false;
  // An automatic label is centred on its point.
  bool centredAutoLabel = false;
  // An automatic label is not fitted into the layer.
  bool pie = false;
  // An automatic label takes the inner hook.
  bool stackedAutoLabel = false;
  // An automatic label that does not fit outside its column or bar
  // (vertically, or horizontally when the series isActualTransposed) moves
  // inside through the inner hook.
  bool column = false;
  bool bar = false;
  // Data changes reload the indicators, which read their values from it.
  bool financial = false;
  // Points carry a high and a low value instead of one y value (range area,
  // range column).
  bool range = false;
  // The height of the kind's marker shape, which a label clamped at the top
  // edge (without connector) also clears by half. 0 for kinds without one.
  double scatterHeight = 0;
};

}  // namespace kr
