#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace plat::cg {
class Context;
}  // namespace plat::cg

namespace plat::ns {
class Array;
}  // namespace plat::ns

namespace plat::ca {
class Layer;
}  // namespace plat::ca

namespace kr {

// The signature the shape functions below share, with which a series kind names
// its legend glyph.
using KRShapeDrawFunction = void (*)(plat::cg::Context&, const plat::cg::ColorRef& fill,
                                     const plat::cg::ColorRef& stroke, const plat::cg::Rect& rect,
                                     float lineWidth);

// Shapes the engine draws into a graphics context: marker shapes, the legend
// glyphs of the series kinds and the range navigator's thumb glyphs. Each builds
// one path straight into the context and paints it between a save and a restore
// of the graphics state, so colours, width and dashes never leak to the caller.
//
// Shared rules:
//  - the rectangle is read standardised (a negative width or height is turned
//    around); y points down, so minY is the top edge;
//  - a null colour paints nothing for that part (a fill without a stroke, or a
//    stroke without a fill); the clear colour paints transparent;
//  - a line width that is negative or not finite strokes nothing (0 strokes the
//    thinnest visible line);
//  - non-finite coordinates never reach Cairo: the context leaves a gap.

// Filled, then stroked, with the non-zero rule.
void KRDrawRectangle(plat::cg::Context& context, const plat::cg::ColorRef& fill,
                     const plat::cg::ColorRef& stroke, const plat::cg::Rect& rect, float lineWidth);
void KRDrawEllipse(plat::cg::Context& context, const plat::cg::ColorRef& fill,
                   const plat::cg::ColorRef& stroke, const plat::cg::Rect& rect, float lineWidth);
void KRDrawTriangle(plat::cg::Context& context, const plat::cg::ColorRef& fill,
                    const plat::cg::ColorRef& stroke, const plat::cg::Rect& rect, float lineWidth);
void KRDrawInvertedTriangle(plat::cg::Context& context, const plat::cg::ColorRef& fill,
                            const plat::cg::ColorRef& stroke, const plat::cg::Rect& rect,
                            float lineWidth);
void KRDrawDiamond(plat::cg::Context& context, const plat::cg::ColorRef& fill,
                   const plat::cg::ColorRef& stroke, const plat::cg::Rect& rect, float lineWidth);
void KRDrawPlus(plat::cg::Context& context, const plat::cg::ColorRef& fill,
                const plat::cg::ColorRef& stroke, const plat::cg::Rect& rect, float lineWidth);
void KRDrawCross(plat::cg::Context& context, const plat::cg::ColorRef& fill,
                 const plat::cg::ColorRef& stroke, const plat::cg::Rect& rect, float lineWidth);
void KRDrawHorizontalLine(plat::cg::Context& context, const plat::cg::ColorRef& fill,
                          const plat::cg::ColorRef& stroke, const plat::cg::Rect& rect,
                          float lineWidth);
void KRDrawVerticalLine(plat::cg::Context& context, const plat::cg::ColorRef& fill,
                        const plat::cg::ColorRef& stroke, const plat::cg::Rect& rect,
                        float lineWidth);
void KRDrawPentagon(plat::cg::Context& context, const plat::cg::ColorRef& fill,
                    const plat::cg::ColorRef& stroke, const plat::cg::Rect& rect, float lineWidth);
void KRDrawHexagon(plat::cg::Context& context, const plat::cg::ColorRef& fill,
                   const plat::cg::ColorRef& stroke, const plat::cg::Rect& rect, float lineWidth);

// A rectangle with corners rounded by arcs of the radius (coordinates rounded to
// single precision); a radius below 1 (or not a number) gives the plain
// rectangle. Dashes as KRSetLineDash applies them.
void KRDrawRoundedRect(plat::cg::Context& context, const plat::cg::ColorRef& fill,
                       const plat::cg::ColorRef& stroke,
                       const std::shared_ptr<const plat::ns::Array>& dashes,
                       const plat::cg::Rect& rect, float cornerRadius, float lineWidth);

// Legend glyphs of the series kinds. Unless noted, stroke and fill both use the
// fill colour with their own fixed width, and the stroke colour and line width
// arguments are not used. Points outside the rectangle (the step glyphs' last
// point, the candle's wick, curve control points) are drawn where they fall.
void KRDrawLineIcon(plat::cg::Context& context, const plat::cg::ColorRef& fill,
                    const plat::cg::ColorRef& stroke, const plat::cg::Rect& rect, float lineWidth);
void KRDrawStepLineIcon(plat::cg::Context& context, const plat::cg::ColorRef& fill,
                        const plat::cg::ColorRef& stroke, const plat::cg::Rect& rect,
                        float lineWidth);
void KRDrawStepAreaIcon(plat::cg::Context& context, const plat::cg::ColorRef& fill,
                        const plat::cg::ColorRef& stroke, const plat::cg::Rect& rect,
                        float lineWidth);
void KRDrawSplineIcon(plat::cg::Context& context, const plat::cg::ColorRef& fill,
                      const plat::cg::ColorRef& stroke, const plat::cg::Rect& rect,
                      float lineWidth);
// Stroked in the stroke colour with the line width, filled in the fill colour.
void KRDrawAreaIcon(plat::cg::Context& context, const plat::cg::ColorRef& fill,
                    const plat::cg::ColorRef& stroke, const plat::cg::Rect& rect, float lineWidth);
void KRDrawSplineAreaIcon(plat::cg::Context& context, const plat::cg::ColorRef& fill,
                          const plat::cg::ColorRef& stroke, const plat::cg::Rect& rect,
                          float lineWidth);
void KRDrawPieIcon(plat::cg::Context& context, const plat::cg::ColorRef& fill,
                   const plat::cg::ColorRef& stroke, const plat::cg::Rect& rect, float lineWidth);
void KRDrawDoughnutIcon(plat::cg::Context& context, const plat::cg::ColorRef& fill,
                        const plat::cg::ColorRef& stroke, const plat::cg::Rect& rect,
                        float lineWidth);
void KRDrawCandleIcon(plat::cg::Context& context, const plat::cg::ColorRef& fill,
                      const plat::cg::ColorRef& stroke, const plat::cg::Rect& rect,
                      float lineWidth);
void KRDrawOHLCIcon(plat::cg::Context& context, const plat::cg::ColorRef& fill,
                    const plat::cg::ColorRef& stroke, const plat::cg::Rect& rect, float lineWidth);
// An ellipse (a pentagon) outlined in the fill colour, in the rectangle inset by 1.
void KRDrawPolarIcon(plat::cg::Context& context, const plat::cg::ColorRef& fill,
                     const plat::cg::ColorRef& stroke, const plat::cg::Rect& rect, float lineWidth);
void KRDrawRadarIcon(plat::cg::Context& context, const plat::cg::ColorRef& fill,
                     const plat::cg::ColorRef& stroke, const plat::cg::Rect& rect, float lineWidth);

// The range navigator's thumb glyphs: filled in the fill colour and stroked in
// the stroke colour with the line width.
void KRDrawThumbGrip(plat::cg::Context& context, const plat::cg::ColorRef& fill,
                     const plat::cg::ColorRef& stroke, const plat::cg::Rect& rect, float lineWidth);
void KRDrawRightArrow(plat::cg::Context& context, const plat::cg::ColorRef& fill,
                      const plat::cg::ColorRef& stroke, const plat::cg::Rect& rect,
                      float lineWidth);
void KRDrawLeftArrow(plat::cg::Context& context, const plat::cg::ColorRef& fill,
                     const plat::cg::ColorRef& stroke, const plat::cg::Rect& rect, float lineWidth);

// The text colour that stands out on a background: the shared white or black
// colour. The clear colour itself, no colour and a colour without components
// (a pattern) give black; otherwise white when the lightness (the grey level,
// or sqrt(0.241 r^2 + 0.691 g^2 + 0.068 b^2)) is at most 0.8.
plat::cg::ColorRef KRContrastTextColor(const plat::cg::ColorRef& background);

// The lengths a dash array stands for: its elements' float values, into `lengths` (emptied
// first; left empty for no array).
void KRDashLengths(const std::shared_ptr<const plat::ns::Array>& dashes,
                   std::vector<double>& lengths);

// A polyline as it covers device pixels: of every run of consecutive vertices that fall into one
// device pixel column (a row for a vertical axis: along the device x, or y when `vertical`), the
// first, the lowest, the highest and the last, in their order; runs of up to four vertices, and
// non-finite vertices (gaps), stay as they are. Stroked solid, the result covers the same pixels
// within antialiasing while a line of a million values keeps a few vertices a column (stroking
// zigzags costs about the square of their vertices). False, and `out` untouched, when the
// transform to device space turns or shears.
bool KRCollapsePixelColumns(std::span<const plat::cg::Point> points, bool vertical,
                            const plat::cg::AffineTransform& toDevice,
                            std::vector<plat::cg::Point>& out);

// Sets the context's dash pattern to the elements' float values, phase 0. No
// array or an empty one is a solid line; so is a pattern the context refuses
// (a negative or non-finite length, all zeros).
void KRSetLineDash(plat::cg::Context& context,
                   const std::shared_ptr<const plat::ns::Array>& dashes);

// Sets the layer's frame inside a transaction with actions disabled, and gives
// the layer an action table that maps "onOrderIn", "onOrderOut", "sublayers",
// "contents" and "bounds" to the null object, so that its later insertions,
// removals, sublayer, content and bounds changes do not animate either. A
// non-finite frame leaves the frame as it was (the layer refuses it).
void KRSetLayerFrameWithoutAnimation(plat::ca::Layer& layer, const plat::cg::Rect& frame);

}  // namespace kr
