#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Path.h"

typedef struct _cairo cairo_t;

namespace plat::cg {

class Image;

enum class DrawingMode { Fill, EOFill, Stroke, FillStroke, EOFillStroke };

// A graphics context drawing through Cairo, in points with y pointing down.
//
// Path building and painting follow the host: the current path is built in
// the context (each point is mapped through the transform in force when it
// is added), and fill, stroke and clip consume it. Arcs use the direction
// rule written in Path.h (`clockwise` == growing angle == clockwise on a
// y-down screen).
//
// Nothing unsafe reaches Cairo: a non-finite coordinate ends the current
// subpath (a gap); coordinates far outside the target are clipped in double
// precision before Cairo sees them, so what is visible is drawn exactly;
// a transform that cannot be inverted (a zero scale, NaN) makes painting draw
// nothing until it is restored, instead of putting Cairo in an error state.
//
// A line width of 0 draws the thinnest visible line: one device pixel. A pen
// wider than 2^21 device pixels is drawn at that width (it covers the surface
// anyway). Fill and stroke colours start black, the line width at 1, the
// miter limit at 10, caps butt and joins miter.
class Context {
 public:
  // Draws into a Cairo context the caller owns. The context's current
  // transform is the starting transform; the Cairo state (transform, source,
  // clip) is restored when this object is destroyed.
  //
  // Every save() is matched by a restore() before the context ends (checked
  // in debug builds; a release build undoes leftover saves).
  explicit Context(cairo_t* cr);
  // Draws into an image, in points: the image's scale is applied.
  explicit Context(std::shared_ptr<Image> image);
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // For Pango drawing. Cairo's transform matches ctm() (when invertible);
  // the source is whatever the last paint set: set your own.
  // Handing out the Cairo context counts as painting (see hasPainted()), and the caller may change
  // any of Cairo's state.
  cairo_t* cairo() const;
  // False while nothing has been painted through this context (clearing does not count): a
  // target that was clear before is still clear, and need not be scanned for what was drawn.
  bool hasPainted() const { return painted_; }
  // The image this context draws into, when it was made from one.
  const std::shared_ptr<Image>& image() const { return image_; }

  // The current-context stack (per thread) that text drawing uses. A context
  // that is destroyed while on the stack is removed from it. pop() on an
  // empty stack does nothing; current() is nullptr when empty.
  static void push(Context* context);
  static void pop();
  static Context* current();

  // Graphics state: colours, line settings, alpha, antialiasing, transform
  // and clip. The current path is not part of the state.
  void save();
  // Unbalanced restore() does nothing, and so does one that would end an
  // open transparency layer.
  void restore();

  // Until the matching end, drawing goes into an offscreen picture that is
  // then composited as one, with the alpha in force at the begin (inside, the
  // alpha starts at 1). The pair saves and restores the graphics state as
  // save() and restore() do. An end without an open layer does nothing.
  void beginTransparencyLayer();
  void endTransparencyLayer();

  void setFillColor(ColorRef color) { state_.fill = std::move(color); }
  void setStrokeColor(ColorRef color) { state_.stroke = std::move(color); }
  const ColorRef& fillColor() const { return state_.fill; }
  const ColorRef& strokeColor() const { return state_.stroke; }
  // Negative, NaN or infinite: ignored. 0: one device pixel.
  void setLineWidth(double width);
  double lineWidth() const { return state_.width; }
  void setLineCap(LineCap cap) { state_.cap = cap; }
  void setLineJoin(LineJoin join) { state_.join = join; }
  // NaN ignored; below 1 bevels every join.
  void setMiterLimit(double limit);
  LineCap lineCap() const { return state_.cap; }
  LineJoin lineJoin() const { return state_.join; }
  double miterLimit() const { return state_.miterLimit; }
  // Empty lengths: solid. Negative or non-finite lengths, or all zero:
  // solid. A non-finite phase counts as 0.
  void setLineDash(double phase, std::span<const double> lengths);
  void setLineDash(double phase, std::initializer_list<double> lengths) {
    setLineDash(phase, std::span<const double>(lengths.begin(), lengths.size()));
  }
  const std::vector<double>& lineDash() const { return state_.dashes; }
  double lineDashPhase() const { return state_.dashPhase; }
  // Global alpha multiplied into every paint, clamped to [0, 1].
  void setAlpha(double alpha);
  double alpha() const { return state_.alpha; }
  void setShouldAntialias(bool on) { state_.antialias = on; }
  StrokeStyle strokeStyle() const;

  // Transform (user space to device space).
  AffineTransform ctm() const { return state_.ctm; }
  // Applies t before the current transform.
  void concatCTM(const AffineTransform& t);
  void translateCTM(double tx, double ty);
  void scaleCTM(double sx, double sy);
  void rotateCTM(double angle);

  // Current path.
  void beginPath();
  void moveTo(Point p);
  void moveTo(double x, double y) { moveTo({x, y}); }
  void lineTo(Point p);
  void lineTo(double x, double y) { lineTo({x, y}); }
  void quadCurveTo(Point control, Point end);
  void curveTo(Point control1, Point control2, Point end);
  void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
  void addArcTo(Point p1, Point p2, double radius);
  void addRect(const Rect& r);
  void addEllipseInRect(const Rect& r);
  void addRoundedRect(const Rect& r, double cornerRadius);
  void addLines(std::span<const Point> points);
  void addPath(const Path& path);
  void closePath();
  bool isPathEmpty() const { return path_.isEmpty(); }
  // In user space; nullopt without a current point.
  std::optional<Point> currentPoint() const;
  // The current path mapped back to user space (bounding box in user space).
  Rect pathBoundingBox() const;

