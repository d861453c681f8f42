#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Event.h"
#include "platform/graphics/Geometry.h"

namespace Kestrune::KrChart::XForms {
class KrChart;
}  // namespace Kestrune::KrChart::XForms

namespace Ploventa::iOS {

// With --trace: tells where the chart's columns are and what the user selected, so that a script
// can click a column and check the answer. After every composited frame it prints one line
// "column <index> <x> <y>" per point of the first series (the column's centre in window points),
// again whenever they move (a resize); each selection prints "SelectionChanged <series> <point>".
class ChartTrace {
 public:
  using Trace = std::function<void(const std::string&)>;

  explicit ChartTrace(Trace trace);
  ~ChartTrace();
  ChartTrace(const ChartTrace&) = delete;
  ChartTrace& operator=(const ChartTrace&) = delete;

  // Starts watching the main run loop's turns (before the application's main runs).
  void Install();

  // The centres of the first series' columns in window points; empty until the chart is laid
  // out in a window.
  static std::vector<plat::cg::Point> ColumnCentres(Kestrune::KrChart::XForms::KrChart& chart);

 private:
  void Check();
  void Follow(const std::shared_ptr<Kestrune::KrChart::XForms::KrChart>& chart);

  Trace trace_;
  std::uint64_t observer_ = 0;
  std::weak_ptr<Kestrune::KrChart::XForms::KrChart> followed_;
  xf::HandlerKey selection_{};
  std::vector<plat::cg::Point> printed_;
};

}  // namespace Ploventa::iOS
