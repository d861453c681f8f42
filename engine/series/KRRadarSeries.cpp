/*
 * Holds just the out-of-line destructor of the polygon-shaped radar series.
 */
#include "engine/series/KRRadarSeries.h"

namespace kr {

KRRadarSeries::~KRRadarSeries() = default;

}  // namespace kr
