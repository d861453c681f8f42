/*
 * Places, draws and hit-tests one ring slice. placeSlice stores the radii and the centre in the
 * segment; the outline reads both from there and the hit test reads the centre, so placing has to
 * come first. The hit test works the radii out again from the series' layer size.
 */
#include "engine/series/KRDoughnutSegment.h"

#include <algorithm>
#include <cmath>

#include "engine/series/KRDoughnutSeries.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Path.h"

namespace kr {

void KRDoughnutSegment::placeSlice(const KRCircularSeries& series) {
  const auto* doughnut = dynamic_cast<const KRDoughnutSeries*>(&series);
  if (!doughnut) {
    KRPieSegment::placeSlice(series);
    return;
  }
  float outer = 0;
  float inner = 0;
  plat::cg::Point centre;
  doughnut->calculateRadiusInnerRadiusAndCenterPointWithExplode(outer, inner, centre, isExploded());
  // The series returns the same centre for every slice, so the outward shift is added here, along
  // angleOfSlice. A slice that is the only data point stays centred.
  if (isExploded() && !std::isnan(angleOfSlice()) && series.dataPointCount() > 1) {
    centre.x += series.explodeRadius() * std::cos(angleOfSlice());
    centre.y += series.explodeRadius() * std::sin(angleOfSlice());
  }
  setRadius(outer);
  setInnerRadius(inner);
  setCenter(centre);
}

void KRDoughnutSegment::drawSegment(plat::cg::Context& context) {
  if (isEmpty()) return;
  context.save();
  context.setFillColor(getColorWithAlpha(color()));
  context.setStrokeColor(borderColor());
  context.setLineWidth(borderWidth());
  if (actualEndAngle() - actualStartAngle() != 0 && !std::isnan(angleOfSlice())) {
    context.beginPath();
    context.addPath(*createPieSliceWithStartAngleEndAngle(actualStartAngle(), actualEndAngle()));
    context.drawPath(plat::cg::DrawingMode::FillStroke);
  }
  context.restore();
}

std::shared_ptr<plat::cg::Path> KRDoughnutSegment::createPieSliceWithStartAngleEndAngle(
    double a, double b) const {
  const plat::cg::Point c = center();
  auto path = std::make_shared<plat::cg::Path>();
  // The outline starts on the inner circle at a, follows the outer arc to b and returns along the
  // inner arc to a, so the two arcs need opposite direction flags.
  path->moveTo(c.x + innerRadius() * std::cos(a), c.y + innerRadius() * std::sin(a));
  path->addArc(c, radius(), a, b, true);
  path->addArc(c, innerRadius(), b, a, false);
  path->closeSubpath();
  return path;
}

std::int64_t KRDoughnutSegment::hitTest(plat::cg::Point location) {
  const auto owner = std::dynamic_pointer_cast<KRDoughnutSeries>(series());
  if (!owner) return KRPieSegment::hitTest(location);
  const plat::cg::Size size = owner->layerFrame().size;
  const double outer = std::min(size.width / 2, size.height / 2) * owner->circularCoefficient();
  // In a 200 by 100 layer, coefficients 0.8 and 0.4 give radii of about 40 and 16: a distance of
  // 30 goes on to the angle test, 45 returns -1.
  const double inner = outer * owner->doughnutCoefficient();
  const plat::cg::Point d(location.x - center().x, location.y - center().y);
  const double distance = std::hypot(d.x, d.y);
  if (!(inner < distance && distance < outer)) return -1;
  const double theta = hitAngle(*owner, d);
  return (startAngle() < theta && theta < endAngle()) ? index() : -1;
}

}  // namespace kr
