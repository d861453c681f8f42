#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Object.h"

namespace kr {

class KRSeries;

// One legend entry: the series it stands for and the text shown. A plain
// record: the chart rebuilds its legend items rather than editing them, and
// nothing is reported when they change.
class KRLegendItem : public plat::ns::Object {
 public:
  KRLegendItem() = default;
  KRLegendItem(std::shared_ptr<KRSeries> series, std::string label)
      : series_(std::move(series)), label_(std::move(label)) {}

  std::string className() const override { return "KRLegendItem"; }

  const std::shared_ptr<KRSeries>& series() const { return series_; }
  void setSeries(std::shared_ptr<KRSeries> series) { series_ = std::move(series); }
  const std::string& label() const { return label_; }
  void setLabel(std::string label) { label_ = std::move(label); }

 private:
  std::shared_ptr<KRSeries> series_;
  std::string label_;
};

}  // namespace kr
