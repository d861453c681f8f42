#pragma once

#include <memory>

#include "model/chart/ModelObject.h"
#include "platform/forms/Collections.h"
#include "platform/forms/ValueTypes.h"

namespace Kestrune::KrChart::XForms {

enum class ChartColorPalette { None = 0, Metro = 1, TomatoSpectrum = 2, Pineapple = 3, Custom = 4 };

using ColorList = xf::List<xf::Color>;
using ColorListPtr = std::shared_ptr<ColorList>;

class ChartColorModel;
using ChartColorModelPtr = std::shared_ptr<ChartColorModel>;

// The colours the engine gives to series, or to the points of one series.
class ChartColorModel : public ModelObject {
 public:
  ChartColorModel();
  KR_PROPERTY(ChartColorPalette, Palette);
  KR_PROPERTY(ColorListPtr, CustomColors);
};

}  // namespace Kestrune::KrChart::XForms
