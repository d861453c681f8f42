#pragma once

#include <memory>
#include <string>

#include "engine/axes/KRChartStripLine.h"

namespace kr {

// A strip line whose start and limit are numbers in the axis' units.
class KRChartNumericalStripLine : public KRChartStripLine {
 public:
  static std::shared_ptr<KRChartNumericalStripLine> make() {
    return makeStripLine<KRChartNumericalStripLine>();
  }

  std::string className() const override { return "KRChartNumericalStripLine"; }
  std::shared_ptr<KRChartKeyNotification> copy() const override;

  // Not a number (the default): no band.
  double start() const { return start_; }
  void setStart(double start);
  // Not a number (the default): repeat to the visible end. Below the start:
  // the bands repeat downwards.
  double repeatUntil() const { return repeatUntil_; }
  void setRepeatUntil(double until);

  double convertStartToDouble() const override { return start_; }
  double convertRepeatUntilToDouble() const override { return repeatUntil_; }

 protected:
  KRChartNumericalStripLine();

 private:
  double start_;
  double repeatUntil_;
};

}  // namespace kr
