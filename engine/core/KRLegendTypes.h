#pragma once

namespace kr {

// Where the legend is docked. Floating places its origin at (offsetX, offsetY)
// in the chart view.
enum class KRLegendDockPosition : int {
  Left = 0,
  Top = 1,
  Right = 2,
  Bottom = 3,
  Floating = 4,
};

// Inside: over the plot area, placed relative to it. Outside: relative to the
// chart's clip rectangle, which makes room for it.
enum class KRLegendPlacement : int {
  Inside = 0,
  Outside = 1,
};

// Auto lays the items in a row when docked at the top or bottom, in a column
// otherwise.
enum class KRLegendOrientation : int {
  Auto = 0,
  Horizontal = 1,
  Vertical = 2,
};

// The glyph a series shows in front of its legend text (a series' legendIcon).
// None takes no icon space; SeriesType picks a glyph by the series kind.
enum class KRLegendIconType : int {
  None = 0,
  SeriesType = 1,
  Rectangle = 2,
  HorizontalLine = 3,
  Circle = 4,
  Diamond = 5,
  Pentagon = 6,
  Triangle = 7,
  InvertedTriangle = 8,
  Cross = 9,
  Plus = 10,
  VerticalLine = 11,
  Hexagon = 12,
};

}  // namespace kr
