/*
 * Adds alignment and rotation to the general label style and passes each change, with its key,
 * through the inherited change helpers.
 */
#include "engine/axes/KRStripLineLabelStyle.h"

#include "platform/graphics/Color.h"

namespace kr {

KRStripLineLabelStyle::KRStripLineLabelStyle() {
  setColor(plat::cg::Color::blackColor());
}

std::shared_ptr<KRChartKeyNotification> KRStripLineLabelStyle::copy() const {
  return std::make_shared<KRStripLineLabelStyle>();
}

void KRStripLineLabelStyle::setHorizontalAlignment(KRStripLineLabelAlignment alignment) {
  changeValue(horizontalAlignment_, alignment, kHorizontalAlignmentKey);
}

void KRStripLineLabelStyle::setVerticalAlignment(KRStripLineLabelAlignment alignment) {
  changeValue(verticalAlignment_, alignment, kVerticalAlignmentKey);
}

// The angle takes the finite-checking helper because a float, unlike the alignments, can be NaN or
// infinite.
void KRStripLineLabelStyle::setAngle(float degrees) {
  changeFiniteValue(angle_, degrees, kAngleKey);
}

}  // namespace kr
