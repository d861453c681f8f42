/*
 * Gives the connector line its starting width and passes its own properties to the inherited
 * change helpers, each under its own key; the dashes go through changeValue, the two floats
 * through changeFiniteValue.
 */
#include "engine/core/KRConnectorLineStyle.h"

#include "platform/foundation/Array.h"

namespace kr {

KRConnectorLineStyle::KRConnectorLineStyle() {
  // The width belongs to the base class, so it is replaced through the inherited setter.
  setLineWidth(plat::ns::Value::integer(1));
}

std::shared_ptr<KRChartKeyNotification> KRConnectorLineStyle::copy() const {
  return std::make_shared<KRConnectorLineStyle>();
}

void KRConnectorLineStyle::setDashes(std::shared_ptr<const plat::ns::Array> dashes) {
  changeValue(dashes_, std::move(dashes), kDashesKey);
}

void KRConnectorLineStyle::setConnectorHeight(float height) {
  changeFiniteValue(connectorHeight_, height, kConnectorHeightKey);
}

void KRConnectorLineStyle::setConnectorRotationAngle(float degrees) {
  changeFiniteValue(connectorRotationAngle_, degrees, kConnectorRotationAngleKey);
}

}  // namespace kr
