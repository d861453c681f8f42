#pragma once

#include <limits>

#include "engine/series/KRSeriesKindTraits.h"
#include "platform/graphics/Geometry.h"

namespace plat::cg {
class Context;
}  // namespace plat::cg

namespace kr {

class KRChartDataMarker;
enum class KRDataMarkerLabelPosition : int;

// What the placement of a value label reads of the data marker's label and
// connector styles.
struct KRLabelMetrics {
  // Auto by default.
  KRDataMarkerLabelPosition position{};
  // Degrees the label is turned by.
  int angle = 0;
  // The connector's length; a label on a connector takes no padding.
  double connectorHeight = 0;
  // The label padding (0 with a connector or without a style).
  double padding = 0;
  // Half the vertical and horizontal margins and half the border width: the
  // background's reach beyond the text. All 0 for a delegate's label view.
  double marginVertical = 0;
  double marginHorizontal = 0;
  double halfBorder = 0;

  // The metrics of a data marker's styles (none without a label style).
  static KRLabelMetrics of(const KRChartDataMarker& marker, bool customView);
};

// What a series kind answers for one label: its traits, its orientation and
// the per-point facts the placement branches on.
struct KRLabelKindAnswers {
  KRSeriesKindTraits traits;
  bool transposed = false;
  // The point stands above its neighbours (line kinds).
  bool top = false;
  // The point's y reading: its sign tells the side the kind's hooks chose
  // (NaN for neither).
  double value = std::numeric_limits<double>::quiet_NaN();
  // Where the kind's inner and outer hooks put the label box's origin.
  plat::cg::Point innerOrigin;
  plat::cg::Point outerOrigin;
};

// A placed label: its box, and on which side of its point it ended up, which
// decides the shift of a rotated label.
struct KRLabelPlacement {
  plat::cg::Rect box;
  // The label lies on the inner side (towards the baseline), or was pushed
  // in from the layer's top edge.
  bool inner = false;
  // The label is centred on its point.
  bool centre = false;
};

// Places a label of the given size around the anchor in a layer of the given
// size: centred, on the inner or the outer side by the label position, and an
// automatic label by the kind's policy, then (unless the kind is a pie) moved
// inside its column or bar when it does not fit outside, and pushed back into
// the layer at its edges.
KRLabelPlacement KRPlaceLabel(plat::cg::Point anchor, plat::cg::Size size,
                              const KRLabelMetrics& metrics, const KRLabelKindAnswers& kind,
                              plat::cg::Size layer);

// The shift a label turned by `angle` degrees takes so that its rotated box
// still clears its point: half its growth away from the point on the side it
// lies (up and right outside, down and left inside), none when centred.
plat::cg::Point KRLabelRotationShift(plat::cg::Size size, int angle,
                                     const KRLabelPlacement& placement);

// Makes the context the current one for text drawing while it lives: the
// label passes draw their texts through the current context.
class KRCurrentContextScope {
 public:
  explicit KRCurrentContextScope(plat::cg::Context& context);
  ~KRCurrentContextScope();
  KRCurrentContextScope(const KRCurrentContextScope&) = delete;
  KRCurrentContextScope& operator=(const KRCurrentContextScope&) = delete;
};

}  // namespace kr
