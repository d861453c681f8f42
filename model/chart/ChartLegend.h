/*
 * Declares the legend model, its docking and orientation choices, and the two child objects it is
 * built with. Property values go through the setters, so changes reach the pending list, while
 * overrides pass context changes and disposal on to the children.
 */
#pragma once

#include <memory>

#include "model/chart/ChartLabelStyle.h"
#include "model/chart/ChartTitle.h"

namespace Kestrune::KrChart::XForms {

enum class LegendDockPosition { Left = 0, Top = 1, Right = 2, Bottom = 3, Floating = 4 };
enum class LegendOrientation { Auto = 0, Horizontal = 1, Vertical = 2 };

using ChartTitlePtr = std::shared_ptr<ChartTitle>;
using ChartLegendLabelStylePtr = std::shared_ptr<ChartLegendLabelStyle>;

// The chart's legend, with its own title and label style.
class ChartLegend : public ModelObject {
 public:
  ChartLegend();
  // Replacing the title releases the old one's holder but doesn't dispose it.
  KR_PROPERTY(ChartTitlePtr, Title);
  KR_PROPERTY(ChartLegendLabelStylePtr, LabelStyle);
  KR_PROPERTY(LegendDockPosition, DockPosition);
  KR_PROPERTY(LegendOrientation, Orientation);
  KR_PROPERTY(bool, IsIconVisible);
  KR_PROPERTY(bool, ToggleSeriesVisibility);
  KR_PROPERTY(xf::Thickness, ItemMargin);
  KR_PROPERTY(bool, IsVisible);
  // Defaults to 10 on iOS and Android and 15 elsewhere, as IconHeight does.
  KR_PROPERTY(double, IconWidth);
  KR_PROPERTY(double, IconHeight);
  KR_PROPERTY(double, OffsetX);
  KR_PROPERTY(double, OffsetY);

  void Dispose() override;

 protected:
  void OnBindingContextChanged() override;
};

}  // namespace Kestrune::KrChart::XForms
