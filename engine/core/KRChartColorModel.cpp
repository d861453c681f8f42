/*
 * Turns an index into a colour: colorForIndex asks colors() for the list the current palette
 * selects and wraps the index around its length. The built-in palettes are constant component
 * tables that makeTable converts into shared colour lists. Those lists sit in mutable members, so
 * const lookups can fill them, and each model builds its own.
 */
#include "engine/core/KRChartColorModel.h"

#include <cmath>

namespace kr {

using plat::cg::Color;

namespace {

struct Rgb {
  double r, g, b;
};

// Metro components are given as fractions; the other two tables as bytes.
constexpr Rgb kMetro[KRChartColorModel::kPaletteSize] = {
    {1.0, 0.745, 0.024},   {0.318, 0.282, 0.227}, {0.757, 0.322, 0.267}, {0.565, 0.659, 0.306},
    {0.82, 0.71, 0.533},   {0.294, 0.667, 0.576}, {0.027, 0.408, 0.408}, {0.369, 0.318, 0.549},
    {0.557, 0.298, 0.549}, {0.176, 0.608, 0.71},
};

constexpr Rgb kPineapple[KRChartColorModel::kPaletteSize] = {
    {194, 223, 219}, {101, 104, 129}, {71, 57, 57}, {62, 86, 63},  {129, 181, 100},
    {219, 215, 167}, {159, 94, 68},   {41, 78, 17}, {114, 59, 14}, {110, 74, 66},
};

constexpr Rgb kTomatoSpectrum[KRChartColorModel::kPaletteSize] = {
    {230, 220, 150}, {180, 181, 101}, {87, 107, 82},  {65, 102, 117}, {217, 109, 50},
    {253, 169, 78},  {163, 159, 16},  {248, 148, 11}, {219, 213, 75}, {189, 73, 22},
};

// `scale` has to match the unit of the table: 1.0 for fractions, 255.0 for bytes, so that a byte
// of 194 becomes about 0.761.
KRColorListRef makeTable(const Rgb (&table)[KRChartColorModel::kPaletteSize], double scale) {
  auto colors = std::make_shared<KRColorList>();
  colors->reserve(KRChartColorModel::kPaletteSize);
  for (const Rgb& c : table)
    colors->push_back(Color::rgba(c.r / scale, c.g / scale, c.b / scale));
  return colors;
}

}  // namespace

std::shared_ptr<KRChartKeyNotification> KRChartColorModel::copy() const {
  return std::make_shared<KRChartColorModel>();
}

void KRChartColorModel::setPalette(KRChartColorPalette palette) {
  changeValue(palette_, palette, kPaletteKey);
}

void KRChartColorModel::setCustomColors(KRColorListRef colors) {
  changeValue(customColors_, std::move(colors), kCustomColorsKey);
}

KRColorListRef KRChartColorModel::colors() const {
  switch (palette_) {
    case KRChartColorPalette::Custom:
      // Null until custom colours are set, so callers have to check the list even for Custom.
      return customColors_;
    case KRChartColorPalette::Metro:
      return metroColors();
    case KRChartColorPalette::Pineapple:
      return pineappleColors();
    case KRChartColorPalette::TomatoSpectrum:
      return tomatoSpectrumColors();
    // A stored value outside the enum matches no case and reaches the same null return as None.
    case KRChartColorPalette::None:
      break;
  }
  return nullptr;
}

plat::cg::ColorRef KRChartColorModel::colorForIndex(std::int64_t index) const {
  if (index < 0) return nullptr;
  const KRColorListRef list = colors();
  // An empty list has to stop here: a remainder by 0 is NaN, and converting NaN to an integer is
  // undefined.
  if (!list || list->empty()) return nullptr;
  const std::size_t count = list->size();
  // With ten colours, index 23 gives remainder 3 and so the fourth colour.
  const float remainder = std::fmod(static_cast<float>(index), static_cast<float>(count));
  auto slot = static_cast<std::size_t>(remainder);
  // Rounding a count beyond 2^24 up in single precision could leave a remainder
  // past the end; the integer remainder is then the one that stays in range.
  if (slot >= count) slot = static_cast<std::size_t>(index) % count;
  return (*list)[slot];
}

const KRColorListRef& KRChartColorModel::metroColors() const {
  if (!metroColors_) metroColors_ = makeTable(kMetro, 1.0);
  return metroColors_;
}

const KRColorListRef& KRChartColorModel::pineappleColors() const {
  if (!pineappleColors_) pineappleColors_ = makeTable(kPineapple, 255.0);
  return pineappleColors_;
}

const KRColorListRef& KRChartColorModel::tomatoSpectrumColors() const {
  if (!tomatoSpectrumColors_) tomatoSpectrumColors_ = makeTable(kTomatoSpectrum, 255.0);
  return tomatoSpectrumColors_;
}

}  // namespace kr
