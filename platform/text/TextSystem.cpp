#include "platform/text/TextSystem.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace plat::text {
namespace {

// The host puts a tab stop every 28 points; Pango repeats the last interval of a tab array.
constexpr int kTabInterval = 28 * PANGO_SCALE;

// Pango wants valid UTF-8 without embedded NULs and warns on anything else; bad bytes (and NULs)
// become U+FFFD, as a decoder would show them.
const char* validText(std::string_view text, std::string& scratch, int& length) {
  const char* end = nullptr;
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), &end)) {
    length = static_cast<int>(text.size());
    return text.data();
  }
  gchar* fixed = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  scratch.assign(fixed);
  g_free(fixed);
  length = static_cast<int>(scratch.size());
  return scratch.data();
}

// A wrap width in Pango units, or -1 for none: not positive, not finite or beyond Pango's int range
// all mean one line per paragraph.
int pangoWidth(double width) {
  if (!(width > 0) || !std::isfinite(width)) return -1;
  double units = std::round(width * PANGO_SCALE);
  if (units >= static_cast<double>(INT_MAX)) return -1;
  return std::max(1, static_cast<int>(units));
}

}  // namespace

// Never destroyed: Pango's font map loads and matches fonts on worker threads that hold it, so
// releasing it at exit would only leave it unreachable, not gone.
TextSystem& TextSystem::shared() {
  static TextSystem* instance = new TextSystem;
  return *instance;
}

void ensureFontconfigLoaded() {
  static const bool loaded = FcInit();
  (void)loaded;
}

TextSystem::TextSystem() {
  ensureFontconfigLoaded();
  fontMap_ = pango_cairo_font_map_new();
  context_ = pango_font_map_create_context(fontMap_);

  const cg::CairoFontOptionsPtr options(cairo_font_options_create());
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context_, options.get());

  pango_context_set_round_glyph_positions(context_, FALSE);
  pango_context_set_language(context_, pango_language_from_string("en-us"));
  pango_context_set_base_dir(context_, PANGO_DIRECTION_LTR);

  layout_ = newLayout();
}

PangoLayout* TextSystem::newLayout() const {
  PangoLayout* layout = pango_layout_new(context_);
  // Alignment names a side, not a reading direction: left is left even in a right-to-left
  // paragraph, as on the host.
  pango_layout_set_auto_dir(layout, FALSE);
  const cg::Owned<PangoTabArray, pango_tab_array_free> tabs(
      pango_tab_array_new_with_positions(1, FALSE, PANGO_TAB_LEFT, kTabInterval));
  pango_layout_set_tabs(layout, tabs.get());
  return layout;
}

void TextSystem::configure(PangoLayout* layout, std::string_view text, const Font& font,
                           double wrapWidth) {
  std::string scratch;
  int length = 0;
  const char* valid = validText(text, scratch, length);
  pango_layout_set_font_description(layout, font.backend().description.get());
  pango_layout_set_width(layout, pangoWidth(wrapWidth));
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
  pango_layout_set_justify(layout, FALSE);
  pango_layout_set_text(layout, valid, length);
}

PangoLayout* TextSystem::measuringLayout(std::string_view text, const Font& font,
                                         double wrapWidth) const {
  configure(layout_, text, font, wrapWidth);
  return layout_;
}

TextExtent layoutExtent(PangoLayout* layout) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  return {static_cast<double>(logical.width) / PANGO_SCALE,
          static_cast<double>(logical.height) / PANGO_SCALE};
}

}  // namespace plat::text
