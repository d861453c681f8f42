/*
 * Measures and draws plain text: Pango breaks it into lines, Cairo paints them. Measuring and
 * drawing both borrow the one layout that TextSystem reuses, so whatever is read from it must be
 * read before the next request sets it up again. Drawing hands that layout to drawLines with a
 * Placement, which supplies position, alignment and the height limit, since the layout itself
 * stays left aligned. Sizes of short unwrapped text are kept in the font's backend; wrapped sizes
 * are laid out afresh.
 */
#include "platform/text/TextDrawing.h"

#include <cmath>
#include <limits>

#include "platform/graphics/CairoOwned.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"
#include "platform/text/Font.h"
#include "platform/text/TextSystem.h"

namespace plat::text {
namespace {

// Lines may overshoot the rectangle they are drawn in by this much: measured sizes come back
// through arithmetic (insets added and taken away) before they are drawn into.
constexpr double kFitTolerance = 0.5;

// Cairo keeps device coordinates in 24.8 fixed point; a line placed beyond this would be drawn in
// the wrong place instead of not at all.
constexpr double kMaxDeviceCoordinate = 4e6;

const Font& fontOrDefault(const Font* font) {
  return font ? *font : *Font::defaultFont();
}

// PANGO_SCALE is 1024 units to the point, so 1536 becomes 1.5; dividing as double keeps the
// fraction.
double toPoints(int pangoUnits) {
  return static_cast<double>(pangoUnits) / PANGO_SCALE;
}

bool wraps(double width) {
  return width > 0 && std::isfinite(width);
}

// Sets the text colour as the source. A pattern colour with an alpha below one is drawn through a
// group (see drawLines); the answer says whether that is needed.
bool setSource(cairo_t* cr, const cg::Color* color, double alpha) {
  if (!color) {
    cairo_set_source_rgba(cr, 0, 0, 0, alpha);
    return false;
  }
  if (color->space() != cg::ColorSpaceKind::Pattern) {
    // A plain colour takes both alphas at once, 0.5 and 0.5 giving 0.25, so it needs no group.
    cairo_set_source_rgba(cr, color->red(), color->green(), color->blue(), color->alpha() * alpha);
    return false;
  }
  const auto& image = color->patternImage();
  if (!image || image->isEmpty() || !image->surface()) {
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    return false;
  }
  // Tiled from the user-space origin at the image's scale, as pattern fills are.
  const cg::CairoPatternPtr pattern(cairo_pattern_create_for_surface(image->surface()));
  cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, image->scale(), image->scale());
  // The matrix maps user space to image pixels: at scale 2, a 40-pixel image repeats every 20
  // points.
  cairo_pattern_set_matrix(pattern.get(), &m);
  cairo_set_source(cr, pattern.get());
  return color->alpha() * alpha < 1;
}

struct Placement {
  double x = 0;
  double y = 0;
  // Lines are aligned within this width; NaN places every line at x.
  double boxWidth = std::numeric_limits<double>::quiet_NaN();
  cg::TextAlignment alignment = cg::TextAlignment::Left;
  double maxHeight = std::numeric_limits<double>::infinity();
};

// With a box of 100 and a line of 60, centring shifts by 20 and right alignment by 40; a line
// wider than the box gets a negative shift. Justified text needs none, as Pango has already
// stretched its lines.
double alignmentOffset(const Placement& p, double lineWidth) {
  if (!std::isfinite(p.boxWidth)) return 0;
  switch (p.alignment) {
    case cg::TextAlignment::Center:
      return (p.boxWidth - lineWidth) / 2;
    case cg::TextAlignment::Right:
      return p.boxWidth - lineWidth;
    default:
      return 0;
  }
}

// The device-space rectangle the clip leaves visible.
cg::Rect deviceClip(cairo_t* cr) {
  cairo_save(cr);
  // Cairo reports clip extents in user space, so the identity matrix turns them into device units;
  // the save and restore leave the context's own matrix untouched.
  cairo_identity_matrix(cr);
  double x1, y1, x2, y2;
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  cairo_restore(cr);
  return cg::Rect(x1, y1, x2 - x1, y2 - y1);
}

bool lineVisible(const cg::AffineTransform& ctm, const cg::Rect& userBox, const cg::Rect& clip) {
  cg::Rect device = ctm.apply(userBox);
  // Written as a negated "less than" so that a NaN coordinate also counts as not visible.
  if (!(std::fabs(device.minX()) < kMaxDeviceCoordinate &&
        std::fabs(device.maxX()) < kMaxDeviceCoordinate &&
        std::fabs(device.minY()) < kMaxDeviceCoordinate &&
        std::fabs(device.maxY()) < kMaxDeviceCoordinate))
    return false;
  return device.intersects(clip);
}

void drawLines(cg::Context& context, PangoLayout* layout, const Placement& p,
               const cg::Color* color) {
  cairo_t* cr = context.cairo();
  const cg::AffineTransform ctm = context.ctm();
  if (!cr || cairo_status(cr) != CAIRO_STATUS_SUCCESS || !ctm.isInvertible()) return;
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;

  cairo_save(cr);
  // cairo_save does not cover the path, so one begun by the caller is dropped here.
  cairo_new_path(cr);
  const double alpha = context.alpha();
  const bool throughGroup = setSource(cr, color, alpha);
  if (throughGroup) {
    const cg::CairoPatternPtr source(cairo_pattern_reference(cairo_get_source(cr)));
    // Glyphs are painted into the group at full strength and faded once as a whole at the end, so
    // overlapping glyphs do not build up.
    cairo_push_group(cr);
    cairo_set_source(cr, source.get());
  }
  const cg::Rect clip = deviceClip(cr);

  const cg::Owned<PangoLayoutIter, pango_layout_iter_free> iter(pango_layout_get_iter(layout));
  PangoLayoutIter* it = iter.get();
  do {
    PangoRectangle ink, logical;
    pango_layout_iter_get_line_extents(it, &ink, &logical);
    const double top = toPoints(logical.y);
    const double height = toPoints(logical.height);
    // Lines come top to bottom, so the first that does not fit ends the loop. With 14-point lines
    // and a height of 27.6, the second ends at 28, within 28.1, and is drawn; the third is not.
    if (top + height > p.maxHeight + kFitTolerance) break;
    const double lineX = p.x + alignmentOffset(p, toPoints(logical.width));
    cg::Rect inkBox(lineX + toPoints(ink.x), p.y + toPoints(ink.y), toPoints(ink.width),
                    toPoints(ink.height));
    // Here continue still runs the loop condition, which moves to the next line; blank lines have
    // no ink and are skipped this way.
    if (ink.width <= 0 || ink.height <= 0 || !lineVisible(ctm, inkBox, clip)) continue;
    cairo_move_to(cr, lineX + toPoints(logical.x),
                  p.y + toPoints(pango_layout_iter_get_baseline(it)));
    pango_cairo_show_layout_line(cr, pango_layout_iter_get_line_readonly(it));
    cairo_new_path(cr);
  } while (pango_layout_iter_next_line(it));

  if (throughGroup) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, (color ? color->alpha() : 1) * alpha);
  }
  cairo_restore(cr);
}

}  // namespace

