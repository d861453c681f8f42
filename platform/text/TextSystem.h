#pragma once

// Internal to platform/text: the Pango objects shared by fonts, measuring and drawing. Include it
// from .cpp files of this folder only; public headers stay free of Pango.

#include <pango/pangocairo.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/graphics/CairoOwned.h"
#include "platform/text/Font.h"

namespace plat::text {

struct TextExtent {
  double width = 0;
  double height = 0;
};

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept {
    return std::hash<std::string_view>{}(s);
  }
};

struct Font::Backend {
  explicit Backend(PangoFontDescription* d) : description(d) {}

  cg::Owned<PangoFontDescription, pango_font_description_free> description;

  // Line metrics, measured on first use.
  bool hasMetrics = false;
  double lineHeight = 0;
  double ascender = 0;

  // Single-line sizes measured with this font. Axis labels are measured again in every layout
  // pass, and most of them are the same strings; shaping them again each time is the expensive
  // part. Bounded: cleared when full.
  static constexpr std::size_t kMaxMeasured = 4096;
  static constexpr std::size_t kMaxMeasuredLength = 256;
  std::unordered_map<std::string, TextExtent, StringHash, std::equal_to<>> measured;
};

// The one Pango context all text is laid out in. Its font map has metric hinting off and glyph
// positions unrounded, so that sizes are fractional and the same at every device scale; sizes are
// absolute, in user-space units (points).
class TextSystem {
 public:
  static TextSystem& shared();

  PangoContext* context() const { return context_; }

  // The layout measuring reuses, set up for `text` in `font`: one line unless `wrapWidth` is a
  // positive finite width (in points), left aligned. The layout stays valid until the next call.
  PangoLayout* measuringLayout(std::string_view text, const Font& font,
                               double wrapWidth = -1) const;

  // A new layout in the shared context with host-like tab stops and alignment; the caller owns it.
  PangoLayout* newLayout() const;

  // Set up a layout from newLayout() for `text` (made valid UTF-8) in `font`, wrapped at
  // `wrapWidth` when that is a positive finite width, left aligned and not justified.
  static void configure(PangoLayout* layout, std::string_view text, const Font& font,
                        double wrapWidth);

  TextSystem(const TextSystem&) = delete;
  TextSystem& operator=(const TextSystem&) = delete;

 private:
  TextSystem();

  PangoFontMap* fontMap_ = nullptr;
  PangoContext* context_ = nullptr;
  PangoLayout* layout_ = nullptr;
};

// Loads fontconfig's configuration, once, on the calling thread. Pango's font map otherwise loads
// it on a thread of its own, and two first loads racing each other lose one configuration.
void ensureFontconfigLoaded();

// Logical size of a laid-out layout, in points.
TextExtent layoutExtent(PangoLayout* layout);

}  // namespace plat::text
