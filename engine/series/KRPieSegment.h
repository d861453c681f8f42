#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/series/KRChartSegment.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace plat::ca {
class DisplayLink;
}  // namespace plat::ca

namespace kr {

class KRCircularSeries;

// One slice of a pie series, and the base of the doughnut's ring slice. It
// keeps its angles in radians (startAngle <= endAngle) and its value; at every
// draw it takes its centre and radius from the series and the layer size and
// moves out along its mid angle when exploded, then draws into the series
// layer or, while its series animates, runs the sweep: a display link that
// grows the slice from the series' start angle to its own angles over the
// animation duration. Hit tests go by distance and angle.
//
// A slice that cannot be drawn (a missing value, or a series total of 0) has
// a NaN angleOfSlice: it is neither drawn, labelled, hit nor moved out.
class KRPieSegment : public KRChartSegment {
 public:
  KRPieSegment() = default;
  ~KRPieSegment() override;

  std::string className() const override { return "KRPieSegment"; }

  // ---- Geometry (plain stores) ----

  // Setting one also sets the matching actual angle, which the static drawing
  // uses.
  float startAngle() const { return startAngle_; }
  void setStartAngle(float angle) {
    startAngle_ = angle;
    actualStartAngle_ = angle;
  }
  float endAngle() const { return endAngle_; }
  void setEndAngle(float angle) {
    endAngle_ = angle;
    actualEndAngle_ = angle;
  }
  float actualStartAngle() const { return actualStartAngle_; }
  void setActualStartAngle(float angle) { actualStartAngle_ = angle; }
  float actualEndAngle() const { return actualEndAngle_; }
  void setActualEndAngle(float angle) { actualEndAngle_ = angle; }
  // The mid angle; NaN for a slice that cannot be drawn.
  float angleOfSlice() const { return angleOfSlice_; }
  void setAngleOfSlice(float angle) { angleOfSlice_ = angle; }
  // The point's y value, sign kept.
  float value() const { return value_; }
  void setValue(float value) { value_ = value; }
  bool isExploded() const { return exploded_; }
  void setExploded(bool exploded) { exploded_ = exploded; }
  // Set at every draw: the centre (explode offset included) and the radii.
  plat::cg::Point center() const { return center_; }
  void setCenter(plat::cg::Point center) { center_ = center; }
  float radius() const { return radius_; }
  void setRadius(float radius) { radius_ = radius; }
  float innerRadius() const { return innerRadius_; }
  void setInnerRadius(float radius) { innerRadius_ = radius; }
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width) { borderWidth_ = width; }
  const plat::cg::ColorRef& borderColor() const { return borderColor_; }
  void setBorderColor(plat::cg::ColorRef color) { borderColor_ = std::move(color); }

  // ---- Drawing ----

  // Places the slice (placeSlice), then draws it or starts its sweep.
  void drawSegmentInContext(plat::cg::Context& context) override;
  // The static slice at the actual angles, filled and stroked together.
  void drawSegment(plat::cg::Context& context) override;
  // An empty path: the animation layer shows nothing until the first sweep
  // step.
  std::shared_ptr<const plat::cg::Path> pathForSegment() override;
  // The slice outline between the two angles (radians) about the current
  // centre and radius.
  virtual std::shared_ptr<plat::cg::Path> createPieSliceWithStartAngleEndAngle(double a,
                                                                               double b) const;
  // Sets centre and radius for the series and layer (explode offset
  // included), as the next draw will.
  virtual void placeSlice(const KRCircularSeries& series);

  // ---- Sweep animation ----

  // Starts the sweep. A duration of 0 (or one that is not finite) shows the
  // end state at once.
  void pieAnimate();
  // One sweep frame at the run loop's media time.
  void stepAnimation();
  // Whether a sweep display link is running.
  bool isSweeping() const;

  // The slice's position in its series when the location (layer points) lies
  // strictly inside it, else -1.
  std::int64_t hitTest(plat::cg::Point location) override;

 protected:
  // The angle of a location about the centre in 0..2π, shifted by a turn
  // below the first slice when the slices run past a full turn.
  double hitAngle(const KRCircularSeries& series, plat::cg::Point d) const;
  // Ends a running sweep (nothing when none runs).
  void stopSweep();

 private:
  float startAngle_ = 0;
  float endAngle_ = 0;
  float actualStartAngle_ = 0;
  float actualEndAngle_ = 0;
  float angleOfSlice_ = 0;
  float value_ = 0;
  bool exploded_ = false;
  plat::cg::Point center_;
  float radius_ = 0;
  float innerRadius_ = 0;
  double borderWidth_ = 0;
  plat::cg::ColorRef borderColor_;

  std::shared_ptr<plat::ca::DisplayLink> timer_;
  double duration_ = 0;
  double timeOffset_ = 0;
  double lastStep_ = 0;
};

}  // namespace kr
