#pragma once

namespace kr {

// The direction an axis runs in. Mapping treats every value other than
// Vertical as horizontal.
enum class KRAxisOrientation : int {
  Horizontal = 0,
  Vertical = 1,
};

// How numerical and date-time axes widen the range of their values.
enum class KRAxisRangePadding : int {
  Auto = 0,
  None = 1,
  Round = 2,
  Additional = 3,
  Normal = 4,
};

// What the label layout does with labels that overlap.
enum class KRAxisLabelsIntersectAction : int {
  None = 0,
  MultipleRows = 1,
  Hide = 2,
};

// How the first and last label are kept within the axis.
enum class KRAxisEdgeLabelsDrawingMode : int {
  Center = 0,
  Shift = 1,
  Fit = 2,
  Hide = 3,
};

// Default: labels at multiples of the interval. AlwaysVisible: labels start at
// the visible start and end with the visible end. VisibleWhenNotZoomed: as
// AlwaysVisible while the axis is not zoomed, else as Default.
enum class KRAxisEdgeLabelsVisibilityMode : int {
  Default = 0,
  AlwaysVisible = 1,
  VisibleWhenNotZoomed = 2,
};

// Where a category axis puts its labels.
enum class KRCategoryLabelPlacement : int {
  OnTicks = 0,
  BetweenTicks = 1,
};

// Whether an axis' labels lie inside the plot area or outside it.
enum class KRAxisLabelsPosition : int {
  Inside = 0,
  Outside = 1,
};

// Whether an axis' ticks point into the plot area or away from it.
enum class KRAxisTickPosition : int {
  Inside = 0,
  Outside = 1,
};

}  // namespace kr
