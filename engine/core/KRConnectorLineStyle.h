#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/KRLineStyle.h"

namespace plat::ns {
class Array;
}  // namespace plat::ns

namespace kr {

// The line that joins a data-marker label to its point. Its inherited width
// starts at the integer 1 and is still reported as "KRLineStyle.lineWidth".
// A non-finite height or angle is refused.
class KRConnectorLineStyle : public KRLineStyle {
 public:
  static constexpr std::string_view kDashesKey = "KRConnectorLineStyle.dashes";
  static constexpr std::string_view kConnectorHeightKey = "KRConnectorLineStyle.connectorHeight";
  static constexpr std::string_view kConnectorRotationAngleKey =
      "KRConnectorLineStyle.connectorRotationAngle";

  // Width 1, solid, height 0, angle 90 degrees.
  KRConnectorLineStyle();

  std::string className() const override { return "KRConnectorLineStyle"; }
  std::shared_ptr<KRChartKeyNotification> copy() const override;

  // Dash and gap lengths as numbers; none (or an empty array) is solid.
  // Compared by identity.
  const std::shared_ptr<const plat::ns::Array>& dashes() const { return dashes_; }
  void setDashes(std::shared_ptr<const plat::ns::Array> dashes);
  float connectorHeight() const { return connectorHeight_; }
  void setConnectorHeight(float height);
  // Degrees.
  float connectorRotationAngle() const { return connectorRotationAngle_; }
  void setConnectorRotationAngle(float degrees);

 private:
  std::shared_ptr<const plat::ns::Array> dashes_;
  float connectorHeight_ = 0;
  float connectorRotationAngle_ = 90;
};

}  // namespace kr
