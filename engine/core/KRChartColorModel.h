#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/KRChartKeyNotification.h"
#include "platform/graphics/Color.h"

namespace kr {

// Where a colour model takes its colours from. Values outside the listed ones
// can be stored (they come from outside as plain integers) and give no colours.
enum class KRChartColorPalette : int {
  None = 0,
  Metro = 1,
  TomatoSpectrum = 2,
  Pineapple = 3,
  Custom = 4,
};

// A list of colours, shared and compared by identity.
using KRColorList = std::vector<plat::cg::ColorRef>;
using KRColorListRef = std::shared_ptr<const KRColorList>;

// Hands out fill colours by index, cycling through one of three built-in
// ten-colour palettes or a list of custom colours. The chart owns one (metro
// palette) for the series that set no colour; each series owns one with no
// palette that colours its segments once the application gives it one.
class KRChartColorModel : public KRChartKeyNotification {
 public:
  static constexpr std::string_view kPaletteKey = "palette";
  static constexpr std::string_view kCustomColorsKey = "customColors";
  static constexpr std::size_t kPaletteSize = 10;

  // The metro palette, no custom colours.
  KRChartColorModel() = default;
  explicit KRChartColorModel(KRChartColorPalette palette) : palette_(palette) {}

  std::string className() const override { return "KRChartColorModel"; }
  // A new metro model without custom colours, as every copy carries defaults.
  std::shared_ptr<KRChartKeyNotification> copy() const override;

  KRChartColorPalette palette() const { return palette_; }
  void setPalette(KRChartColorPalette palette);
  const KRColorListRef& customColors() const { return customColors_; }
  void setCustomColors(KRColorListRef colors);

  // The colours of the current setting: the custom colours when the palette is
  // Custom and custom colours are set; the built-in table for Metro, Pineapple
  // and TomatoSpectrum; otherwise none (null).
  KRColorListRef colors() const;
  // The colour at the index, cycling through colors(); none when there are no
  // colours or the index is negative. The remainder is taken in single
  // precision, as the engine always has; that equals the integer remainder for
  // every index below 2^24.
  plat::cg::ColorRef colorForIndex(std::int64_t index) const;

  // The built-in tables, made on first use and then kept: asking twice answers
  // the same list.
  const KRColorListRef& metroColors() const;
  const KRColorListRef& pineappleColors() const;
  const KRColorListRef& tomatoSpectrumColors() const;

 private:
  KRChartColorPalette palette_ = KRChartColorPalette::Metro;
  KRColorListRef customColors_;
  mutable KRColorListRef metroColors_;
  mutable KRColorListRef pineappleColors_;
  mutable KRColorListRef tomatoSpectrumColors_;
};

}  // namespace kr
