#pragma once

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <vector>

#include "binding/UIColor.h"
#include "model/control/KrChart.h"
#include "platform/foundation/Array.h"
#include "platform/graphics/Color.h"
#include "renderer/core/ChartContext.h"
#include "renderer/mapping/Mapping.h"

namespace Kestrune::KrChart::XForms::iOS::test {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

// A chart context as the renderer keeps one per chart, with every row registered.
class MappingTest : public ::testing::Test {
 protected:
  MappingTest() { RegisterRendererRows(); }
  std::shared_ptr<KrChart> chart_ = std::make_shared<KrChart>();
  std::shared_ptr<ChartContext> ctx_ = std::make_shared<ChartContext>(chart_);
};

// The components of an engine colour; all -1 for no colour.
inline std::array<double, 4> Rgba(const std::shared_ptr<proxy::UIColor>& color) {
  if (!color || !color->Handle()) return {-1, -1, -1, -1};
  return color->Handle()->components();
}

// The numbers of an engine array, in order.
inline std::vector<double> Numbers(const std::shared_ptr<plat::ns::Array>& array) {
  std::vector<double> values;
  if (array)
    for (std::size_t i = 0; i < array->count(); ++i)
      values.push_back(array->objectAtIndex(i).doubleValue());
  return values;
}

// Starts a model object's recorded names afresh (holding only the list's seed entry).
template <class T>
void ForgetRecordedNames(T& model) {
  auto list = std::make_shared<PendingChangeList>();
  list->Add(std::string(PendingChangesMarker));
  model.SetPendingChanges(list);
}

}  // namespace Kestrune::KrChart::XForms::iOS::test
