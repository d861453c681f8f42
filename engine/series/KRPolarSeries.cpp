/*
 * Holds just the out-of-line destructor of the circle-shaped polar series.
 */
#include "engine/series/KRPolarSeries.h"

namespace kr {

KRPolarSeries::~KRPolarSeries() = default;

}  // namespace kr