  // Painting consumes the current path.
  void fillPath(FillRule rule = FillRule::NonZero);
  void strokePath();
  // Fill (with the rule) then stroke the same path in one call.
  void drawPath(DrawingMode mode);
  // Intersects the clip with the current path and consumes it.
  void clip(FillRule rule = FillRule::NonZero);
  // A null or non-finite rectangle clips everything away.
  void clipToRect(const Rect& r);
  Rect clipBoundingBox() const;

  // Conveniences that leave the current path alone.
  void fillRect(const Rect& r);
  void strokeRect(const Rect& r);
  // Paints the rectangle transparent.
  void clearRect(const Rect& r);
  void fillEllipseInRect(const Rect& r);
  void strokeEllipseInRect(const Rect& r);
  // Pairs of points, each pair one segment.
  void strokeLineSegments(std::span<const Point> points);
  void fillPathObject(const Path& path, FillRule rule = FillRule::NonZero);
  void strokePathObject(const Path& path);

  // Draws the image scaled into the rectangle (upright in y-down space).
  void drawImage(const Image& image, const Rect& r);

  // A copy of everything drawn so far (the whole target surface), at the
  // image's scale for a context made from an image, else at scale 1. nullptr
  // when the target is not an image surface.
  std::shared_ptr<Image> makeImage() const;

 private:
  struct State {
    ColorRef fill;
    ColorRef stroke;
    double width = 1.0;
    LineCap cap = LineCap::Butt;
    LineJoin join = LineJoin::Miter;
    double miterLimit = 10.0;
    std::vector<double> dashes;
    double dashPhase = 0.0;
    double alpha = 1.0;
    bool antialias = true;
    AffineTransform ctm;
    bool ctmUsable = true;
    // What strokes need of the transform, worked out on the first stroke after it changed.
    struct Stretch {
      bool known = false;
      double max = 1, min = 1;   // largest and smallest stretch of the linear part
      double pixel = 1;          // the user width of one device pixel (a width of 0)
      Point capDirection{1, 0};  // the user x axis in device space, unit length
      // The scale when the transform is a uniform scale and a translation (the pen can be given
      // in device units), else 0.
      double uniform = 0;
    } stretch;
    // On the stack: the alpha a transparency layer begun here is composited
    // with; negative for a plain save().
    double layerAlpha = -1;
  };

  bool ready() const;
  const State::Stretch& stretch();
  // Cairo's matrix follows what the next call needs: the identity for device-space paths, the
  // transform for a pen that cannot be given in device units and for the Cairo context handed out.
  void useIdentityMatrix();
  void useCtmMatrix() const;
  void setAntialias();
  Point toDevice(Point p) const { return state_.ctm.apply(p); }
  // Appends a user-space path to the current path; with continueSubpath a
  // leading move (to the current point) is dropped.
  void appendUser(const Path& user, bool continueSubpath);
  void paint(DrawingMode mode, const Path& devicePath);
  // Cairo's current path emptied, its matrix the identity: ready for a device-space path.
  void beginCairoPath();
  // The path, kept within Cairo's range, as Cairo's current path for a fill or clip.
  void emitFillPath(const Path& devicePath, FillRule rule);
  void fillDevicePath(const Path& devicePath, FillRule rule);
  void strokeDevicePath(const Path& devicePath);
  void clipDevicePath(const Path& devicePath, FillRule rule);
  // Sets the colour as Cairo's source (Cairo's matrix must be the identity)
  // and runs op, honouring alpha. False when nothing would show.
  template <class Op>
  void paintWith(const ColorRef& color, bool underCtm, Op op);
  // The clip's device extents widened by the margin, within Cairo's range.
  const double (&safeBox(double margin))[4];

  struct CairoRelease {
    void operator()(cairo_t* cr) const noexcept;
  };

  cairo_t* cr_ = nullptr;
  std::unique_ptr<cairo_t, CairoRelease> owned_;  // set when the context made cr_ itself
  std::shared_ptr<Image> image_;
  State state_;
  std::vector<State> stack_;
  Path path_;     // the current path, in device space
  Path scratch_;  // user-space building
  Path device_;   // device-space temporaries
  Path clipped_;  // sanitiser output
  std::vector<double> deviceDashes_;
  mutable bool painted_ = false;

  // What this context last handed to Cairo, so that a run of strokes with one pen and colour sets
  // them once and Cairo's matrix changes only when a call needs another one. Forgotten whenever
  // Cairo's state may have changed behind it (a restore, a group, the Cairo context handed out).
  struct Applied {
    bool penKnown = false;
    double width = 0;
    LineCap cap = LineCap::Butt;
    LineJoin join = LineJoin::Miter;
    double miterLimit = 0;
    bool solidKnown = false;  // no dash pattern is set
    bool sourceKnown = false;
    double source[4] = {};  // red, green, blue, alpha of a solid source
    bool clipKnown = false;
    double clip[4] = {};    // the clip's device extents: x0, y0, x1, y1
    bool boxKnown = false;  // the safe box of the clip above and boxMargin
    double boxMargin = 0;
    double box[4] = {};
    enum class Matrix : std::uint8_t { Unknown, Identity, Ctm } matrix = Matrix::Unknown;
    bool antialiasKnown = false;
    bool antialias = true;
    bool pathEmpty = false;  // Cairo's current path
  };
  mutable Applied applied_;
  // What was known of Cairo's state at each entry of stack_.
  std::vector<Applied> appliedStack_;
  // Cairo's clip extents in device space.
  const double (&deviceClipExtents())[4];
};

}  // namespace plat::cg
