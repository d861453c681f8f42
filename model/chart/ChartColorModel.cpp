/*
 * Starts a colour model with no palette and its own empty custom list, so colours can be added
 * straight away.
 */
#include "model/chart/ChartColorModel.h"

namespace Kestrune::KrChart::XForms {

KR_RECORDED(ChartColorModel, ChartColorPalette, Palette, ChartColorPalette::None)
KR_RECORDED(ChartColorModel, ColorListPtr, CustomColors, nullptr)

ChartColorModel::ChartColorModel() {
  SetCustomColors(std::make_shared<ColorList>());
}

KR_REGISTER_MODEL_TYPE(ChartColorModel, xf::BindableObject)

}  // namespace Kestrune::KrChart::XForms
