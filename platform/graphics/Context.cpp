/*
 * Draws shapes and images through Cairo. Points are mapped to device space as they are added, and
 * paint() hands the finished device path to a fill and a stroke step, which cut it to a box around
 * the clip before Cairo sees it. The wanted settings live in state_, while applied_ mirrors what
 * Cairo was last given, so a setter call is skipped when nothing differs. Code that changes
 * Cairo's state without going through that mirror has to reset it, or later drawing uses stale
 * settings. stack_, appliedStack_ and Cairo's own save stack grow and shrink together.
 */
#include "platform/graphics/Context.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/foundation/Check.h"
#include "platform/graphics/CairoOwned.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/PathSanitizer.h"

namespace plat::cg {

void Context::CairoRelease::operator()(cairo_t* cr) const noexcept {
  cairo_destroy(cr);
}

namespace {

// Holds plain pointers that own nothing. The destructor removes its own entries, so current() does
// not return a context destroyed on this thread.
thread_local std::vector<Context*> tCurrentStack;

// The safe box never reaches beyond this (device units): well inside Cairo's
// 24.8 fixed point range even after a wide pen is added.
constexpr double kCairoLimit = 4194304.0;  // 2^22
constexpr double kFillMargin = 16.0;
// Caps both the margin of the safe box and the pen's width in device units, so a capped pen still
// fits inside the range of kCairoLimit.
constexpr double kMaxMargin = 2097152.0;  // 2^21

// Cairo's constructor takes xx, yx, xy, yy, which is the order a, b, c, d here. Swapping b and c
// would reverse rotations.
cairo_matrix_t toCairo(const AffineTransform& t) {
  cairo_matrix_t m;
  cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
  return m;
}

// Largest and smallest stretch of the linear part.
void singularValues(const AffineTransform& t, double& smax, double& smin) {
  // The squares of the two stretches add up to s and their product is det squared, so they are the
  // roots of a quadratic. For a scale of 3 by 2, s is 13, det is 6 and root is 2.5, giving sqrt(9)
  // = 3 and sqrt(4) = 2. The max calls keep rounding from putting a negative number under a square
  // root.
  const double s = t.a * t.a + t.b * t.b + t.c * t.c + t.d * t.d;
  const double det = std::fabs(t.determinant());
  const double root = std::sqrt(std::max(0.0, s * s / 4 - det * det));
  smax = std::sqrt(std::max(0.0, s / 2 + root));
  smin = std::sqrt(std::max(0.0, s / 2 - root));
}

detail::Box toBox(const double (&b)[4]) {
  return {b[0], b[1], b[2], b[3]};
}

bool hasCurves(const Path& path) {
  return std::any_of(path.ops().begin(), path.ops().end(),
                     [](Path::Op op) { return op == Path::Op::QuadTo || op == Path::Op::CubicTo; });
}

}  // namespace

// The save here is paired with the last restore in the destructor and is not counted in stack_.
// The starting transform is read from Cairo, so the mirror can begin as Ctm.
Context::Context(cairo_t* cr) : cr_(cr) {
  if (cr_) {
    cairo_save(cr_);
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    state_.ctm = {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
  }
  state_.fill = state_.stroke = Color::blackColor();
  state_.ctmUsable = state_.ctm.isInvertible();
  applied_.matrix = Applied::Matrix::Ctm;
}

// The image's scale goes only into state_.ctm, and Cairo's own matrix stays the identity until a
// pen needs the transform. Without a surface cr_ stays null, and painting stops at ready().
Context::Context(std::shared_ptr<Image> image) : image_(std::move(image)) {
  if (image_ && image_->surface()) {
    owned_.reset(cairo_create(image_->surface()));
    cr_ = owned_.get();
    state_.ctm = AffineTransform::scale(image_->scale(), image_->scale());
  }
  state_.fill = state_.stroke = Color::blackColor();
  state_.ctmUsable = state_.ctm.isInvertible();
  applied_.matrix = Applied::Matrix::Identity;  // as Cairo starts
}

Context::~Context() {
  // Every save() of a drawing pass has its restore(); a leftover one means a clip or transform
  // leaked into whatever drew after it.
  KR_DCHECK(stack_.empty());
  // Removes every entry for this context, since it may have been pushed more than once.
  std::erase(tCurrentStack, this);
  if (!cr_) return;
  // A Cairo context made here is destroyed with owned_, so there is no caller's state to put back.
  if (owned_) return;
  // The path is not part of what cairo_restore brings back, so it is dropped by hand before the
  // caller gets the context again.
  cairo_new_path(cr_);
  for (std::size_t i = 0; i < stack_.size(); ++i)
    cairo_restore(cr_);
  cairo_restore(cr_);
}

// An error in a Cairo context is permanent, so once this turns false for that reason it stays
// false and painting is skipped.
bool Context::ready() const {
  return cr_ && cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
}

void Context::push(Context* context) {
  if (context) tCurrentStack.push_back(context);
}

void Context::pop() {
  if (!tCurrentStack.empty()) tCurrentStack.pop_back();
}

Context* Context::current() {
  return tCurrentStack.empty() ? nullptr : tCurrentStack.back();
}

cairo_t* Context::cairo() const {
  painted_ = true;
  // The matrix is set before the mirror is reset, because useCtmMatrix() consults the mirror. The
  // reset then makes the next drawing call send all its settings again, whatever the caller
  // changed.
  useCtmMatrix();
  applied_ = {};
  return cr_;
}

const double (&Context::deviceClipExtents())[4] {
  if (!applied_.clipKnown) {
    // Cairo reports clip extents in its current user space, so the identity matrix is needed to
    // get device units.
    useIdentityMatrix();
    double* c = applied_.clip;
    cairo_clip_extents(cr_, &c[0], &c[1], &c[2], &c[3]);
    applied_.clipKnown = true;
    // The safe box is derived from these extents, so it is stale as soon as they are read anew.
    applied_.boxKnown = false;
  }
  return applied_.clip;
}

// Gives the clip widened on each side, cached for one margin at a time. A clip of 0 to 100 with a
// margin of 16 gives -16 to 116. The result refers into applied_, which a later call can
// overwrite, so callers copy it with toBox().
const double (&Context::safeBox(double margin))[4] {
  margin = std::min(margin, kMaxMargin);
  const double(&clip)[4] = deviceClipExtents();
  if (!applied_.boxKnown || applied_.boxMargin != margin) {
    applied_.box[0] = std::max(clip[0] - margin, -kCairoLimit);
    applied_.box[1] = std::max(clip[1] - margin, -kCairoLimit);
    applied_.box[2] = std::min(clip[2] + margin, kCairoLimit);
    applied_.box[3] = std::min(clip[3] + margin, kCairoLimit);
    applied_.boxMargin = margin;
    applied_.boxKnown = true;
  }
  return applied_.box;
}

void Context::useIdentityMatrix() {
  if (applied_.matrix == Applied::Matrix::Identity) return;
  cairo_identity_matrix(cr_);
  applied_.matrix = Applied::Matrix::Identity;
}

void Context::useCtmMatrix() const {
  // A transform that cannot be inverted is not passed on, since cairo_set_matrix would put the
  // context into its permanent error state.
  if (applied_.matrix == Applied::Matrix::Ctm || !ready() || !state_.ctmUsable) return;
  const cairo_matrix_t m = toCairo(state_.ctm);
  cairo_set_matrix(cr_, &m);
  applied_.matrix = Applied::Matrix::Ctm;
}

void Context::setAntialias() {
  if (applied_.antialiasKnown && applied_.antialias == state_.antialias) return;
  cairo_set_antialias(cr_, state_.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  applied_.antialias = state_.antialias;
  applied_.antialiasKnown = true;
}

// Caches what strokes need until concatCTM() clears the known flag. The transform must be
// invertible, because pixel divides by the root of the determinant; strokeDevicePath() checks that
// first.
const Context::State::Stretch& Context::stretch() {
  State::Stretch& s = state_.stretch;
  if (s.known) return s;
  const AffineTransform& t = state_.ctm;
  singularValues(t, s.max, s.min);
  // Uses the mean stretch by area: a scale of 2 by 8 has determinant 16, so one device pixel is
  // 0.25 user units wide.
  s.pixel = 1.0 / std::sqrt(std::fabs(t.determinant()));
  const Size x = t.apply(Size{1, 0});
  const double xl = std::hypot(x.width, x.height);
  s.capDirection = xl > 0 ? Point{x.width / xl, x.height / xl} : Point{1, 0};
  // Stays 0 for rotations, mirrorings and unequal scales, which sends those strokes through
  // Cairo's transform instead.
  s.uniform = t.b == 0 && t.c == 0 && t.a == t.d && t.a > 0 ? t.a : 0;
  s.known = true;
  return s;
}

void Context::save() {
  stack_.push_back(state_);
  appliedStack_.push_back(applied_);
  if (cr_) cairo_save(cr_);
}

void Context::restore() {
  // A negative layerAlpha marks an entry made by save(). Undoing a layer's entry here would leave
  // its Cairo group open.
  if (stack_.empty() || stack_.back().layerAlpha >= 0) return;
  state_ = std::move(stack_.back());
  stack_.pop_back();
  if (cr_) cairo_restore(cr_);
  // Cairo's state is again what it was at the save, and so is what was known of it; its path is
  // not part of that state. Drawing after a restore then hands Cairo again only what differs,
  // which matters to a long series whose marks each save and restore.
  const bool pathEmpty = applied_.pathEmpty;
  applied_ = appliedStack_.back();
  applied_.pathEmpty = pathEmpty;
  appliedStack_.pop_back();
}

void Context::beginTransparencyLayer() {
  stack_.push_back(state_);
  appliedStack_.push_back(applied_);
  // The alpha moves to the stack entry and drawing inside restarts at 1, so it is applied once.
  // With an alpha of 0.5, an opaque fill enters the group opaque and is composited at 0.5.
  stack_.back().layerAlpha = state_.alpha;
  state_.alpha = 1;
  if (cr_) cairo_push_group(cr_);
  applied_ = {};
}

void Context::endTransparencyLayer() {
  if (stack_.empty() || stack_.back().layerAlpha < 0) return;
  const double alpha = stack_.back().layerAlpha;
  state_ = std::move(stack_.back());
  // The live state has to carry a negative mark again. Otherwise the next save() would copy the
  // layer's value and its restore() would refuse to run.
  state_.layerAlpha = -1;
  stack_.pop_back();
  appliedStack_.pop_back();
  if (!cr_) return;
  cairo_pop_group_to_source(cr_);
  // The group is now Cairo's source, so the colour remembered from before the layer no longer
  // holds. That is why the entry of appliedStack_ is dropped and not reinstated.
  applied_ = {};
  painted_ = true;
  cairo_paint_with_alpha(cr_, alpha);
}

void Context::setLineWidth(double width) {
  if (std::isfinite(width) && width >= 0) state_.width = width;
}

void Context::setMiterLimit(double limit) {
  if (!std::isnan(limit)) state_.miterLimit = limit;
}

void Context::setLineDash(double phase, std::span<const double> lengths) {
  // Clearing first means each early return below leaves a solid line.
  state_.dashes.clear();
  state_.dashPhase = std::isfinite(phase) ? phase : 0.0;
  double total = 0;
  for (double l : lengths) {
    if (!std::isfinite(l) || l < 0) return;
    total += l;
  }
  // Finite lengths can still add up to infinity, and such a pattern is treated as solid too.
  if (!(total > 0) || !std::isfinite(total)) return;
  state_.dashes.assign(lengths.begin(), lengths.end());
}

void Context::setAlpha(double alpha) {
  // std::clamp would let NaN through, so it is turned into 0 here and nothing is painted.
  state_.alpha = std::isnan(alpha) ? 0.0 : std::clamp(alpha, 0.0, 1.0);
}

StrokeStyle Context::strokeStyle() const {
  return {state_.width, state_.cap, state_.join, state_.miterLimit};
}

void Context::concatCTM(const AffineTransform& t) {
  state_.ctm = AffineTransform::concat(t, state_.ctm);
  state_.ctmUsable = state_.ctm.isInvertible();
  state_.stretch.known = false;
  // Only a matrix that followed the old transform is out of date. An identity matrix stays valid,
  // which saves a call when drawing continues in device space.
  if (applied_.matrix == Applied::Matrix::Ctm) applied_.matrix = Applied::Matrix::Unknown;
}

void Context::translateCTM(double tx, double ty) {
  concatCTM(AffineTransform::translation(tx, ty));
}
void Context::scaleCTM(double sx, double sy) {
  concatCTM(AffineTransform::scale(sx, sy));
}
void Context::rotateCTM(double angle) {
  concatCTM(AffineTransform::rotation(angle));
}

// Path building ----------------------------------------------------------

void Context::beginPath() {
  path_.clear();
}
void Context::moveTo(Point p) {
  path_.moveTo(toDevice(p));
}
void Context::lineTo(Point p) {
  path_.lineTo(toDevice(p));
}
void Context::quadCurveTo(Point c, Point e) {
  path_.quadCurveTo(toDevice(c), toDevice(e));
}
void Context::curveTo(Point c1, Point c2, Point e) {
  path_.curveTo(toDevice(c1), toDevice(c2), toDevice(e));
}
void Context::closePath() {
  path_.closeSubpath();
}

std::optional<Point> Context::currentPoint() const {
  const auto p = path_.currentPoint();
  if (!p || !state_.ctmUsable) return std::nullopt;
  // Uses the transform in force now, not the one the point was added under. A point added at (10,
  // 0) under the identity reads as (5, 0) after scaling by 2.
  return state_.ctm.inverted().apply(*p);
}

// Walks operations and points side by side: i must advance by the number of points each operation
// owns, even when the operation itself is dropped.
void Context::appendUser(const Path& user, bool continueSubpath) {
  const auto& ops = user.ops();
  const auto& pts = user.points();
  std::size_t i = 0;
  for (std::size_t k = 0; k < ops.size(); ++k) {
    switch (ops[k]) {
      case Path::Op::MoveTo:
        // Repeating the move would start a new subpath and cut the arc off from the line already
        // drawn.
        if (!(continueSubpath && k == 0)) path_.moveTo(toDevice(pts[i]));
        i += 1;
        break;
      case Path::Op::LineTo:
        path_.lineTo(toDevice(pts[i]));
        i += 1;
        break;
      case Path::Op::QuadTo:
        path_.quadCurveTo(toDevice(pts[i]), toDevice(pts[i + 1]));
        i += 2;
        break;
      case Path::Op::CubicTo:
        path_.curveTo(toDevice(pts[i]), toDevice(pts[i + 1]), toDevice(pts[i + 2]));
        i += 3;
        break;
      case Path::Op::Close:
        path_.closeSubpath();
        break;
    }
  }
}

void Context::addArc(Point center, double radius, double startAngle, double endAngle,
                     bool clockwise) {
  // The scratch path is seeded with the current point in user space, so the arc is built as a
  // continuation of the real path. The seed is a leading move, which appendUser() drops when told
  // that a current point existed.
  scratch_.clear();
  const auto cp = currentPoint();
  if (cp) scratch_.moveTo(*cp);
  scratch_.addArc(center, radius, startAngle, endAngle, clockwise);
  if (!scratch_.currentPoint()) {
    path_.moveTo({NAN, NAN});  // bad input: a gap
    return;
  }
  appendUser(scratch_, cp.has_value());
}

void Context::addArcTo(Point p1, Point p2, double radius) {
  scratch_.clear();
  const auto cp = currentPoint();
  if (cp) scratch_.moveTo(*cp);
  scratch_.addArcTo(p1, p2, radius);
  if (!scratch_.currentPoint()) {
    path_.moveTo({NAN, NAN});
    return;
  }
  appendUser(scratch_, cp.has_value());
}

void Context::addRect(const Rect& r) {
  scratch_.clear();
  scratch_.addRect(r);
  appendUser(scratch_, false);
}

void Context::addEllipseInRect(const Rect& r) {
  scratch_.clear();
  scratch_.addEllipseInRect(r);
  appendUser(scratch_, false);
}

void Context::addRoundedRect(const Rect& r, double cornerRadius) {
  scratch_.clear();
  scratch_.addRoundedRect(r, cornerRadius);
  appendUser(scratch_, false);
}

void Context::addLines(std::span<const Point> points) {
  if (points.empty()) return;
  moveTo(points[0]);
  for (std::size_t i = 1; i < points.size(); ++i)
    lineTo(points[i]);
}

void Context::addPath(const Path& path) {
  appendUser(path, false);
}

Rect Context::pathBoundingBox() const {
  if (path_.isEmpty() || !state_.ctmUsable) return Rect::null();
  // The path is mapped back before it is measured. Mapping a device-space box back would give too
  // large a rectangle under a rotation.
  return path_.transformed(state_.ctm.inverted()).pathBoundingBox();
}

// Painting ---------------------------------------------------------------

template <class Op>
void Context::paintWith(const ColorRef& color, bool underCtm, Op op) {
  // The two alphas multiply, so 0.5 and 0.5 paint at 0.25. The test below is written so that NaN
  // also paints nothing. On such early returns op is not run, and the caller has to drop Cairo's
  // path itself.
  const double a = color->alpha() * state_.alpha;
  if (!(a > 0)) return;
  painted_ = true;
  if (color->space() != ColorSpaceKind::Pattern) {
    const double rgba[4] = {color->red(), color->green(), color->blue(), a};
    if (!applied_.sourceKnown || !std::equal(rgba, rgba + 4, applied_.source)) {
      cairo_set_source_rgba(cr_, rgba[0], rgba[1], rgba[2], rgba[3]);
      std::copy(rgba, rgba + 4, applied_.source);
      applied_.sourceKnown = true;
    }
    // Cairo fixed the path in device units when it was built, so changing the matrix now affects
    // only the pen.
    if (underCtm) useCtmMatrix();
    op();
    return;
  }
  const auto& tile = color->patternImage();
  if (!tile || tile->isEmpty()) return;
  // Device pixels to tile pixels: the tile sits at the user-space origin, one
  // tile pixel per 1/scale points.
  const AffineTransform toTile = AffineTransform::concat(
      state_.ctm.inverted(), AffineTransform::scale(tile->scale(), tile->scale()));
  // With a transform scaling by 2 and a tile of scale 2, device pixel 10 is user position 5 and
  // tile pixel 10, so the tile is copied pixel for pixel.
  if (!toTile.isInvertible()) return;
  const CairoPatternPtr pattern(cairo_pattern_create_for_surface(tile->surface()));
  cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
  const cairo_matrix_t m = toCairo(toTile);
  cairo_pattern_set_matrix(pattern.get(), &m);
  applied_ = {};
  // A pattern source takes no extra alpha of its own, so the shape is drawn opaque into a group
  // and the group is painted with the alpha.
  if (a < 1) cairo_push_group(cr_);
  // Cairo ties a pattern to the matrix in force when it becomes the source. It must still be the
  // identity here, as toTile starts from device pixels; the switch to the transform comes after.
  cairo_set_source(cr_, pattern.get());
  if (underCtm) useCtmMatrix();
  op();
  if (a < 1) {
    useIdentityMatrix();
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, a);
    // The group's end restored Cairo's state from its start.
    applied_ = {};
  }
}

void Context::beginCairoPath() {
  useIdentityMatrix();
  if (!applied_.pathEmpty) cairo_new_path(cr_);
  // Marked as not empty in advance, because the callers go on to add to it.
  applied_.pathEmpty = false;
}

void Context::emitFillPath(const Path& path, FillRule rule) {
  beginCairoPath();
  const detail::Box box = toBox(safeBox(kFillMargin));
  // A path inside the box goes to Cairo unchanged; otherwise a cut copy is built in clipped_. The
  // box extends past the clip, so edges created by the cut stay out of sight.
  if (detail::insideBox(path, box)) {
    detail::emitPath(cr_, path, false, {});
  } else {
    clipped_.clear();
    detail::clipForFill(path, box, clipped_);
    detail::emitPath(cr_, clipped_, false, {});
  }
  // The rule is not tracked in applied_, so it is sent each time. Both cairo_fill and cairo_clip
  // read it.
  cairo_set_fill_rule(
      cr_, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
}

void Context::fillDevicePath(const Path& path, FillRule rule) {
  emitFillPath(path, rule);
  bool filled = false;
  paintWith(state_.fill, false, [&] {
    cairo_fill(cr_);
    filled = true;
  });
  // Filling consumed the path; nothing painted left it.
  if (!filled) cairo_new_path(cr_);
  applied_.pathEmpty = true;
}

void Context::strokeDevicePath(const Path& path) {
  if (!state_.ctmUsable) return;
  const State::Stretch& stretch = this->stretch();
  // Width 0 draws one device pixel.
  double width = state_.width > 0 ? state_.width : stretch.pixel;
  // Cairo's pen cannot reach beyond its fixed point range either; a pen
  // wider than the safe box already covers everything visible near the line.
  width = std::min(width, kMaxMargin / stretch.max);
  // This is half the pen in device units, measured along the direction of greatest stretch.
  const double half = width * stretch.max / 2;
  const double miter = state_.join == LineJoin::Miter ? std::max(1.0, state_.miterLimit) : 1.0;
  // The margin leaves room for a miter tip or the corner of a square cap, so cuts made at the box
  // do not show. At scale 1, a width of 2 with a miter limit of 10 gives 64 + 1 * 11 = 75.
  const double margin = 64 + half * (std::max(miter, std::numbers::sqrt2) + 1);

  const detail::Box box = toBox(safeBox(margin));
  beginCairoPath();
  const bool square = state_.cap == LineCap::Square;
  // True while the dashes are still to be made by Cairo. It turns false once they have been cut
  // into the path below, or they would be applied twice.
  bool dashInCairo = !state_.dashes.empty();
  if (detail::insideBox(path, box)) {
    detail::emitPath(cr_, path, square, stretch.capDirection);
  } else {
    clipped_.clear();
    double period = 0;
    for (double l : state_.dashes)
      period += l;
    // An odd number of lengths swaps dashes and gaps on each repeat, so the pattern repeats after
    // two rounds: a single length of 3 has a period of 6.
    if (state_.dashes.size() % 2 == 1) period *= 2;
    // Cutting the path moves the point where dashes start, so a visible pattern is laid along the
    // whole path first. The threshold is a period of one device pixel in the direction of least
    // stretch: a period of 0.4 at scale 1 is left to Cairo.
    if (dashInCairo && period * stretch.min >= 1.0) {
      detail::DashPattern dash;
      dash.lengths = state_.dashes;
      dash.phase = state_.dashPhase;
      dash.deviceToUser = state_.ctm.inverted();
      dash.dotsForZeroDashes = state_.cap != LineCap::Butt;
      detail::dashForStroke(path, box, dash, clipped_);
      dashInCairo = false;
    } else {
      // Solid, or a pattern too fine to see where its phase lands.
      detail::clipForStroke(path, box, clipped_);
    }
    detail::emitPath(cr_, clipped_, square, stretch.capDirection);
  }
  // Under a uniform scale the pen is the same circle in device units, so Cairo's matrix stays the
  // identity: no matrix switch per stroke. Not for curves: Cairo weighs their flattening against
  // the pen's width in user units, and the pixels would shift.
  const bool devicePen = stretch.uniform > 0 && !hasCurves(path);
  // At a uniform scale of 2, a width of 3 becomes a pen of 6 under the identity. Otherwise it
  // stays 3 and Cairo's matrix enlarges it.
  const double penScale = devicePen ? stretch.uniform : 1.0;
  const double penWidth = width * penScale;
  // Neighbouring strokes of one series share their pen: it reaches Cairo once, not per stroke.
  Applied& pen = applied_;
  // Cairo keeps the width as a plain number and applies the matrix only when stroking, so the
  // remembered pen stays valid across matrix changes.
  if (!pen.penKnown || pen.width != penWidth || pen.cap != state_.cap || pen.join != state_.join ||
      pen.miterLimit != state_.miterLimit) {
    cairo_set_line_width(cr_, penWidth);
    cairo_set_line_cap(cr_, detail::toCairo(state_.cap));
    cairo_set_line_join(cr_, detail::toCairo(state_.join));
    cairo_set_miter_limit(cr_, state_.miterLimit);
    pen.width = penWidth;
    pen.cap = state_.cap;
    pen.join = state_.join;
    pen.miterLimit = state_.miterLimit;
    pen.penKnown = true;
  }
  if (dashInCairo) {
    deviceDashes_.assign(state_.dashes.begin(), state_.dashes.end());
    // Lengths and phase are read in the same units as the pen's width, so they take the same
    // factor.
    for (double& l : deviceDashes_)
      l *= penScale;
    cairo_set_dash(cr_, deviceDashes_.data(), static_cast<int>(deviceDashes_.size()),
                   state_.dashPhase * penScale);
    // Dash patterns are not compared but sent for each dashed stroke. Clearing this flag makes the
    // next solid stroke remove the pattern.
    pen.solidKnown = false;
  } else if (!pen.solidKnown) {
    cairo_set_dash(cr_, nullptr, 0, 0);
    pen.solidKnown = true;
  }
  bool stroked = false;
  paintWith(state_.stroke, !devicePen, [&] {
    cairo_stroke(cr_);
    stroked = true;
  });
  if (!stroked) cairo_new_path(cr_);
  applied_.pathEmpty = true;
}

void Context::paint(DrawingMode mode, const Path& devicePath) {
  if (!ready() || devicePath.isEmpty()) return;
  setAntialias();
  const bool fill = mode != DrawingMode::Stroke;
  const bool evenOdd = mode == DrawingMode::EOFill || mode == DrawingMode::EOFillStroke;
  const bool stroke = mode == DrawingMode::Stroke || mode == DrawingMode::FillStroke ||
                      mode == DrawingMode::EOFillStroke;
  // The fill comes first so the stroke lies over it. A null colour skips its half.
  if (fill && state_.fill)
    fillDevicePath(devicePath, evenOdd ? FillRule::EvenOdd : FillRule::NonZero);
  if (stroke && state_.stroke) strokeDevicePath(devicePath);
}

void Context::fillPath(FillRule rule) {
  paint(rule == FillRule::EvenOdd ? DrawingMode::EOFill : DrawingMode::Fill, path_);
  // Cleared here and not in paint(), so the path is consumed even when nothing could be drawn.
  path_.clear();
}

void Context::strokePath() {
  paint(DrawingMode::Stroke, path_);
  path_.clear();
}

void Context::drawPath(DrawingMode mode) {
  paint(mode, path_);
  path_.clear();
}

void Context::clipDevicePath(const Path& path, FillRule rule) {
  if (!ready()) return;
  emitFillPath(path, rule);
  // An empty path clips everything away.
  cairo_clip(cr_);
  // Forgetting the extents also makes deviceClipExtents() discard the safe box on the next
  // request.
  applied_.clipKnown = false;
  applied_.pathEmpty = true;
}

void Context::clip(FillRule rule) {
  clipDevicePath(path_, rule);
  path_.clear();
}

void Context::clipToRect(const Rect& r) {
  // Built in the temporaries so that the current path survives, unlike in clip().
  device_.clear();
  scratch_.clear();
  scratch_.addRect(r);
  device_.addPath(scratch_, state_.ctm);
  clipDevicePath(device_, FillRule::NonZero);
}

Rect Context::clipBoundingBox() const {
  if (!ready() || !state_.ctmUsable) return Rect::null();
  cairo_matrix_t saved;
  // This method is const and goes around the cached extents. Putting the matrix back afterwards
  // keeps the record in applied_ true.
  cairo_get_matrix(cr_, &saved);
  cairo_identity_matrix(cr_);
  double x0, y0, x1, y1;
  cairo_clip_extents(cr_, &x0, &y0, &x1, &y1);
  cairo_set_matrix(cr_, &saved);
  if (!(x1 > x0) || !(y1 > y0)) return Rect::null();
  return state_.ctm.inverted().apply(Rect{x0, y0, x1 - x0, y1 - y0});
}

void Context::fillRect(const Rect& r) {
  scratch_.clear();
  scratch_.addRect(r);
  // The argument is scratch_ itself, so fillPathObject() must leave scratch_ alone; it works in
  // device_ only.
  fillPathObject(scratch_);
}

void Context::strokeRect(const Rect& r) {
  scratch_.clear();
  scratch_.addRect(r);
  strokePathObject(scratch_);
}

void Context::clearRect(const Rect& r) {
  if (!ready()) return;
  scratch_.clear();
  scratch_.addRect(r);
  device_.clear();
  device_.addPath(scratch_, state_.ctm);
  // Brackets the clip and the operator in a save of Cairo's own, without an entry in stack_. The
  // reset after the restore is needed because the mirror still describes the state inside the
  // bracket.
  cairo_save(cr_);
  clipDevicePath(device_, FillRule::NonZero);
  cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr_);
  cairo_restore(cr_);
  applied_ = {};
}

void Context::fillEllipseInRect(const Rect& r) {
  scratch_.clear();
  scratch_.addEllipseInRect(r);
  fillPathObject(scratch_);
}

void Context::strokeEllipseInRect(const Rect& r) {
  scratch_.clear();
  scratch_.addEllipseInRect(r);
  strokePathObject(scratch_);
}

void Context::strokeLineSegments(std::span<const Point> points) {
  device_.clear();
  // Testing i + 1 avoids unsigned wraparound on empty input and ignores an unpaired last point:
  // five points give two segments. All segments go into one stroke, so a translucent colour does
  // not darken where they cross.
  for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
    device_.moveTo(toDevice(points[i]));
    device_.lineTo(toDevice(points[i + 1]));
  }
  paint(DrawingMode::Stroke, device_);
}

void Context::fillPathObject(const Path& path, FillRule rule) {
  device_.clear();
  device_.addPath(path, state_.ctm);
  paint(rule == FillRule::EvenOdd ? DrawingMode::EOFill : DrawingMode::Fill, device_);
}

void Context::strokePathObject(const Path& path) {
  device_.clear();
  device_.addPath(path, state_.ctm);
  paint(DrawingMode::Stroke, device_);
}

void Context::drawImage(const Image& image, const Rect& rect) {
  if (!ready() || !state_.ctmUsable || image.isEmpty() || rect.isEmpty()) return;
  const Rect r = rect.standardized();
  if (!r.origin.isFinite() || !std::isfinite(r.maxX()) || !std::isfinite(r.maxY())) return;
  // Device pixels to image pixels.
  const AffineTransform toImage = AffineTransform::concat(
      AffineTransform::concat(state_.ctm.inverted(),
                              AffineTransform::translation(-r.minX(), -r.minY())),
      AffineTransform::scale(image.pixelWidth() / r.width(), image.pixelHeight() / r.height()));
  // With a scale of 2 and a 100 by 100 pixel image in a rectangle at (10, 10) of size 50 by 50,
  // device (20, 20) maps to pixel (0, 0) and device (120, 120) to (100, 100).
  if (!toImage.isInvertible()) return;
  scratch_.clear();
  scratch_.addRect(r);
  device_.clear();
  device_.addPath(scratch_, state_.ctm);
  cairo_save(cr_);
  // cairo_paint covers the whole clip, so this clip is what limits the image to the rectangle.
  clipDevicePath(device_, FillRule::NonZero);
  useIdentityMatrix();
  setAntialias();
  const CairoPatternPtr pattern(cairo_pattern_create_for_surface(image.surface()));
  // Edge pixels are repeated outwards, so smoothing at the border does not blend in transparency
  // from outside the image.
  cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
  const cairo_matrix_t m = toCairo(toImage);
  cairo_pattern_set_matrix(pattern.get(), &m);
  cairo_set_source(cr_, pattern.get());
  painted_ = true;
  cairo_paint_with_alpha(cr_, state_.alpha);
  cairo_restore(cr_);
  applied_ = {};
}

std::shared_ptr<Image> Context::makeImage() const {
  if (!cr_) return nullptr;
  // cairo_get_target returns the surface the context was created for, so drawing inside an open
  // transparency layer is not yet in the copy.
  return Image::fromSurface(cairo_get_target(cr_), image_ ? image_->scale() : 1.0);
}

}  // namespace plat::cg