cg::Size measureText(std::string_view text, const Font* font) {
  if (text.empty()) return {};
  const Font& f = fontOrDefault(font);
  Font::Backend& b = f.backend();
  // The limit counts bytes, not characters. The key is the text alone, so only unwrapped sizes may
  // go into this cache.
  const bool cacheable = text.size() <= Font::Backend::kMaxMeasuredLength;
  if (cacheable) {
    if (auto it = b.measured.find(text); it != b.measured.end())
      return {it->second.width, it->second.height};
  }
  TextExtent e = layoutExtent(TextSystem::shared().measuringLayout(text, f));
  if (cacheable) {
    if (b.measured.size() >= Font::Backend::kMaxMeasured) b.measured.clear();
    b.measured.emplace(std::string(text), e);
  }
  return {e.width, e.height};
}

cg::Size measureText(std::string_view text, const Font* font, double maxWidth,
                     cg::TextAlignment alignment) {
  if (text.empty()) return {};
  if (!wraps(maxWidth)) return measureText(text, font);
  PangoLayout* layout = TextSystem::shared().measuringLayout(text, fontOrDefault(font), maxWidth);
  // Must follow measuringLayout, which switches justification off each time.
  if (alignment == cg::TextAlignment::Justified) pango_layout_set_justify(layout, TRUE);
  TextExtent e = layoutExtent(layout);
  return {e.width, e.height};
}

void drawText(cg::Context& context, std::string_view text, cg::Point topLeft, const Font* font,
              const cg::Color* color) {
  if (text.empty()) return;
  PangoLayout* layout = TextSystem::shared().measuringLayout(text, fontOrDefault(font));
  Placement p;
  p.x = topLeft.x;
  p.y = topLeft.y;
  drawLines(context, layout, p, color);
}

void drawText(cg::Context& context, std::string_view text, const cg::Rect& rect, const Font* font,
              const cg::Color* color, cg::TextAlignment alignment) {
  if (text.empty()) return;
  const cg::Rect r = rect.standardized();
  // A zero width would otherwise reach the layout as no wrapping at all.
  if (!r.isFinite() || r.isEmpty()) return;
  PangoLayout* layout =
      TextSystem::shared().measuringLayout(text, fontOrDefault(font), r.size.width);
  if (alignment == cg::TextAlignment::Justified) pango_layout_set_justify(layout, TRUE);
  Placement p;
  p.x = r.origin.x;
  p.y = r.origin.y;
  p.boxWidth = r.size.width;
  // Centre and right are left to alignmentOffset; setting them on the layout too would shift lines
  // twice.
  p.alignment = alignment;
  p.maxHeight = r.size.height;
  drawLines(context, layout, p, color);
}

void drawText(std::string_view text, cg::Point topLeft, const Font* font, const cg::Color* color) {
  if (cg::Context* context = cg::Context::current()) drawText(*context, text, topLeft, font, color);
}

void drawText(std::string_view text, const cg::Rect& rect, const Font* font, const cg::Color* color,
              cg::TextAlignment alignment) {
  if (cg::Context* context = cg::Context::current())
    drawText(*context, text, rect, font, color, alignment);
}

}  // namespace plat::text
