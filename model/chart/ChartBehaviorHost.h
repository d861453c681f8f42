#pragma once

#include <memory>

namespace Kestrune::KrChart::XForms {

class KrChart;
class ChartBehaviorCollection;

// What a behaviour uses of the chart it is placed on. The behaviour holds the chart weakly
// through this interface and never includes the chart itself, so the chart sits above it.
class ChartBehaviorHost {
 public:
  virtual ~ChartBehaviorHost() = default;

  // The chart as the behaviour hands it out.
  virtual KrChart& HostChart() = 0;
  // The collection that holds the chart's behaviours now (null when the chart has none).
  virtual std::shared_ptr<ChartBehaviorCollection> HostedBehaviors() const = 0;
};

}  // namespace Kestrune::KrChart::XForms
