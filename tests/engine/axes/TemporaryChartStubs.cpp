// Stand-ins for the chart's refresh requests until the chart view's
// implementation is merged. Remove with that merge.
#include "engine/core/KRChart.h"

namespace kr {
void KRChart::needDisplay() {}
void KRChart::needLayout() {}
void KRChart::needsLayoutAndDisplay() {}
}  // namespace kr
