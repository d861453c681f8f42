#pragma once

#include "platform/ui/View.h"

namespace kr {

// The plain view each series keeps over its plot rectangle to hold the label
// views its chart's delegate supplies. It has no state or behaviour of its own;
// the series clips it to its bounds and leaves user interaction on.
class KRDataMarkerView : public plat::ui::View {
 public:
  using plat::ui::View::View;
};

}  // namespace kr
