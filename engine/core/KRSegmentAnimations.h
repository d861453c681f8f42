#pragma once

#include <memory>
#include <string_view>

#include "platform/graphics/Geometry.h"

namespace plat::ca {
class Animation;
class Layer;
class TimingFunction;
}  // namespace plat::ca

namespace kr {

// The two animations a segment's own layer runs while it appears; each sets the
// layer's anchor (and transform) it needs, and the caller attaches the result.

// The wipe of line-like drawings: the layer, clipping to its bounds of the
// size of `bounds`, grows from the start of the x axis to its end, easing in
// and out: along x (from the right when the x axis is inversed), or along y
// when transposed (from the bottom, or the top when inversed). Not removed on
// completion.
std::shared_ptr<plat::ca::Animation> KRRevealAnimation(plat::ca::Layer& layer,
                                                       const plat::cg::Rect& bounds,
                                                       bool transposed, bool inversed,
                                                       double duration);

// The growth of a column out of its baseline (a layer position along y, or
// along x when transposed): the layer scales from 0 to 1 along the value
// direction while its far edge moves from the baseline to the column's lower
// (transposed: right) edge. None when the baseline or the bounds are not finite.
std::shared_ptr<plat::ca::Animation> KRGrowAnimation(plat::ca::Layer& layer,
                                                     const plat::cg::Rect& bounds, double baseline,
                                                     bool transposed, double duration);

// The key of the progress of a series' animation whose layer draws the segments frame by frame.
// The layer does not redraw for it by itself: the series redraws it as the progress moves on.
inline constexpr std::string_view kKRSegmentsProgressKey = "segmentsProgress";

// That progress from 0 to 1 over the duration with the timing given, kept at its end.
std::shared_ptr<plat::ca::Animation> KRProgressAnimation(
    double duration, const std::shared_ptr<const plat::ca::TimingFunction>& timing);

// The same growth of every column of a series at once, for one layer that holds them all as
// they stand still: the layer scales from 0 to 1 along the value direction about the baseline
// (a position in the layer's bounds space, along y, or along x when transposed), so each column
// grows out of the baseline into its place as it would in a layer of its own. The layer's own
// geometry is left as it is, so that at the end it shows its picture where it was drawn. None
// when the baseline or the layer's geometry is not finite.
std::shared_ptr<plat::ca::Animation> KRGrowLayerAnimation(const plat::ca::Layer& layer,
                                                          double baseline, bool transposed,
                                                          double duration);

}  // namespace kr
