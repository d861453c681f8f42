#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/KRDoubleRange.h"
#include "platform/graphics/Geometry.h"

namespace plat::ns {
class Formatter;
}  // namespace plat::ns

namespace kr {

class KRAxis;

// How a polar axis draws its circles: the shape of the chart's first series.
enum class KRPolarShape { None, Circle, Polygon };

// What an axis asks of a series or an indicator drawn against it: its axes,
// ranges, points and labels. Series and indicators sit above the axes and
// answer through this interface, so an axis never includes them.
class KRAxisClient {
 public:
  virtual ~KRAxisClient() = default;

  virtual std::shared_ptr<KRAxis> actualXAxis() const = 0;
  virtual std::shared_ptr<KRAxis> actualYAxis() const = 0;
  virtual const std::optional<KRDoubleRange>& xRange() const = 0;
  virtual const std::optional<KRDoubleRange>& yRange() const = 0;
  // Whether the last range computation found a value for the range: its ends are then values
  // whatever they are, FLT_MAX included. Unknown (none) for a range set by other means, which
  // holds no values when it ends at the unset end FLT_MAX.
  virtual std::optional<bool> xRangeHoldsValues() const { return std::nullopt; }
  virtual std::optional<bool> yRangeHoldsValues() const { return std::nullopt; }
  virtual bool isVisible() const = 0;
  virtual std::size_t dataPointCount() const = 0;
  // Whether the x values run vertically.
  virtual bool isActualTransposed() const { return false; }
  // The text of x value `index` as a category axis shows it.
  virtual std::string xValueLabelText(
      std::int64_t index, const std::shared_ptr<plat::ns::Formatter>& formatter) const = 0;
  // Whether it is drawn against polar axes.
  virtual bool isPolarRadar() const { return false; }
  // The circles or polygons a polar axis and its strip lines draw.
  virtual KRPolarShape polarShape() const { return KRPolarShape::None; }
  virtual plat::cg::Point transformVisiblePointForXValueAndYValue(double x, double y) const {
    (void)x;
    (void)y;
    return {};
  }

 protected:
  KRAxisClient() = default;
};

}  // namespace kr
