#pragma once

// Internal to plat::cg: keeps device-space paths inside a box Cairo can take.
//
// Cairo stores coordinates in 24.8 fixed point: beyond about 8e6 they wrap
// round silently and a stroke lands somewhere else. Everything the context
// hands to Cairo is first checked against a safe box (the clip extents with a
// margin) and, when anything reaches outside, clipped in double precision so
// that the part inside the box, and so everything visible, is unchanged.

#include <cairo.h>

#include <span>

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Path.h"

namespace plat::cg::detail {

struct Box {
  double x0, y0, x1, y1;
  bool contains(Point p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

// True when every point of the path (control points included) is inside.
bool insideBox(const Path& path, const Box& box);

// Each subpath, closed, clipped as a polygon against the box (curves whose
// control points are inside stay curves). Winding is kept for every point
// inside the box, so both fill rules fill the visible part exactly.
void clipForFill(const Path& in, const Box& box, Path& out);

// Each segment clipped against the box; the parts outside become gaps.
// Closed subpaths that stay whole keep their close; a closed subpath broken
// elsewhere still joins at its start.
void clipForStroke(const Path& in, const Box& box, Path& out);

struct DashPattern {
  std::span<const double> lengths;  // valid: finite, non-negative, not all 0
  double phase = 0;
  // Maps a device-space vector to user space, where dashes are measured.
  AffineTransform deviceToUser;
  bool dotsForZeroDashes = false;  // round or square caps draw zero-length dashes
};

// Dashes the path itself (each dash its own subpath) measuring lengths in
// user space, and keeps only what falls inside the box, so the pattern lines
// up exactly as if the whole path had been dashed.
void dashForStroke(const Path& in, const Box& box, const DashPattern& dash, Path& out);

// Appends the path to Cairo's current path (Cairo's matrix should be the
// identity for a device-space path). With squareCaps, a subpath that never
// leaves its start point becomes a tiny segment along `capDirection` (a unit
// vector): Cairo draws nothing for it, the host draws a square.
void emitPath(cairo_t* cr, const Path& path, bool squareCaps, Point capDirection);

cairo_line_cap_t toCairo(LineCap cap);
cairo_line_join_t toCairo(LineJoin join);

}  // namespace plat::cg::detail
