#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/axes/KRAxisLabel.h"
#include "engine/axes/KRNumericalAxis.h"

namespace kr::testing {

// A numerical axis whose bound values have the range given (none: no values),
// and which records every key that reaches its routing.
class FixedRangeAxis : public KRNumericalAxis {
 public:
  static std::shared_ptr<FixedRangeAxis> make(std::optional<KRDoubleRange> range,
                                              KRAxisOrientation orientation) {
    auto axis = makeAxis<FixedRangeAxis>();
    axis->fixedRange = range;
    axis->setOrientation(orientation);
    return axis;
  }

  std::optional<KRDoubleRange> calculateActualRange() override {
    // Bounds set on the axis itself turn the automatic range off; the real calculation must then
    // run, or those bounds would be ignored.
    if (!isAutoSetRange()) return KRNumericalAxis::calculateActualRange();
    return fixedRange;
  }
  void notifyObserverForKey(std::string_view key) override {
    keys.emplace_back(key);
    KRNumericalAxis::notifyObserverForKey(key);
  }
  // Hands over the log and leaves it empty, so the next call returns just the keys recorded since.
  std::vector<std::string> takeKeys() { return std::exchange(keys, {}); }

  // Public so that a test can change the data between two measurings.
  std::optional<KRDoubleRange> fixedRange;
  std::vector<std::string> keys;
};

inline std::vector<double> labelPositions(const KRAxis& axis) {
  std::vector<double> positions;
  for (const auto& label : axis.visibleLabels())
    positions.push_back(label->position());
  return positions;
}

inline std::vector<std::string> labelTexts(const KRAxis& axis) {
  std::vector<std::string> texts;
  for (const auto& label : axis.visibleLabels())
    texts.push_back(label->formattedLabel());
  return texts;
}

}  // namespace kr::testing
